// The game scene as the launch opens it and as levels come and go: which screen is on
// stage, the music, the interstitial cadence, and what the kits and the host are told.
#include "GameData.h"
#include "GameSceneStage.h"
#include "ItemModel.h"
#include "MoveBy.h"
#include "Scene.h"

#include <utility>

namespace {

using nlohmann::json;

// Every check reads what the stage recorded (music, analytics calls, host messages) next to the
// state of the scene. The logs also hold what the launch itself caused, so tests that compare a
// whole log call forgetWhatHappened() between launch() and the step under test.
class GameSceneTest : public fe::test::GameSceneStage {
protected:
    // A null node counts as off stage, and so does a node whose parent is anything but the game
    // scene itself.
    static bool onStage(const fe::Node* node) { return node && node->getParent() == game(); }
    // Builds the record that exitGame() is handed, so a test can end a level with a chosen outcome
    // without playing it.
    static fe::RefPtr<LevelRecord> result(int level, bool won, int score = 0, int star = 0) {
        auto record = fe::test::createRecord<LevelRecord>(level, ElementTypeLevel);
        record->setIsChallenged(won);
        record->setScore(score);
        record->setStar(star);
        return record;
    }
    // Keeps the order of the events and drops other operations such as preloadMusic, so the result
    // can be compared as a whole list.
    std::vector<std::string> musicPlayed() const {
        std::vector<std::string> out;
        for (const auto& e : audio->events())
            if (e.op == "playMusic") out.push_back(e.path);
        return out;
    }
    // The calls of the game-analytics kit, each with its arguments.
    std::vector<std::pair<std::string, json>> gameCalls() const {
        // The recorded order is kept, so comparing the whole vector also fails on an extra call or
        // a swapped pair.
        std::vector<std::pair<std::string, json>> out;
        for (auto& e : analytics("game")) out.emplace_back(e["call"], e["args"]);
        return out;
    }
};

TEST_F(GameSceneTest, TheLaunchRunsTheSceneOfTheSingletonOpenedOnTheMapWithItsMusic) {
    launch();
    fe::Scene* running = fe::Director::getInstance().getRunningScene();
    // These two are assertions because the lines after them dereference the scene and index its
    // first child.
    ASSERT_NE(running, nullptr);
    ASSERT_EQ(running->getChildren().size(), 1u);
    EXPECT_EQ(running->getChildren().at(0), game());
    EXPECT_EQ(game()->getContentSize(), fe::Director::getInstance().getWinSize());
    EXPECT_TRUE(onStage(game()->launchLayer()));
    EXPECT_EQ(game()->launchLayer()->getLocalZOrder(), 0);
    // A single child means that the play screen has not been put on stage alongside the map.
    EXPECT_EQ(game()->getChildren().size(), 1u);
    EXPECT_EQ(musicPlayed(), std::vector<std::string>{"audio/launch-bgm.mp3"});
    EXPECT_EQ(game()->playCount(), 0);
}

// There is no launch() here: the layers are reached through their getters alone, which shows that
// making them does not depend on the opening.
TEST_F(GameSceneTest, TheMapAndThePlayScreenAreMadeOnceAndLaidOutOnEveryResize) {
    GameScene* scene = game();
    EXPECT_EQ(scene->launchLayer(), scene->launchLayer());
    EXPECT_EQ(scene->gameLayer(), scene->gameLayer());
    EXPECT_EQ(scene->player(), GameScene::currentPlayer());
    EXPECT_EQ(scene->launchLayer()->getAnchorPoint(), fe::Point(0.5f, 0.0f));
    EXPECT_EQ(scene->gameLayer()->getAnchorPoint(), fe::Point(0.5f, 0.5f));
    EXPECT_FALSE(scene->launchLayer()->isIgnoreAnchorPointForPosition());
    EXPECT_FALSE(scene->gameLayer()->isIgnoreAnchorPointForPosition());
    // Both layers go to half the width, 600 / 2 = 300. The map is anchored at its bottom edge and
    // sits at y 0, while the play screen is anchored at its centre and sits at 1000 / 2 = 500.
    scene->setContentSize(fe::Size(600, 1000));
    EXPECT_EQ(scene->launchLayer()->getPosition(), fe::Point(300, 0));
    EXPECT_EQ(scene->gameLayer()->getPosition(), fe::Point(300, 500));
    // Laying out puts nothing on stage.
    EXPECT_TRUE(scene->getChildren().empty());
}

TEST_F(GameSceneTest, EnteringALevelSwapsTheMapForPlayAndLeavingBringsTheMapBackAsItWas) {
    launch();
    LaunchLayer* map = game()->launchLayer();
    // Something of the map that must survive the level, as its scroll animations would.
    map->runAction(fe::MoveBy::create(10, fe::Point(0, 100)));
    forgetWhatHappened();
    enter(4);
    EXPECT_FALSE(onStage(map));
    EXPECT_TRUE(onStage(play()));
    // The play screen must hold the very model of the level's record, not an equal one built anew,
    // as far as the comparison of the two getters can tell.
    EXPECT_EQ(play()->levelModel(), record(4)->levelModel());
    EXPECT_EQ(play()->state(), GamePlayLayerStateStarting);
    EXPECT_EQ(musicPlayed(), std::vector<std::string>{"audio/game-bgm.mp3"});
    // Preloading has to be the first audio event of the entry, ahead of the playMusic that the
    // line above found.
    EXPECT_EQ(audio->events().front().op, "preloadMusic");
    EXPECT_EQ(
        gameCalls(),
        (std::vector<std::pair<std::string, json>>{{"onMissionBegin", {{"mission", "level004"}}}}));
    EXPECT_EQ(GameData::getInstance()->getCurrentLevel(), 4);
    step(2);

    play()->btnExitSelected();
    EXPECT_TRUE(onStage(map));
    EXPECT_FALSE(onStage(play()));
    // The move started before the level is still held by the map. Taking the map off stage must
    // therefore not drop its actions, or the map would come back changed.
    EXPECT_EQ(map->getNumberOfRunningActions(), 1u);
    EXPECT_EQ(musicPlayed().back(), "audio/launch-bgm.mp3");
}

TEST_F(GameSceneTest, TheStartLevelIsEnteredRightAfterTheOpening) {
    // The start level has to be set before the launch, since the launch is what reads it.
    AppDelegate::setStartLevel(12);
    launch();
    EXPECT_TRUE(onStage(play()));
    EXPECT_FALSE(onStage(game()->launchLayer()));
    EXPECT_EQ(play()->levelModel()->eid(), 12);
    // Both tracks appear in this order because the map is opened first and then swapped for the
    // level, even though the level is what ends up on stage.
    EXPECT_EQ(musicPlayed(),
              (std::vector<std::string>{"audio/launch-bgm.mp3", "audio/game-bgm.mp3"}));
    auto calls = gameCalls();
    ASSERT_FALSE(calls.empty());
    // Just the last call is compared, so whatever the launch reported before it does not matter
    // here.
    EXPECT_EQ(calls.back(),
              (std::pair<std::string, json>{"onMissionBegin", {{"mission", "level012"}}}));
    step(10);
    EXPECT_EQ(play()->state(), GamePlayLayerStatePlaying);
}

TEST_F(GameSceneTest, AStartLevelOutsideTheListOpensOnTheMap) {
    // Created before the launch so that the line written during it is caught.
    fe::test::LogLines log;
    AppDelegate::setStartLevel(100000);
    launch();
    EXPECT_TRUE(onStage(game()->launchLayer()));
    EXPECT_FALSE(onStage(play()));
    EXPECT_TRUE(log.has("level 100000 is not in the level list"));
}

// An advert needs two things: a count of exits divisible by the frequency, and a highest level won
// of 6 or more. The same frequency is therefore tried with 6 and with 5. Empty, non-numeric, zero
// and negative frequencies ask for nothing, and "2 a day" works as its leading number, 2.
TEST_F(GameSceneTest, InterstitialsComeEveryFreqExitsOnlyOnceTheHighestLevelWonIsAbove5) {
    struct Case {
        const char* freq;
        int maxLevel;
        std::vector<int> adverts;  // which of twelve exits ask for one
    };
    const std::vector<Case> cases = {
        {"", 6, {}},
        {"x", 6, {}},
        {"0", 6, {}},
        {"-2", 6, {}},
        {"1", 6, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}},
        {"1", 5, {}},
        {"3", 6, {3, 6, 9, 12}},
        {"3", 5, {}},
        {"4", 6, {4, 8, 12}},
        {"4", 5, {}},
        {"2 a day", 6, {2, 4, 6, 8, 10, 12}},
    };
    for (const Case& c : cases) {
        // A new scene starts its count of exits at zero, and the settings are reset before the new
        // value goes in, so no case inherits the cadence of the one before it. The count of 12
        // checked at the end relies on this.
        GameScene::purgeSingleton();
        fe::DeploymentSettings::getInstance().reset();
        setOnlineParam("ad_cp_freq", c.freq);
        GameData::getInstance()->setMaxLevel(c.maxLevel);
        launch();
        forgetWhatHappened();
        std::vector<int> adverts;
        for (int exit = 1; exit <= 12; ++exit) {
            // Comparing the number of messages before and after ties an advert to this exit. With
            // frequency 3 the list grows at exits 3, 6, 9 and 12.
            const size_t before = hostMessages().size();
            // A lost level 3 keeps the highest level won where the case put it.
            game()->exitGame(result(3, false));
            const std::vector<std::string> sent = hostMessages();
            if (sent.size() > before) {
                EXPECT_EQ(sent.back(), "showScreenAd");
                adverts.push_back(exit);
            }
        }
        EXPECT_EQ(adverts, c.adverts)
            << "ad_cp_freq \"" << c.freq << "\", highest level won " << c.maxLevel;
        EXPECT_EQ(game()->playCount(), 12);
    }
}

