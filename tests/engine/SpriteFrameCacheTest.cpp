/*
 * Writes small pictures and hand-built plists into a scratch resource tree, loads them through the
 * SpriteFrameCache and checks the frames and log lines that result. The string helpers assemble
 * the XML, the fixture's put stores it, and addSpriteFramesWithFile reads it back through the
 * search paths. The frame and texture caches are singletons shared by the tests, so the fixture
 * empties both before and after each one. Files have to be written before the load that reads
 * them, and a LogRecorder has to exist before the load whose messages it counts.
 */
#include "PictureBytes.h"
#include "ResourceTestSupport.h"
#include "SpriteFrameCache.h"
#include "TextureCache.h"

#include <gtest/gtest.h>

namespace {

using fe::Point;
using fe::Rect;
using fe::Size;

// Both arguments are pasted in as ready-made XML without escaping, so they must already be
// well-formed key and value pairs.
std::string atlasPlist(const std::string& frames, const std::string& metadata) {
    return "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>frames</key><dict>" + frames +
           "</dict>" + metadata + "</dict></plist>";
}

// The geometry is passed as text rather than numbers so that a test can write a malformed or
// non-finite rectangle. sourceColorRect is the same for every frame, so no expectation about size
// or offset may depend on it.
std::string format2Frame(const std::string& name, const std::string& rect, bool rotated,
                         const std::string& offset, const std::string& source) {
    return "<key>" + name + "</key><dict><key>frame</key><string>" + rect +
           "</string><key>offset</key><string>" + offset + "</string><key>rotated</key>" +
           (rotated ? "<true/>" : "<false/>") +
           "<key>sourceColorRect</key><string>{{0,0},{1,1}}</string><key>sourceSize</key><string>" +
           source + "</string></dict>";
}

std::string metadata(int format, const std::string& texture) {
    std::string m = "<key>metadata</key><dict><key>format</key><integer>" + std::to_string(format) +
                    "</integer>";
    // Without a name the key is left out altogether, which leaves the loader to derive the
    // picture's name from the plist's.
    if (!texture.empty()) m += "<key>textureFileName</key><string>" + texture + "</string>";
    return m + "</dict>";
}

class SpriteFrameCacheTest : public fe::test::ResourceTest {
protected:
    void SetUp() override {
        // The base class goes first because it prepares the resource environment that the search
        // paths below refer to.
        ResourceTest::SetUp();
        cache()->removeSpriteFrames();
        fe::TextureCache::getInstance()->removeAllTextures();
        // Files are stored with the res/ prefix but loaded without it: items.plist is found under
        // res/g, game/sheet.plist under res.
        fe::FileUtils::getInstance()->setSearchPaths({"res/g", "res"});
    }
    void TearDown() override {
        // Emptied before the base class takes its environment down, so that no cached frame or
        // texture reaches the next test.
        cache()->removeSpriteFrames();
        fe::TextureCache::getInstance()->removeAllTextures();
        ResourceTest::TearDown();
    }
    static fe::SpriteFrameCache* cache() { return fe::SpriteFrameCache::getInstance(); }
};

TEST_F(SpriteFrameCacheTest, Format2TrimmedAndRotatedFramesKeepTheirGeometry) {
    put("res/game/sheet.png", fe::test::solidPng(64, 32, 255, 255, 255, 255));
    put("res/game/sheet.plist",
        atlasPlist(format2Frame("plain.png", "{{0,0},{10,12}}", false, "{0,0}", "{10,12}") +
                       format2Frame("trim.png", "{{10,0},{8,6}}", false, "{1.5,-2}", "{12,14}") +
                       format2Frame("turn.png", "{{20,2},{16,4}}", true, "{0,0}", "{16,4}"),
                   metadata(2, "sheet.png")));
    // The metadata says just sheet.png while the picture is in game/, so the name must be resolved
    // against the plist's own folder.
    cache()->addSpriteFramesWithFile("game/sheet.plist");
    ASSERT_EQ(cache()->size(), 3u);

    fe::SpriteFrame* trim = cache()->getSpriteFrameByName("trim.png");
    ASSERT_NE(trim, nullptr);
    EXPECT_EQ(trim->getRect(), Rect(10, 0, 8, 6));
    EXPECT_EQ(trim->getOffset(), Point(1.5f, -2));
    EXPECT_EQ(trim->getOriginalSize(), Size(12, 14));
    EXPECT_FALSE(trim->isRotated());
    EXPECT_EQ(trim->getName(), "trim.png");
    EXPECT_EQ(trim->getTexture()->getPixelsWide(), 64);

    fe::SpriteFrame* turn = cache()->spriteFrameByName("turn.png");
    ASSERT_NE(turn, nullptr);
    EXPECT_TRUE(turn->isRotated());
    // The rectangle keeps the upright size 16 × 4 although the sheet holds the frame turned,
    // covering 4 × 16 pixels from (20, 2).
    EXPECT_EQ(turn->getRect(), Rect(20, 2, 16, 4));
    // Frames of one atlas share a single texture object.
    EXPECT_EQ(turn->getTexture(), trim->getTexture());
    EXPECT_EQ(cache()->getSpriteFrameByName("absent.png"), nullptr);
}

TEST_F(SpriteFrameCacheTest, Format3KeysAndTextureNamedAfterThePlist) {
    put("res/g/items.png", fe::test::solidPng(8, 8, 1, 2, 3, 255));
    put("res/g/items.plist",
        atlasPlist("<key>a.png</key><dict><key>textureRect</key><string>{{1,2},{3,4}}</string>"
                   "<key>textureRotated</key><true/><key>spriteOffset</key><string>{1,1}</string>"
                   "<key>spriteSourceSize</key><string>{5,6}</string>"
                   "<key>spriteSize</key><string>{3,4}</string><key>aliases</key><array/></dict>",
                   metadata(3, "")));
    cache()->addSpriteFramesWithFile("items.plist");
    fe::SpriteFrame* a = cache()->getSpriteFrameByName("a.png");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->getRect(), Rect(1, 2, 3, 4));
    EXPECT_TRUE(a->isRotated());
    EXPECT_EQ(a->getOffset(), Point(1, 1));
    // The untrimmed size comes from spriteSourceSize, {5,6}, and not from spriteSize, {3,4}.
    EXPECT_EQ(a->getOriginalSize(), Size(5, 6));
}

