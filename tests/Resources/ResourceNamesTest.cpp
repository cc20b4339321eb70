// Every name the code or the decoration list asks for is shipped: as a file through the
// search paths, or as a frame of the atlas the asking screen loads.
#include "PlistReader.h"
#include "ResourceNames.h"
#include "ShippedResources.h"

#include <gmock/gmock.h>

#include <set>

namespace {

using fe::test::ShippedResources;

// The level list and the level files come from the level-design tool, not from the art.
bool isLevelFile(const std::string& name) {
    // The list matches by its whole name and the level files by folder prefix, so
    // "levels/level_3.plist" counts as a level file while "my/level_list.plist" does not.
    return name == "level_list.plist" || name.starts_with("levels/");
}

// Feeds the scanner one small source in which each construct could throw off quote matching:
// quotes inside comments, a double quote as a character, a raw string and an escaped quote. A
// scanner that mistook one of them for a string boundary would shift the literals after it.
TEST(SourceScan, TakesLiteralsButNotCommentsOrCharacters) {
    const std::string source =
        "// \"old.png\" in a comment\n"
        "auto a = \"gem.png\"; char q = '\"';\n"
        "/* \"gone.plist\"\n */ auto b = R\"(raw \"x\".png)\";\n"
        "auto c = \"esc\\\"aped.wav\";\n";
    // Text and line number are folded into one string such as "gem.png@2", so a single ordered
    // comparison checks content, position and sequence together.
    std::vector<std::string> got;
    for (auto& [text, line] : fe::test::stringLiterals(source))
        got.push_back(text + "@" + std::to_string(line));
    // The expected texts are unescaped: the raw string keeps its inner quotes without the R"( )"
    // wrapper, and the backslash before the quote in the last literal is gone. ElementsAre also
    // fails on extra entries, so "old.png" and "gone.plist" must be absent.
    EXPECT_THAT(got, ::testing::ElementsAre("gem.png@2", "raw \"x\".png@4", "esc\"aped.wav@5"));
}

// Pins the zero padding of %02d and one end of two ranges: item icons stop at 11 and unlock frames
// start at 0. A pattern with no entry must give an empty optional rather than a guessed range.
TEST(SourceScan, FormatsNamesOverTheirRanges) {
    EXPECT_EQ(fe::test::formatName("block_%02d.png", 7), "block_07.png");
    EXPECT_EQ(fe::test::expandNames("item-icon-%d.png").back(), "item-icon-11.png");
    EXPECT_EQ(fe::test::expandNames("launch-unlock-%d.png").front(), "launch-unlock-0.png");
    EXPECT_FALSE(fe::test::formattedRange("mystery-%d.png").has_value());
}

// Fixture for names that are looked up one by one. Tests choose what to load: all atlases when any
// frame will do, or a single one when the frame has to come from it.
class CodeNames : public ShippedResources {
protected:
    // Loads every atlas, so a bare frame name resolves wherever it is packed; which atlas
    // a screen needs is checked by ScreenFrames.
    void loadAllAtlases() {
        // Frames go into the shared SpriteFrameCache, where resolves() looks them up later; the
        // cache is keyed by frame name, so the atlas a frame came from plays no part in the
        // lookup.
        for (const auto& atlas : fe::test::atlasFiles(res()))
            fe::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(atlas);
    }
    // Tries the search paths first and the frame cache second. Frame names are found only after
    // their atlas has been loaded, so a test calls loadAllAtlases() before relying on this.
    bool resolves(const std::string& name) {
        return fileResolves(name) ||
               fe::SpriteFrameCache::getInstance()->getSpriteFrameByName(name);
    }
};

// Scans the sources, drops level files that cannot be checked here, expands each remaining pattern
// and looks up every resulting name. Failures are collected with their source position, so one run
// reports all of them instead of stopping at the first.
TEST_F(CodeNames, EveryNameTheCodeWritesIsShipped) {
    loadAllAtlases();
    // Looked up once, before the loop. While the list is not there, a literal naming it is skipped
    // rather than reported; once it is there, the name is checked like any other.
    const bool levelsShipped = fileResolves("level_list.plist");
    std::vector<std::string> missing;
    for (const auto& [name, where] :
         fe::test::scanCodeNames(FE_SOURCE_DIR, {"Classes", "engine"})) {
        // Map files are ranged by the level list (MapFilesExistForEveryListedLevel).
        if (name.starts_with("levels/") || (isLevelFile(name) && !levelsShipped)) continue;
        // Has to come before the expansion: a pattern without a known range has no numbers to try,
        // so it is reported here as a missing range instead of as a missing picture.
        if (fe::test::isFormatted(name) && !fe::test::formattedRange(name)) {
            missing.push_back(where + ": \"" + name +
                              "\" is formatted with numbers this test does not know; add its "
                              "range to ResourceNames.cpp");
            continue;
        }
        // A plain name passes through as a single entry, so both kinds share this loop. A pattern
        // is reported by its filled-in name, which shows exactly which number lacks a picture.
        for (const auto& n : fe::test::expandNames(name))
            if (!resolves(n)) missing.push_back(where + ": \"" + n + "\"");
    }
    EXPECT_TRUE(missing.empty()) << "names in the code with no file or frame:" << lines(missing);
}

// Loads just the map's own atlas instead of calling loadAllAtlases(), because a picture packed in
// some other sheet would not satisfy this test.
TEST_F(CodeNames, EveryDecorationPictureIsAFrameOfTheMapSheet) {
    fe::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("launch/launch.plist");
    auto decorations = fe::PlistReader::readArray("garnish.plist");
    // An empty array would skip the loop and let the test pass without checking a single picture.
    ASSERT_FALSE(decorations.empty());
    std::vector<std::string> missing;
    for (const auto& d : decorations) {
        // Checked before asValueMap(), since the entry is read as a map from here on. A failed
        // ASSERT leaves the test at once, so a malformed entry ends it while a missing picture is
        // only noted.
        ASSERT_EQ(d.getType(), fe::Value::Type::Map);
        const auto& entry = d.asValueMap();
        // Guards the at() below, which throws on an absent key; this way the failure is an
        // ordinary assertion.
        ASSERT_TRUE(entry.count("img"));
        const auto& img = entry.at("img").asString();
        if (!fe::SpriteFrameCache::getInstance()->getSpriteFrameByName(img)) missing.push_back(img);
    }
    EXPECT_TRUE(missing.empty()) << lines(missing);
}

TEST_F(CodeNames, MapFilesExistForEveryListedLevel) {
    // GTEST_SKIP returns from the test, so the list is read only when it exists, and the result
    // shows as skipped rather than passed.
    if (!fileResolves("level_list.plist"))
        GTEST_SKIP() << "no level_list.plist yet: the level-design tool writes it";
    auto list = fe::PlistReader::readDictionary("level_list.plist");
    ASSERT_FALSE(list.empty());
    std::vector<std::string> missing;
    // The map number is taken from the entry and not from the key, so a level's key and its map
    // file may differ in number.
    for (const auto& [key, level] : list) {
        // Each level names its map file by number.
        const auto& entry = level.asValueMap();
        ASSERT_TRUE(entry.count("map")) << "level " << key << " names no map";
        // The number comes straight from the list, so no range is needed: a map value of 12 gives
        // "levels/level_12.plist".
        const auto name = fe::test::formatName("levels/level_%d.plist", entry.at("map").asInt());
        if (!fileResolves(name)) missing.push_back("level " + key + ": " + name);
    }
    EXPECT_TRUE(missing.empty()) << lines(missing);
}

// The files the screens open by name.
TEST_F(CodeNames, EveryNamedFileIsShipped) {
    const char* const files[] = {
        "block.png",
        "garnish.plist",
        "game/background/bg-1.pvr",
        "game/score-font.png",
        "game/score-pop-font.png",
        "launch/background/launch-bg-%02d.png",
        "launch/launch-bottom-back.png",
        "launch/launch-level-box-l%d.png",
        "launch/launch-level-box-o%d.png",
        "launch/launch-rack.png",
        "launch/launch-top-cloud.png",
        "launch/privacypolicy.png",
        "launch/wheel_circle_icon.png",
        "launch/wheel_circle_icon_press.png",
        "popup/bg_toast.png",
        "popup/popup-num-gold.png",
        "popup/popup-num-white.png",
        "particle/flash.plist",
        "particle/gem_crush_%d.plist",
        "particle/levelticket_flash.plist",
        "particle/score.plist",
        "particle/star-appear-1.plist",
        "particle/star-appear-2.plist",
        "particle/star_flash.plist",
        "particle/sunflower.plist",
        "audio/artillery-fire.mp3",
        "audio/button.mp3",
        "audio/game-bgm.mp3",
        "audio/gem-drop.mp3",
        "audio/gem-touch.mp3",
        "audio/gem_dispel_%d.mp3",
        "audio/gem_dispel_item.mp3",
        "audio/getstar.wav",
        "audio/go.mp3",
        "audio/laser.mp3",
        "audio/launch-bgm.mp3",
        "audio/level_unlocked.wav",
        "audio/losesound.mp3",
        "audio/popup-in.wav",
        "audio/rearrange_wind.mp3",
        "audio/stone.wav",
        "audio/winsound.mp3",
        "share/local/Localized_en",
        "share/local/Localized_zh",
    };
    // Uses fileResolves() and not resolves(): these names are opened as files, so an atlas frame
    // of the same name would not do.
    std::vector<std::string> missing;
    for (const char* pattern : files)
        for (const auto& n : fe::test::expandNames(pattern))
            if (!fileResolves(n)) missing.push_back(n);
    EXPECT_TRUE(missing.empty()) << lines(missing);
}

// One row of the parameter table below. The name appears in failure messages and, with its spaces
// and hyphens replaced, in the test's own name, so it must stay unique among the rows. Frames may
// be plain names or number patterns.
struct Screen {
    const char* name;
    std::vector<const char*> atlases;  // what the screen loads
    std::vector<const char*> frames;   // what it shows from them
};

// The resource fixture is already a test class, so the parameter comes in through
// WithParamInterface instead of TestWithParam, which would bring in a second test base.
class ScreenFrames : public ShippedResources, public ::testing::WithParamInterface<Screen> {};

TEST_P(ScreenFrames, FindTheirFramesInTheAtlasesTheyLoad) {
    for (const char* atlas : GetParam().atlases) {
        // Stops at an atlas that cannot be found, since otherwise every frame in it would be
        // listed as missing and hide the real cause.
        ASSERT_TRUE(fileResolves(atlas)) << atlas;
        fe::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(atlas);
    }
    std::vector<std::string> missing;
    for (const char* pattern : GetParam().frames) {
        auto names = fe::test::expandNames(pattern);
        // Without this, a pattern that expands to nothing would skip the inner loop and count as
        // found.
        EXPECT_FALSE(names.empty()) << pattern << " has no known range";
        for (const auto& n : names)
            if (!fe::SpriteFrameCache::getInstance()->getSpriteFrameByName(n)) missing.push_back(n);
    }
    EXPECT_TRUE(missing.empty()) << GetParam().name << " lacks:" << lines(missing);
}

// Shared by the level map and both language rows, so the English and Chinese atlases are held to
// the same four frame names. A text picture added here is required of both languages at once.
const char* const kTextFrames[] = {"launch-top-tip.png", "popup-tex-highscore.png",
                                   "popup-tex-level.png", "popup-text-failed.png"};

// Each Screen becomes its own test, so one screen's failure does not hide another's. A new screen
// needs only a new row with the atlases it loads and the frames it shows.
INSTANTIATE_TEST_SUITE_P(
    Parts, ScreenFrames,
    ::testing::Values(
        Screen{"settings menu",
               {"popup/setting.plist"},
               {"setting-back.png", "setting-background.png", "setting-bgm-off.png",
                "setting-bgm-on.png", "setting-button.png", "setting-effect-off.png",
                "setting-effect-on.png", "setting-help.png", "setting-more.png", "setting-rate.png",
                "setting-share.png"}},
        Screen{"help pages",
               {"popup/help/help.plist"},
               {"help-%d.png", "help-indication-h.png", "help-indication-n.png",
                "popup-btn-close.png"}},
        Screen{"play screen",
               {"game/game.plist", "game/items-plus.plist"},
               {"block_%02d.png",
                "game-disappear-%d.png",
                "game-comb-%d.png",
                "pool-bottom.png",
                "pool-cover.png",
                "pool-panel.png",
                "pool-pointer.png",
                "score-label-bg.png",
                "score-panel-back.png",
                "score-panel-content.png",
                "score-panel-cover.png",
                "score-panel-pointer.png",
                "score-target%d-highlight.png",
                "score-target%d-normal.png",
                "artilery-bottom.png",
                "artilery-bullet.png",
                "artilery-center.png",
                "artilery-left.png",
                "artilery-right.png",
                "tools-artilery-fire-%d.png",
                "tools-gem-border.png",
                "tools-gemborder-appear-%d.png",
                "gunsight-center.png",
                "gunsight-corner.png",
                "gunsight-light-line.png",
                "gunsight-light-point.png",
                "lasergun.png",
                "sunflower.png"}},
        Screen{"toolbox",
               {"game/items.plist"},
               {"item-+.png", "item-icon-%d.png", "item-lblback.png"}},
        Screen{"booster popup",
               {"game/items.plist", "game/items-plus.plist"},
               {"item-popup-bg.png", "item-popup-close.png", "item-popup-itembox.png",
                "item-popup-light.png", "item-popup-num%d.png", "item-bigicon-%d.png",
                "popup-btn-back.png", "popup-btn-buy.png", "tools-flashstar.png"}},
        Screen{"game-over popup",
               {"popup/popup.plist", "game/items.plist", "game/items-plus.plist"},
               {"gameover-line.png", "popup-btn-back.png", "popup-btn-playon.png",
                "popup-btn-giveup.png", "lasergun-icon.png", "gunsight-light-point.png",
                "item-popup-itembox.png", "item-popup-light.png", "item-bigicon-%d.png"}},
        Screen{"lucky wheel",
               {"popup/wheel.plist", "game/items.plist"},
               {"wheel_border.png", "wheel_btn_close.png", "wheel_circle.png",
                "wheel_start_normal.png", "item-popup-itembox.png", "item-popup-light.png",
                "item-popup-num%d.png", "item-bigicon-%d.png"}},
        Screen{"level popups",
               {"popup/popup.plist"},
               {"popup-back-stencil.png", "popup-bg-front.png", "popup-btn-back.png",
                "popup-btn-close.png", "popup-btn-play.png", "popup-btn-share-normal.png",
                "popup-btn-share-selected.png", "popup-level-star-back.png",
                "popup-level-star-front.png", "popup-star-%d.png", "popup-star-h-%d.png",
                "popup-btn-next.png", "popup-btn-retry-back.png", "popup-btn-retry.png",
                "popup-failed-bg.png"}},
        Screen{"level map",
               {"launch/launch.plist", "text-en.plist"},
               {"launch-level-lblbg.png", "launch-level-lock.png", "launch-level-star%d.png",
                "launch-unlock-%d.png",   "bg_game_coins.png",     "btn_add_normal.png",
                "btn_add_press.png",      "cloud-day-1.png",       "cloud-day-2.png",
                "cloud-day-3.png",        "cloud-day-4.png",       "cloud-day-5.png",
                "cloud-line-day.png",     "cloud-line-night.png",  "cloud-night-1.png",
                "cloud-night-2.png",      "cloud-night-3.png",     "garnish-11.png",
                "garnish-12.png",         "garnish-13.png",        "launch-meteor-1.png",
                "launch-star-1.png",      "launch-star-2.png",     kTextFrames[0],
                kTextFrames[1],           kTextFrames[2],          kTextFrames[3]}},
        Screen{
            "English texts", {"text-en.plist"}, {std::begin(kTextFrames), std::end(kTextFrames)}},
        Screen{
            "Chinese texts", {"text-ch.plist"}, {std::begin(kTextFrames), std::end(kTextFrames)}}),
    [](const ::testing::TestParamInfo<Screen>& info) {
        // GoogleTest accepts only letters, digits and underscores in a parameter name, so
        // "game-over popup" becomes "game_over_popup". A row name with other punctuation would
        // need its character added to the replacement.
        std::string n = info.param.name;
        for (char& c : n)
            if (c == ' ' || c == '-') c = '_';
        return n;
    });

}  // namespace