// The first exit starts with 5 as the highest level won and still counts as number 1, so the third
// exit reaches the frequency of 3. If counting began after level 6 was won, the last exit would be
// number 2 and ask for nothing.
TEST_F(GameSceneTest, AnExitEarlierThanLevel6IsCountedTowardsTheCadence) {
    setOnlineParam("ad_cp_freq", "3");
    GameData::getInstance()->setMaxLevel(5);
    launch();
    forgetWhatHappened();
    game()->exitGame(result(6, true, 100, 2));  // the highest level won becomes 6
    game()->exitGame(result(2, false));
    EXPECT_TRUE(hostMessages().empty());
    game()->exitGame(result(2, false));
    EXPECT_EQ(hostMessages(), std::vector<std::string>{"showScreenAd"});
}

TEST_F(GameSceneTest, AWinIsReportedAsACompletedMissionAndRaisesTheHighestLevelWon) {
    struct Case {
        int level;
        int maxAfter;
    };
    // Starting from 5, winning level 7 raises the highest level to 7, while winning level 3 leaves
    // it at 5: an old level won again must not lower it.
    for (Case c : {Case{7, 7}, Case{3, 5}}) {
        GameScene::purgeSingleton();
        GameData::getInstance()->setMaxLevel(5);
        launch();
        enter(c.level);
        step(1);
        forgetWhatHappened();
        game()->exitGame(result(c.level, true, 123, 3));
        EXPECT_EQ(GameData::getInstance()->getMaxLevel(), c.maxAfter) << "level " << c.level;
        char mission[16];
        // Mission names pad the level to three digits, so 7 becomes level007, whereas the usage
        // event below carries the plain number.
        std::snprintf(mission, sizeof mission, "level%03d", c.level);
        EXPECT_EQ(gameCalls(), (std::vector<std::pair<std::string, json>>{
                                   {"onMissionCompleted", {{"mission", mission}}}}));
        auto usage = analytics("usage");
        ASSERT_FALSE(usage.empty());
        EXPECT_EQ(usage.back()["call"], "logEvent");
        EXPECT_EQ(usage.back()["args"]["event_id"], "game_finish_score_" + std::to_string(c.level));
        // The score, the outcome and the stars are all sent as strings, so a bare number here
        // would not compare equal.
        EXPECT_EQ(usage.back()["args"]["params"],
                  (json{{"__ct__", "123"}, {"success", "true"}, {"star", "3"}}));
        EXPECT_TRUE(onStage(game()->launchLayer()));
        EXPECT_FALSE(onStage(play()));
        EXPECT_EQ(musicPlayed(), std::vector<std::string>{"audio/launch-bgm.mp3"});
    }
}