TEST_F(SpriteFrameCacheTest, FirstRegistrationOfANameWins) {
    put("res/ch.png", fe::test::solidPng(4, 4, 1, 1, 1, 255));
    put("res/en.png", fe::test::solidPng(4, 4, 2, 2, 2, 255));
    put("res/ch.plist",
        atlasPlist(format2Frame("title.png", "{{0,0},{2,2}}", false, "{0,0}", "{2,2}"),
                   metadata(2, "ch.png")));
    put("res/en.plist",
        atlasPlist(format2Frame("title.png", "{{1,1},{3,3}}", false, "{0,0}", "{3,3}") +
                       format2Frame("other.png", "{{0,0},{1,1}}", false, "{0,0}", "{1,1}"),
                   metadata(2, "en.png")));
    cache()->addSpriteFramesWithFile("ch.plist");
    cache()->addSpriteFramesWithFile("en.plist");
    fe::SpriteFrame* title = cache()->getSpriteFrameByName("title.png");
    ASSERT_NE(title, nullptr);
    // Still the 2 × 2 region of ch.plist: the 3 × 3 one in en.plist lost to it, yet the clash did
    // not stop other.png from loading.
    EXPECT_EQ(title->getRect(), Rect(0, 0, 2, 2));
    EXPECT_NE(cache()->getSpriteFrameByName("other.png"), nullptr);

    auto* tex = fe::TextureCache::getInstance()->addImage("en.png");
    cache()->addSpriteFrame(fe::SpriteFrame::createWithTexture(tex, Rect(0, 0, 1, 1)), "title.png");
    // Compared by pointer, so the refused frame cannot have replaced the first one, and code that
    // already holds that frame keeps a current one.
    EXPECT_EQ(cache()->getSpriteFrameByName("title.png"), title);

    // Removing the English atlas leaves the Chinese title in place.
    cache()->removeSpriteFramesFromFile("en.plist");
    EXPECT_EQ(cache()->getSpriteFrameByName("title.png"), title);
    EXPECT_EQ(cache()->getSpriteFrameByName("other.png"), nullptr);
}

TEST_F(SpriteFrameCacheTest, BrokenFrameEntriesAreSkippedAndTheRestLoaded) {
    put("res/s.png", fe::test::solidPng(4, 4, 1, 1, 1, 255));
    put("res/s.plist",
        atlasPlist(format2Frame("bad.png", "{{0,0},{2}}", false, "{0,0}", "{2,2}") +
                       format2Frame("good.png", "{{0,0},{2,2}}", false, "{0,0}", "{2,2}"),
                   metadata(2, "s.png")));
    fe::test::LogRecorder log;
    cache()->addSpriteFramesWithFile("s.plist");
    EXPECT_EQ(cache()->getSpriteFrameByName("bad.png"), nullptr);
    EXPECT_NE(cache()->getSpriteFrameByName("good.png"), nullptr);
    EXPECT_EQ(log.countMentioning("bad.png"), 1u);
}

