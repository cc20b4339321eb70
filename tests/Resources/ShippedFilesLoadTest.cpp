// Every shipped file loads with the loader the game uses for it: pictures decode, atlases
// parse with their frames inside their textures, particle files build an effect with a
// picture, sounds decode to something audible, texts give every key in both languages and
// the fonts draw every character those texts use.
#include "DeviceLanguage.h"
#include "FontTable.h"
#include "Image.h"
#include "LabelTTF.h"
#include "LocalizedString.h"
#include "ParticleSystemQuad.h"
#include "PlistReader.h"
#include "ResourceNames.h"
#include "SdlMixerAudioBackend.h"
#include "ShippedResources.h"

#include <SDL_mixer.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {

using fe::test::ShippedResources;

class ShippedFiles : public ShippedResources {};

TEST_F(ShippedFiles, EveryPictureDecodesToAVisibleImage) {
    auto pictures = fe::test::filesWithExtension(res(), {".png", ".pvr"});
    ASSERT_FALSE(pictures.empty());
    std::vector<std::string> broken;
    for (const auto& p : pictures) {
        fe::Image image;
        if (!image.initWithImageFile(p) || image.getWidth() == 0 || image.getHeight() == 0) {
            broken.push_back(p + " does not decode");
            continue;
        }
        const auto& px = image.getData();
        bool visible = false;
        for (size_t i = 3; i < px.size() && !visible; i += 4) visible = px[i] != 0;
        if (!visible) broken.push_back(p + " is fully transparent");
        if (!fe::TextureCache::getInstance()->addImage(p))
            broken.push_back(p + " makes no texture");
    }
    EXPECT_TRUE(broken.empty()) << lines(broken);
}

// Sizes the screens' layout numbers depend on.
TEST_F(ShippedFiles, PicturesHaveTheSizesTheLayoutNeeds) {
    struct Case {
        const char* file;
        int width, height;  // 0: not fixed
    };
    const Case cases[] = {
        {"block.png", 12 * 86, 86},                  // one 86 × 86 cell per gem colour
        {"game/score-pop-font.png", 11 * 20, 30},    // "0123456789+"
        {"game/score-font.png", 10 * 28, 63},        // "0123456789"
        {"popup/popup-num-gold.png", 10 * 26, 35},   // "0123456789"
        {"popup/popup-num-white.png", 10 * 18, 31},  // "0123456789"
        {"launch/launch-rack.png", 0, 2210},         // one map page
    };
    for (const auto& c : cases) {
        fe::Image image;
        ASSERT_TRUE(image.initWithImageFile(c.file)) << c.file;
        if (c.width) {
            EXPECT_EQ(image.getWidth(), c.width) << c.file;
        }
        EXPECT_EQ(image.getHeight(), c.height) << c.file;
    }
    // The play background is turned by 90 degrees on screen, so it is stored landscape.
    fe::Image background;
    ASSERT_TRUE(background.initWithImageFile("game/background/bg-1.pvr"));
    EXPECT_EQ(background.getFormat(), fe::Image::Format::PVR);
    EXPECT_GT(background.getWidth(), background.getHeight());
    // PVR pictures are drawn as premultiplied: no colour may exceed its pixel's alpha.
    ASSERT_TRUE(background.hasPremultipliedAlpha());
    const auto& px = background.getData();
    size_t brighter = 0;
    for (size_t i = 0; i + 3 < px.size(); i += 4)
        brighter += px[i] > px[i + 3] || px[i + 1] > px[i + 3] || px[i + 2] > px[i + 3];
    EXPECT_EQ(brighter, 0u);
}

TEST_F(ShippedFiles, EveryAtlasParsesWithItsFramesInsideItsTexture) {
    auto atlases = fe::test::atlasFiles(res());
    ASSERT_GE(atlases.size(), 10u);
    auto* cache = fe::SpriteFrameCache::getInstance();
    std::vector<std::string> broken;
    for (const auto& atlas : atlases) {
        dropCaches();
        const auto frames = fe::PlistReader::readDictionary(atlas).at("frames").asValueMap();
        cache->addSpriteFramesWithFile(atlas);
        if (cache->size() != frames.size()) {
            broken.push_back(atlas + ": " + std::to_string(cache->size()) + " of " +
                             std::to_string(frames.size()) + " frames load (texture missing?)");
            continue;
        }
        for (const auto& [name, entry] : frames) {
            auto* f = cache->getSpriteFrameByName(name);
            if (!f || !f->getTexture()) {
                broken.push_back(atlas + ": " + name + " has no texture");
                continue;
            }
            const auto& r = f->getRect();
            const float w = f->isRotated() ? r.size.height : r.size.width;
            const float h = f->isRotated() ? r.size.width : r.size.height;
            const auto* t = f->getTexture();
            if (r.origin.x < 0 || r.origin.y < 0 || w <= 0 || h <= 0 ||
                r.origin.x + w > t->getPixelsWide() || r.origin.y + h > t->getPixelsHigh())
                broken.push_back(atlas + ": " + name + " lies outside its texture");
        }
    }
    EXPECT_TRUE(broken.empty()) << lines(broken);
}

