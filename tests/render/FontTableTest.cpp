/*
 * Asks the shipped font table which file serves a font name and a text, then checks which files
 * are tried for glyphs the chosen font lacks.
 */
#include "FileUtils.h"
#include "FontTable.h"
#include "TextPainter.h"

#include <gtest/gtest.h>

namespace {

// The size is compared first because the subtraction is unsigned and would wrap around for a text
// shorter than the tail.
bool endsWith(const std::string& s, const std::string& tail) {
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

TEST(FontTable, NamesMapThroughTheShippedTable) {
    fe::FileUtils* files = fe::FileUtils::getInstance();
    files->setResourceRoot(FE_SOURCE_DIR "/Resources");
    files->setSearchPaths({"res/g", "res"});
    auto& fonts = fe::FontTable::getInstance();
    struct Case {
        const char* name;
        const char* text;
        const char* file;
    };
    // Arial appears twice with different texts: Chinese characters lead to another file, so the
    // text counts as well as the name. An unknown name gets Arial.
    for (const Case& c : {Case{"Marker Felt", "Level 12", "res/fonts/Marker Felt.ttf"},
                          Case{"Arial", "Level", "res/fonts/Arial.ttf"},
                          Case{"AvenirNext-Heavy", "9", "res/fonts/AvenirNext-Heavy.ttf"},
                          Case{"Some Unknown Face", "x", "res/fonts/Arial.ttf"},
                          Case{"Arial", "关卡 12", "res/fonts/DroidSansFallbackFull.ttf"}}) {
        std::string file = fonts.fileFor(c.name, c.text);
        EXPECT_TRUE(endsWith(file, c.file)) << c.name << " -> " << file;
    }
    // A glyph missing from a label's font is looked for in the shipped fallback first.
    const auto& chain = fe::TextPainter::getInstance().fallbackFiles();
    ASSERT_GE(chain.size(), 2u);
    EXPECT_TRUE(endsWith(chain[0], "res/fonts/DroidSansFallbackFull.ttf"));
    // ...then the shipped font with the digits and symbols the Chinese one lacks.
    EXPECT_TRUE(endsWith(chain[1], "res/fonts/DejaVuSans.ttf"));
    // FileUtils is shared by the whole process, so the paths are cleared for the tests that
    // follow.
    files->setSearchPaths({});
    files->setResourceRoot("");
}

}  // namespace
