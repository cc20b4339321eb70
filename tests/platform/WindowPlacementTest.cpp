/*
 * Saves window placements, loads them back and fits them onto lists of displays. A good file has
 * to return every value, while a missing or unusable one returns nothing, so the caller can tell
 * the two apart. The fitting works on plain rectangles handed in by the test, so no real screen is
 * needed.
 */
#include "CapturedLog.h"
#include "ScopedTempDir.h"
#include "WindowPlacement.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {

using Area = fe::WindowPlacement::Area;

// Leaves fullscreen at its default; the test that needs it sets it afterwards.
fe::WindowPlacement window(int x, int y, int w, int h) {
    fe::WindowPlacement p;
    p.x = x;
    p.y = y;
    p.width = w;
    p.height = h;
    return p;
}

TEST(WindowPlacement, ComesBackAsItWasSaved) {
    ScopedTempDir dir;
    // The negative y is on purpose: a window may lie partly off the screen, and the sign has to
    // survive the file.
    fe::WindowPlacement p = window(120, -30, 500, 700);
    p.fullscreen = true;
    ASSERT_TRUE(p.save(dir.file("window.json")));
    auto back = fe::WindowPlacement::load(dir.file("window.json"));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->x, 120);
    EXPECT_EQ(back->y, -30);
    EXPECT_EQ(back->width, 500);
    EXPECT_EQ(back->height, 700);
    EXPECT_TRUE(back->fullscreen);
}

TEST(WindowPlacement, AMissingOrGarbledFileGivesTheUsualPlaceWithALineSayingWhy) {
    ScopedTempDir dir;
    CapturedLog log;
    EXPECT_FALSE(fe::WindowPlacement::load(dir.file("none.json")));
    EXPECT_TRUE(log.lines().empty()) << "a first start is no news";
    // In turn: JSON cut short, an array instead of an object, a width that is text, and a size of
    // zero.
    for (const char* text : {"{\"x\": 1", "[1, 2]", "{\"x\":1,\"y\":2,\"width\":\"wide\"}",
                             "{\"x\":1,\"y\":2,\"width\":0,\"height\":0,\"fullscreen\":false}"}) {
        std::ofstream(dir.file("w.json"), std::ios::trunc) << text;
        EXPECT_FALSE(fe::WindowPlacement::load(dir.file("w.json"))) << text;
    }
    EXPECT_TRUE(log.contains("the window opens in its usual place"));
}

TEST(WindowPlacement, IsMovedOntoADisplayThatExists) {
    // Side by side: the second display begins at x = 1920 and ends at 1920 + 1280 = 3200.
    const std::vector<Area> two = {{0, 0, 1920, 1050}, {1920, 0, 1280, 1024}};
    struct Case {
        const char* what;
        fe::WindowPlacement before;
        std::vector<Area> displays;
        int x, y, w, h;
    };
    // Off the right edge, x becomes 3200 - 450 = 2750. Centred on the first display, the place is
    // (1920 - 450) / 2 = 735 and (1050 - 800) / 2 = 125.
    for (const Case& c : {
             Case{"wholly on a display: untouched", window(100, 50, 450, 800), two, 100, 50, 450,
                  800},
             Case{"on the second display", window(2000, 100, 450, 800), two, 2000, 100, 450, 800},
             Case{"hanging off the right edge", window(3000, 100, 450, 800), two, 2750, 100, 450,
                  800},
             Case{"above the top", window(100, -300, 450, 800), two, 100, 0, 450, 800},
             Case{"on a display since unplugged: centred on the first",
                  window(5000, 5000, 450, 800), two, 735, 125, 450, 800},
             Case{"taller than the display: shrunk", window(10, 10, 450, 1400), two, 10, 0, 450,
                  1050},
             Case{"no displays known: as it was",
                  window(-9000, 0, 450, 800),
                  {},
                  -9000,
                  0,
                  450,
                  800},
         }) {
        fe::WindowPlacement after = c.before.clampedOnto(c.displays);
        EXPECT_EQ(after.x, c.x) << c.what;
        EXPECT_EQ(after.y, c.y) << c.what;
        EXPECT_EQ(after.width, c.w) << c.what;
        EXPECT_EQ(after.height, c.h) << c.what;
    }
}

}  // namespace