// Leaving through the exit button goes the same way as a lost level, with a score of 0 and no
// stars, and uses up one life on top.
TEST_F(GameSceneTest, AQuitCountsAsAnExitWithALifeItemUseAndAFailedMission) {
    launch();
    enter(4);
    step(3);
    forgetWhatHappened();
    play()->btnExitSelected();
    EXPECT_EQ(game()->playCount(), 1);
    // The name is taken from the item's own model, so the test does not depend on its wording. The
    // item use must be reported before the failed mission.
    auto life = fe::test::createModel<ItemModel>(11, ElementTypeItem);
    EXPECT_EQ(gameCalls(), (std::vector<std::pair<std::string, json>>{
                               {"onItemUse", {{"item", life->name()}, {"count", 1}}},
                               {"onMissionFailed", {{"mission", "level004"}, {"cause", "fail"}}}}));
    auto usage = analytics("usage");
    ASSERT_FALSE(usage.empty());
    EXPECT_EQ(usage.back()["args"]["event_id"], "game_finish_score_4");
    EXPECT_EQ(usage.back()["args"]["params"],
              (json{{"__ct__", "0"}, {"success", "false"}, {"star", "0"}}));
    // A quit is no win, so the highest level stays at its initial 1 although level 4 was played.
    EXPECT_EQ(GameData::getInstance()->getMaxLevel(), 1);
}

TEST_F(GameSceneTest, AnExitWhileTheMapIsShownStillCountsAndReports) {
    launch();
    forgetWhatHappened();
    game()->exitGame(result(9, false));
    EXPECT_EQ(game()->playCount(), 1);
    // The map is already on stage, so the exit must not add it a second time or bring in the play
    // screen.
    EXPECT_EQ(game()->getChildren().size(), 1u);
    EXPECT_EQ(gameCalls().back().first, "onMissionFailed");
}

TEST_F(GameSceneTest, ShareHandsExactlyItsTextToTheHost) {
    launch();
    forgetWhatHappened();
    // The quotes and the ampersand would show up changed if the text were escaped twice or cut on
    // its way to the host.
    const std::string text = "I got 120 scores in Fondelia! \"quoted\" & more";
    game()->share(text.c_str());
    // Exactly one message must exist before the loop, which would otherwise pass without comparing
    // anything.
    ASSERT_EQ(hostMessages(), std::vector<std::string>{"startShare"});
    for (auto& e : events) {
        if (e["type"] != "host_message") continue;
        // The whole object is compared, so a further parameter beside the callback name and the
        // text would fail as well.
        EXPECT_EQ(e["params"], (json{{"to_be_called", "onShared"}, {"content", text}}));
    }
}

}  // namespace