TEST_F(ShippedFiles, EveryParticleFileMakesAnEffectWithAPicture) {
    auto files = fe::test::filesWithExtension(res() / "particle", {".plist"});
    ASSERT_FALSE(files.empty());
    std::vector<std::string> broken;
    for (const auto& f : files) {
        const std::string name = "particle/" + f;
        auto* effect = fe::ParticleSystemQuad::create(name);
        if (!effect || !effect->getTexture() || effect->getTotalParticles() == 0)
            broken.push_back(name);
    }
    EXPECT_TRUE(broken.empty()) << lines(broken);
}

// Peak and root-mean-square level of 16-bit samples, 0 to 1.
struct Level {
    double peak = 0, rms = 0;
};

Level levelOf(const Mix_Chunk* chunk) {
    const auto* s = reinterpret_cast<const int16_t*>(chunk->abuf);
    const size_t n = chunk->alen / 2;
    Level l;
    double sum = 0;
    for (size_t i = 0; i < n; ++i) {
        const double v = std::abs(s[i]) / 32768.0;
        l.peak = std::max(l.peak, v);
        sum += v * v;
    }
    l.rms = n ? std::sqrt(sum / double(n)) : 0;
    return l;
}

TEST_F(ShippedFiles, EverySoundDecodesToAudibleUnclippedAudio) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    auto mixer = fe::SdlMixerAudioBackend::open();  // opens the mixer at 44.1 kHz, 16 bit
    ASSERT_NE(mixer, nullptr);
    auto sounds = fe::test::filesWithExtension(res() / "audio", {".mp3", ".wav"});
    ASSERT_GE(sounds.size(), 25u);
    std::vector<std::string> broken;
    for (const auto& s : sounds) {
        const auto path = fe::FileUtils::getInstance()->fullPathForFilename("audio/" + s);
        Mix_Chunk* chunk = Mix_LoadWAV(path.c_str());
        if (!chunk) {
            broken.push_back(s + " does not decode: " + Mix_GetError());
            continue;
        }
        const Level l = levelOf(chunk);
        const double seconds = chunk->alen / (44100.0 * 2 * 2);
        if (seconds < 0.03) broken.push_back(s + " is too short to hear");
        if (l.peak < 0.1) broken.push_back(s + " is nearly silent");
        if (l.peak > 0.999) broken.push_back(s + " clips");
        Mix_FreeChunk(chunk);
        if (!s.ends_with("-bgm.mp3") && seconds > 4)
            broken.push_back(s + " is an effect longer than 4 s");
    }
    EXPECT_TRUE(broken.empty()) << lines(broken);
}

const char* const kTextKeys[] = {
    "model_cannon",         "model_laser",        "model_spell",           "model_life",
    "model_cannon_des",     "model_laser_des",    "model_spell_des",       "model_life_des",
    "game_fail_des",        "game_fail_quit_des", "game_over_use_booster", "share_content",
    "g_sUserGuideStep1",    "g_sUserGuideStep2",  "g_sUserGuideStep3",     "checkin_had",
    "checkin_network_fail",
};

class ShippedTexts : public ShippedResources, public ::testing::WithParamInterface<const char*> {
protected:
    void SetUp() override {
        ShippedResources::SetUp();
        fe::setLanguageOverride(GetParam());
        PurgeLocalizedStringCache();
    }
    void TearDown() override {
        PurgeLocalizedStringCache();
        fe::setLanguageOverride("");
        ShippedResources::TearDown();
    }
    bool chinese() const { return std::strcmp(GetParam(), "zh") == 0; }
};

TEST_P(ShippedTexts, GiveEveryKeyInTheirOwnScript) {
    for (const char* key : kTextKeys) {
        const std::string text = LocalizedString(key, nullptr);
        EXPECT_NE(text, key) << key << " is missing";
        EXPECT_EQ(fe::FontTable::hasCjk(text), chinese()) << key << ": " << text;
        EXPECT_EQ(text.find('\r'), std::string::npos) << key;
    }
}

