// Every loader meets a missing or a broken file the same way: one log line naming it,
// nothing made.
#include "Image.h"
#include "LabelAtlas.h"
#include "MenuItemImage.h"
#include "ParticleSystemQuad.h"
#include "PlistReader.h"
#include "Sprite.h"
#include "SpriteFrameCache.h"
#include "StageResourceTest.h"
#include "TextureCache.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// One loader and the path it is given. The label ends up as the last part of the generated test
// name, so it must be unique within the list and hold only letters, digits and underscores.
struct MissingFile {
    const char* label;
    const char* file;
    std::function<bool(const std::string&)> load;  // true when something was made
};

class MissingFiles : public fe::test::StageResourceTest,
                     public ::testing::WithParamInterface<MissingFile> {};

TEST_P(MissingFiles, GiveOneLineNamingTheFileAndNoResult) {
    // Lines are counted from here on, so the recorder has to exist before the load starts.
    fe::test::LogRecorder log;
    EXPECT_FALSE(GetParam().load(GetParam().file));
    // The two counts work as a pair. The total catches an extra message from a nested loader that
    // does not repeat the name, and the second check proves that the one line left is the one
    // naming the file.
    EXPECT_EQ(log.lines.size(), 1u);
    EXPECT_EQ(log.countMentioning(GetParam().file), 1u);
}

INSTANTIATE_TEST_SUITE_P(
    Loaders, MissingFiles,
    ::testing::Values(
        MissingFile{"image", "pics/none.png",
                    [](const std::string& f) { return fe::Image().initWithImageFile(f); }},
        MissingFile{"texture", "pics/none.png",
                    [](const std::string& f) {
                        return fe::TextureCache::getInstance()->addImage(f) != nullptr;
                    }},
        MissingFile{"sprite", "pics/none.png",
                    [](const std::string& f) { return fe::Sprite::create(f) != nullptr; }},
        MissingFile{"frameName", "none-frame.png",
                    [](const std::string& f) {
                        // The string is a frame name looked up among the known frames, not a path,
                        // yet the log line has to name it in the same way.
                        return fe::Sprite::createWithSpriteFrameName(f) != nullptr;
                    }},
        MissingFile{"plist", "data/none.plist",
                    [](const std::string& f) { return !fe::PlistReader::readFile(f).isNull(); }},
        MissingFile{"atlas", "game/none.plist",
                    [](const std::string& f) {
                        // The outcome is read from the cache and not from the call, so this case
                        // relies on the cache holding no frames when the test starts.
                        fe::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(f);
                        return fe::SpriteFrameCache::getInstance()->size() > 0;
                    }},
        MissingFile{
            "particle", "particle/none.plist",
            [](const std::string& f) { return fe::ParticleSystemQuad::create(f) != nullptr; }},
        MissingFile{"labelAtlas", "fonts/none.png",
                    [](const std::string& f) {
                        // The cell size, first character and text are plausible values, which
                        // leaves the absent picture as the reason for failing.
                        return fe::LabelAtlas::create("1", f, 10, 10, '0') != nullptr;
                    }}),
    [](const auto& info) { return std::string(info.param.label); });

// The file is there but holds no picture, no property list, or a property list of the
// wrong shape.
struct BrokenFile {
    const char* label;
    const char* file;
    const char* content;
    std::function<bool(const std::string&)> load;  // true when something was made
    // A good file that leads the loader to the broken one, when it needs one.
    const char* companion = nullptr;
    // Must be set whenever companion is, because the test builds a std::string from it and a null
    // pointer there is undefined behaviour.
    const char* companionContent = nullptr;
};

class BrokenFiles : public fe::test::StageResourceTest,
                    public ::testing::WithParamInterface<BrokenFile> {};

