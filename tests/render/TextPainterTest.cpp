#include "TextPainter.h"

#include <SDL_ttf.h>
#include <gtest/gtest.h>

namespace {

// The shipped copy, so the test needs no system font beyond the Chinese fallback.
const std::string kLatin = FE_SOURCE_DIR "/Resources/res/fonts/DejaVuSans.ttf";

std::vector<unsigned char> paintAlone(const std::string& text, int& w, int h) {
    auto& painter = fe::TextPainter::getInstance();
    w = static_cast<int>(painter.measure(kLatin, 32, text)) + 4;
    std::vector<unsigned char> px;
    EXPECT_TRUE(painter.paint(kLatin, 32, {{text, 2, 2}}, w, h, px));
    return px;
}

size_t ink(const std::vector<unsigned char>& px) {
    size_t n = 0;
    for (size_t i = 3; i < px.size(); i += 4) n += px[i] > 128;
    return n;
}

TEST(TextPainter, EachCharacterRunsInAFontThatHasItsGlyph) {
    auto runs = fe::TextPainter::getInstance().splitRuns(kLatin, 32, "关卡 ★ 12");
    ASSERT_GE(runs.size(), 2u);
    EXPECT_EQ(runs.front().text, "关卡 ");
    EXPECT_NE(runs.front().font, 0);
    std::string joined;
    for (const auto& r : runs) joined += r.text;
    EXPECT_EQ(joined, "关卡 ★ 12");
    EXPECT_EQ(runs.back().font, 0);  // digits stay in the label's own font
}

// SDL_ttf paints a missing glyph as the same empty box every time; no character of the
// label may come out as that box.
TEST(TextPainter, LatinAndChineseLabelShowsEveryGlyph) {
    const int h = 48;
    int boxW = 0;
    auto box = paintAlone("\xEF\xBF\xBF", boxW, h);  // U+FFFF: no font has it
    for (const char* ch : {"关", "卡", "★", "1", "2", "A"}) {
        int w = 0;
        auto px = paintAlone(ch, w, h);
        EXPECT_GT(ink(px), 20u) << ch;
        EXPECT_FALSE(w == boxW && px == box) << ch << " came out as the missing-glyph box";
    }
    // The whole text has ink in each quarter of its width.
    int w = 0;
    auto px = paintAlone("关卡 ★ 12", w, h);
    for (int q = 0; q < 4; ++q) {
        size_t n = 0;
        for (int y = 0; y < h; ++y)
            for (int x = q * w / 4; x < (q + 1) * w / 4; ++x)
                n += px[(size_t(y) * w + x) * 4 + 3] > 128;
        EXPECT_GT(n, 10u) << "quarter " << q;
    }
}

// A text from a file with Windows line ends keeps a '\r' on each line; control
// characters are no glyphs and must not come out as boxes (a tab reads as a space).
TEST(TextPainter, ControlCharactersPaintAndMeasureAsNothing) {
    auto& painter = fe::TextPainter::getInstance();
    struct Case {
        const char* text;
        const char* looksLike;
    };
    for (Case c : {Case{"A\r", "A"},
                   Case{"A\x01"
                        "B\x7f",
                        "AB"},
                   Case{"A\tB", "A B"}}) {
        EXPECT_FLOAT_EQ(painter.measure(kLatin, 32, c.text),
                        painter.measure(kLatin, 32, c.looksLike))
            << c.looksLike;
        int w = 0, want = 0;
        auto px = paintAlone(c.text, w, 48);
        auto ref = paintAlone(c.looksLike, want, 48);
        EXPECT_EQ(ink(px), ink(ref)) << c.looksLike;
    }
}

TEST(TextPainter, MissingFontFileStillPaintsWithTheFallbacks) {
    std::vector<unsigned char> px;
    EXPECT_TRUE(fe::TextPainter::getInstance().paint("/nonexistent.ttf", 24, {{"Hi 你好", 0, 0}},
                                                     120, 40, px));
    EXPECT_GT(ink(px), 20u);
}

}  // namespace