TEST_F(SpriteFrameCacheTest, FramesReachingOutsideTheirPictureAreSkipped) {
    put("res/s.png", fe::test::solidPng(8, 4, 1, 1, 1, 255));
    // Each entry but the two that fit spills past the 8 x 4 picture (turned when rotated).
    struct Entry {
        const char* name;
        const char* rect;
        bool rotated;
    };
    // For a turned entry width and height swap before the check: {4,8} covers 8 × 4 and just fits,
    // while {8,4} covers 4 × 8 and is too tall. Edges may touch the border, as 4 + 4 = 8 does, but
    // 5 + 4 = 9 may not. The nan entry matters because comparisons with it are false, so a test
    // for "too large" alone would let it through.
    const Entry entries[] = {
        {"fits.png", "{{4,0},{4,4}}", false},      {"fitsTurned.png", "{{0,0},{4,8}}", true},
        {"right.png", "{{5,0},{4,4}}", false},     {"below.png", "{{0,1},{2,4}}", false},
        {"negative.png", "{{-1,0},{2,2}}", false}, {"turned.png", "{{0,0},{8,4}}", true},
        {"nan.png", "{{nan,0},{2,2}}", false},     {"huge.png", "{{0,0},{1e30,1e30}}", false}};
    std::string frames;
    for (const Entry& e : entries)
        frames += format2Frame(e.name, e.rect, e.rotated, "{0,0}", "{2,2}");
    put("res/s.plist", atlasPlist(frames, metadata(2, "s.png")));
    fe::test::LogRecorder log;
    cache()->addSpriteFramesWithFile("s.plist");
    EXPECT_EQ(cache()->size(), 2u);
    EXPECT_NE(cache()->getSpriteFrameByName("fits.png"), nullptr);
    EXPECT_NE(cache()->getSpriteFrameByName("fitsTurned.png"), nullptr);
    // Eight entries less the two that fit. The loop below allows a name one line at most, so the
    // six cannot be one entry reported repeatedly.
    EXPECT_EQ(log.lines.size(), 6u);
    for (const Entry& e : entries) EXPECT_LE(log.countMentioning(e.name), 1u) << e.name;
}

// One way an atlas can fail to load. The struct holds bare pointers, so the texts behind them must
// outlive the test run.
struct BrokenAtlas {
    const char* label;
    const char* plist;    // content of atlas.plist, nullptr: absent
    bool writeTexture;    // atlas.png present
    const char* mention;  // the file the log line must name
};

class BrokenAtlases : public SpriteFrameCacheTest,
                      public ::testing::WithParamInterface<BrokenAtlas> {};

TEST_P(BrokenAtlases, LoadNoFramesAndSayOnce) {
    const BrokenAtlas& c = GetParam();
    if (c.plist) put("res/atlas.plist", c.plist);
    // Cases with a faulty plist still get a picture, which leaves the plist as the only possible
    // cause of the log line.
    if (c.writeTexture) put("res/atlas.png", fe::test::solidPng(2, 2, 0, 0, 0, 255));
    fe::test::LogRecorder log;
    cache()->addSpriteFramesWithFile("atlas.plist");
    EXPECT_EQ(cache()->size(), 0u);
    EXPECT_EQ(log.lines.size(), 1u);
    EXPECT_EQ(log.countMentioning(c.mention), 1u);
}

// Kept at namespace scope because the cases below store c_str() pointers into these strings. The
// two differ only in the format number, so the unknownFormat case fails for that reason alone.
const std::string kOneFrame =
    atlasPlist(format2Frame("f.png", "{{0,0},{1,1}}", false, "{0,0}", "{1,1}"), metadata(2, ""));
const std::string kFormat0 =
    atlasPlist(format2Frame("f.png", "{{0,0},{1,1}}", false, "{0,0}", "{1,1}"), metadata(0, ""));

// The labels become part of the test names, so they must be unique and made of letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, BrokenAtlases,
    ::testing::Values(BrokenAtlas{"missingPlist", nullptr, true, "atlas.plist"},
                      BrokenAtlas{"missingTexture", kOneFrame.c_str(), false, "atlas.png"},
                      BrokenAtlas{"malformed", "<plist><dict>", true, "atlas.plist"},
                      BrokenAtlas{"noFrames", "<plist><dict/></plist>", true, "atlas.plist"},
                      BrokenAtlas{"unknownFormat", kFormat0.c_str(), true, "atlas.plist"}),
    [](const auto& info) { return std::string(info.param.label); });

}  // namespace
