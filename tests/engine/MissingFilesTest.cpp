// Every loader meets a missing file the same way: one log line naming it, nothing made.
#include "Image.h"
#include "LabelAtlas.h"
#include "ParticleSystemQuad.h"
#include "PlistReader.h"
#include "Sprite.h"
#include "SpriteFrameCache.h"
#include "StageResourceTest.h"
#include "TextureCache.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

struct MissingFile {
    const char* label;
    const char* file;
    std::function<bool(const std::string&)> load;  // true when something was made
};

class MissingFiles : public fe::test::StageResourceTest,
                     public ::testing::WithParamInterface<MissingFile> {};

TEST_P(MissingFiles, GiveOneLineNamingTheFileAndNoResult) {
    fe::test::LogRecorder log;
    EXPECT_FALSE(GetParam().load(GetParam().file));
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
                        return fe::Sprite::createWithSpriteFrameName(f) != nullptr;
                    }},
        MissingFile{"plist", "data/none.plist",
                    [](const std::string& f) { return !fe::PlistReader::readFile(f).isNull(); }},
        MissingFile{"atlas", "game/none.plist",
                    [](const std::string& f) {
                        fe::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(f);
                        return fe::SpriteFrameCache::getInstance()->size() > 0;
                    }},
        MissingFile{
            "particle", "particle/none.plist",
            [](const std::string& f) { return fe::ParticleSystemQuad::create(f) != nullptr; }},
        MissingFile{"labelAtlas", "fonts/none.png",
                    [](const std::string& f) {
                        return fe::LabelAtlas::create("1", f, 10, 10, '0') != nullptr;
                    }}),
    [](const auto& info) { return std::string(info.param.label); });

}  // namespace
