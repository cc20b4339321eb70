// The level map's corner menu through the real program: music and effects switched off
// stay off when the program starts again on the same data folder; the row of share, more
// offers and rate is hidden while the highest level won is 5 and shown, talking to the
// host, once it is 6.
#include "GameData.h"
#include "LoopJourney.h"
#include "UserDefault.h"

#include <gtest/gtest.h>

namespace {

using loop::findWithFrame;
using loop::shown;
using nlohmann::json;

// Looks a corner-menu button up by the picture it shows, so a switch that changes its frame is
// found under its new name only; callers check for nullptr before they take a centre.
const json* button(const json& dump, const char* frame) {
    return findWithFrame(dump, "BaseButton", frame);
}
// The order matters: the restart below pairs entry i with names[i], so "more" gets the centre of
// setting-more.png.
const char* const kRow[] = {"setting-share.png", "setting-more.png", "setting-rate.png"};

TEST(LoopJourney, MapSettingsKeepTheirSwitchesAcrossARestartAndShowTheRowFromLevelSix) {
    // Level 5 is the last value that keeps the row hidden; the restart raises it by one to 6.
    loop::Staged first("settings_on_the_map", {"--language", "en"},
                       [] { GameData::getInstance()->setMaxLevel(5); });
    auto run = first.play("map");
    ASSERT_TRUE(run);
    const json map = run->dump("map");
    ASSERT_NE(button(map, "setting-button.png"), nullptr);
    first.places["settings"] = loop::centreOf(*button(map, "setting-button.png"));
    // A hidden button is still in the dump, so its presence and its visibility are checked apart;
    // its centre is used later for the restart's taps.
    for (const char* frame : kRow) {
        ASSERT_NE(button(map, frame), nullptr) << frame;
        EXPECT_FALSE(shown(button(map, frame))) << frame << " is hidden at level 5";
    }
    // This button is told apart by a texture path inside it, not by a frame name, hence the nested
    // search.
    const json* web = loop::findNode(map, [](const json& n) {
        return n.value("class", "") == "BaseButton" && loop::findNode(n, [](const json& p) {
                   return p.value("texture", "").ends_with("/launch/privacypolicy.png");
               });
    });
    EXPECT_TRUE(shown(web)) << "the web button shows at every level";

    run = first.play("menu");
    ASSERT_TRUE(run);
    json menu = run->dump("menu");
    ASSERT_TRUE(shown(button(menu, "setting-bgm-on.png"))) << "the panel opens with music on";
    ASSERT_TRUE(shown(button(menu, "setting-effect-on.png")));
    first.places["music"] = loop::centreOf(*button(menu, "setting-bgm-on.png"));
    first.places["effects"] = loop::centreOf(*button(menu, "setting-effect-on.png"));

    run = first.play("switches");
    ASSERT_TRUE(run);
    const json muted = run->dump("muted");
    EXPECT_NE(button(muted, "setting-bgm-off.png"), nullptr);
    EXPECT_NE(button(muted, "setting-effect-off.png"), nullptr);

    // The same profile, started again after the player reached level 6.
    journey::withStore(run->dataDir(), [] { GameData::getInstance()->setMaxLevel(6); });
    // No setup function is passed, because the first journey's folder already holds the profile; a
    // fresh setup is not wanted here.
    loop::Staged second("settings_after_restart", {"--language", "en"}, nullptr);
    second.places["settings"] = first.places["settings"];
    const char* names[] = {"share", "more", "rate"};
    for (size_t i = 0; i < 3; ++i) second.places[names[i]] = loop::centreOf(*button(map, kRow[i]));
    // The run is made by hand so that it can be pointed at the first journey's data folder before
    // playOn starts it.
    auto restart = std::make_unique<journey::Run>("", "restart");
    restart->useDataDir(run->dataDir());
    ASSERT_TRUE(second.playOn(restart));

    const json again = restart->dump("map");
    for (const char* frame : kRow) EXPECT_TRUE(shown(button(again, frame))) << frame;
    // The whole list is compared, so a missing, extra or reordered message fails.
    EXPECT_EQ(journey::hostMessages(restart->events()),
              (std::vector<std::string>{"startChartboost", "startShare", "startExchangeAd",
                                        "startRate"}));
    menu = restart->dump("menu");
    EXPECT_NE(button(menu, "setting-bgm-off.png"), nullptr) << "music stays off";
    EXPECT_NE(button(menu, "setting-effect-off.png"), nullptr) << "effects stay off";
    EXPECT_TRUE(journey::music(restart->events()).empty()) << "no music plays";
    EXPECT_TRUE(journey::effects(restart->events()).empty()) << "no sound plays";
    journey::withStore(run->dataDir(), [] {
        // The fallback is false, so a key that was never saved fails the check.
        EXPECT_TRUE(fe::UserDefault::getInstance().getBoolForKey("BGM_Mute", false));
        EXPECT_TRUE(fe::UserDefault::getInstance().getBoolForKey("Effect_Mute", false));
    });
}

}  // namespace