TEST_P(BrokenFiles, GiveOneLineNamingTheFileAndNoResult) {
    // Both files are written before the recorder is made, so only the load itself can add to the
    // count.
    put(GetParam().file, std::string(GetParam().content));
    if (GetParam().companion) put(GetParam().companion, std::string(GetParam().companionContent));
    fe::test::LogRecorder log;
    // A loader may ignore this path. The atlasPicture case loads "game/atlas.plist" instead and
    // reaches "game/bad.png" through it, and the log line must still name the picture, not the
    // atlas that led there.
    EXPECT_FALSE(GetParam().load(GetParam().file));
    EXPECT_EQ(log.lines.size(), 1u);
    EXPECT_EQ(log.countMentioning(GetParam().file), 1u);
}

// Opens with the signature of another picture format, so a check for the PNG signature turns it
// down at the first bytes.
const char* const kNotAPicture = "GIF89a, or anything but a PNG";
// The text stops with both dictionaries still open, so it fails as XML before its keys matter.
const char* const kNotAPlist = "<plist><dict><key>frames</key><dict>";
// This one parses without trouble. Its root is an array where the loaders need a dictionary, so
// the refusal has to come from the loader and not from the parser.
const char* const kArrayPlist = "<plist><array><string>x</string></array></plist>";
// One good frame on the picture "bad.png" beside it.
const char* const kAtlasOfBadPng =
    "<plist><dict><key>frames</key><dict><key>f.png</key><dict>"
    "<key>frame</key><string>{{0,0},{1,1}}</string><key>offset</key><string>{0,0}</string>"
    "<key>rotated</key><false/><key>sourceSize</key><string>{1,1}</string></dict></dict>"
    "<key>metadata</key><dict><key>format</key><integer>2</integer>"
    "<key>textureFileName</key><string>bad.png</string></dict></dict></plist>";

// These helpers are named functions because several rows below share them. Each follows the rule
// of the load field: true means that something was made.
bool makesImage(const std::string& f) {
    return fe::Image().initWithImageFile(f);
}
bool makesTexture(const std::string& f) {
    return fe::TextureCache::getInstance()->addImage(f) != nullptr;
}
bool makesSprite(const std::string& f) {
    return fe::Sprite::create(f) != nullptr;
}
// As in the missing-file case, success shows only as a cache that is no longer empty.
bool makesFrames(const std::string& f) {
    fe::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(f);
    return fe::SpriteFrameCache::getInstance()->size() > 0;
}
bool makesParticles(const std::string& f) {
    return fe::ParticleSystemQuad::create(f) != nullptr;
}

// The same broken picture goes to the image, the texture cache, the sprite and the menu item in
// turn. The later ones are built on a picture load, so these rows check that a failure passing
// through several layers is still logged once and not once per layer.
INSTANTIATE_TEST_SUITE_P(
    Loaders, BrokenFiles,
    ::testing::Values(
        BrokenFile{"image", "pics/bad.png", kNotAPicture, makesImage},
        BrokenFile{"texture", "pics/bad.png", kNotAPicture, makesTexture},
        BrokenFile{"sprite", "pics/bad.png", kNotAPicture, makesSprite},
        BrokenFile{"labelAtlas", "fonts/bad.png", kNotAPicture,
                   [](const std::string& f) {
                       return fe::LabelAtlas::create("1", f, 10, 10, '0') != nullptr;
                   }},
        BrokenFile{"imageItem", "pics/bad.png", kNotAPicture,
                   [](const std::string& f) {
                       return fe::MenuItemImage::create(f, "", nullptr, nullptr) != nullptr;
                   }},
        BrokenFile{"plist", "data/bad.plist", kNotAPlist,
                   [](const std::string& f) { return !fe::PlistReader::readFile(f).isNull(); }},
        BrokenFile{"atlas", "game/bad.plist", kNotAPlist, makesFrames},
        BrokenFile{"atlasOfAnArray", "game/list.plist", kArrayPlist, makesFrames},
        BrokenFile{"atlasPicture", "game/bad.png", kNotAPicture,
                   [](const std::string&) { return makesFrames("game/atlas.plist"); },
                   "game/atlas.plist", kAtlasOfBadPng},
        BrokenFile{"particle", "particle/bad.plist", kNotAPlist, makesParticles},
        BrokenFile{"particleOfAnArray", "particle/list.plist", kArrayPlist, makesParticles}),
    [](const auto& info) { return std::string(info.param.label); });

}  // namespace