// Decodes UTF-8 (the texts are valid UTF-8; anything else fails the glyph check).
std::vector<uint32_t> codePoints(const std::string& s) {
    std::vector<uint32_t> out;
    for (size_t i = 0; i < s.size();) {
        const unsigned char c = s[i];
        const int n = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
        uint32_t cp = n == 1 ? c : c & (0x3F >> (n - 1));
        for (int k = 1; k < n && i + k < s.size(); ++k) cp = (cp << 6) | (s[i + k] & 0x3F);
        out.push_back(cp);
        i += n;
    }
    return out;
}

TEST_P(ShippedTexts, DrawWithShippedFontsThatHaveEveryCharacter) {
    // The faces the labels ask for, each shipped beside the game rather than borrowed from
    // the system; text with Chinese characters is drawn with the fallback face alone.
    std::vector<std::string> faces = {"Marker Felt", "Arial", "Helvetica", "AvenirNext-Heavy",
                                      "AmericanTypewriter-CondensedBold"};
    if (chinese()) faces = {"fonts/DroidSansFallbackFull.ttf"};
    for (const auto& face : faces) {
        const std::string file = fe::FontTable::getInstance().fileFor(face);
        EXPECT_TRUE(file.starts_with(std::string(FE_SOURCE_DIR) + "/Resources/res/fonts/"))
            << face << " is drawn with " << file;
        TTF_Font* font = fe::FontTable::getInstance().open(file, 24);
        ASSERT_NE(font, nullptr) << file;
        for (const char* key : kTextKeys) {
            // The share text goes to the host's share sheet, which draws it with its own fonts.
            if (std::strcmp(key, "share_content") == 0) continue;
            for (uint32_t cp : codePoints(LocalizedString(key, nullptr))) {
                if (cp == '\n') continue;
                EXPECT_TRUE(TTF_GlyphIsProvided32(font, cp))
                    << face << " lacks U+" << std::hex << cp << " of " << key;
            }
        }
    }
}

// The boxed labels the screens lay these texts out in: each text has to fit its box.
TEST_P(ShippedTexts, FitTheLabelBoxesTheyAreShownIn) {
    struct Box {
        const char* key;
        const char* face;
        float size, width, height;
    };
    const Box boxes[] = {
        {"g_sUserGuideStep1", "Marker Felt", 28, 360, 80},  // help captions
        {"g_sUserGuideStep2", "Marker Felt", 28, 360, 80},
        {"g_sUserGuideStep3", "Marker Felt", 28, 360, 80},
        {"model_cannon", "Marker Felt", 48, 298, 80},  // booster popup: name
        {"model_laser", "Marker Felt", 48, 298, 80},
        {"model_spell", "Marker Felt", 48, 298, 80},
        {"model_life", "Marker Felt", 48, 298, 80},
        {"model_cannon_des", "Marker Felt", 28, 298, 80},  // and description
        {"model_laser_des", "Marker Felt", 28, 298, 80},
        {"model_spell_des", "Marker Felt", 28, 298, 80},
        {"model_life_des", "Marker Felt", 28, 298, 80},
        {"model_laser_des", "Marker Felt", 28, 224, 100},  // game-over popup
    };
    for (const auto& b : boxes) {
        const std::string text = LocalizedString(b.key, nullptr);
        auto* label = fe::LabelTTF::create(text, b.face, b.size, fe::Size(b.width, b.height),
                                           fe::TextHAlignment::Center, fe::TextVAlignment::Center);
        ASSERT_NE(label, nullptr) << b.key;
        const float used = label->getLineHeight() * float(label->getLines().size());
        EXPECT_LE(used, b.height) << b.key << " needs " << label->getLines().size()
                                  << " lines in a box " << b.height << " high: " << text;
        for (const auto& line : label->getLines())
            EXPECT_LE(line.width, b.width) << b.key << ": " << text;
    }
    // Labels without a box must stay on their pictures: the game-over title is centred
    // 106 right of the panel's middle and the panel's rim starts 245 from it; the reason
    // for a lost level sits on the failure card, 394 wide inside.
    struct Free {
        const char* key;
        const char* face;
        float size, width;
    };
    const Free free[] = {
        {"game_over_use_booster", "AmericanTypewriter-CondensedBold", 40, 2 * (245 - 106)},
        {"game_fail_des", "Marker Felt", 28, 394},
        {"game_fail_quit_des", "Marker Felt", 28, 394},
    };
    for (const auto& f : free) {
        const std::string text = LocalizedString(f.key, nullptr);
        auto* label = fe::LabelTTF::create(text, f.face, f.size);
        ASSERT_NE(label, nullptr) << f.key;
        EXPECT_LE(label->getContentSize().width, f.width) << f.key << ": " << text;
    }
}

INSTANTIATE_TEST_SUITE_P(Languages, ShippedTexts, ::testing::Values("en", "zh"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace
