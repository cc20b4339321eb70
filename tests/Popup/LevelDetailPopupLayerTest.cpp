/*
 * Exercises the level popup from the record it shows to the game it starts. A record is set first,
 * then the popup is shown, drops in and grows its buttons; from there it leaves by an exit
 * animation or, through Play, by opening a stencil into the game. The isAnimating() flag guards
 * these stretches, during which taps outside are ignored. The tests step the time to the joints
 * between the animation steps and read the pose there, so they are tied to the exact durations.
 * Sharing is checked through the messages sent to the host.
 */
#include "BaseButton.h"
#include "GameData.h"
#include "GamePlayLayer.h"
#include "LaunchLayer.h"
#include "LevelDetailPopupLayer.h"
#include "PopupStage.h"

#include <gtest/gtest.h>

namespace popuptest {
namespace {

const fe::Point kCentre(kWidth / 2, kHeight / 2);
// One full screen height above the centre, where the panel starts its entrance and ends its exit.
const fe::Point kAbove(kWidth / 2, kHeight + kHeight / 2);
const fe::Point kOutside(20, 20);
// The drop and bounce of the enter animation, and the fly-off of the exit.
constexpr double kEnterSeconds = 7.0 / 30 + 0.4;
// Made up of 0.1 s in which the panel dips by 20 and 0.2 s in which it flies up to kAbove.
constexpr double kExitSeconds = 0.3;
// The enter-game transition: the stencil opens while the panel waits, then it flies off.
constexpr double kEnterGameSeconds = 8.0 / 30 + 0.3;
// A hair more than a frame, for reading a pose just after a step ends.
constexpr double kFrame = 1.0 / 60 + 1e-4;

class LevelDetailPopupLayerTest : public PopupStage {
protected:
    void SetUp() override {
        PopupStage::SetUp();
        popup = LevelDetailPopupLayer::create();
        ASSERT_NE(popup, nullptr);
        popup->setPosition(kCentre);
    }
    // The record goes in before the popup is shown, so that the level, score and stars are right
    // from the first frame.
    void show(int level, int stars, int score, bool won) {
        shown = record(level, stars, score, won);
        ASSERT_NE(shown, nullptr);
        popup->setLevelRecord(shown);
        popup->showInLayer(host);
    }
    // Shown and settled, with the buttons grown in.
    void showSettled(int level = 5, int stars = 2, int score = 900, bool won = true) {
        show(level, stars, score, won);
        // The extra second lets the buttons grow to full size. They start at scale 0, so a tap on
        // them before that could miss.
        run(kEnterSeconds + 1);
        ASSERT_FALSE(popup->isAnimating());
    }
    fe::Point contentAt() const { return popup->contentLayer()->getPosition(); }
    // The game layer may exist without being on stage, so its parent is checked as well.
    bool gameEntered() const {
        GamePlayLayer* play = GameScene::singletonScene()->gameLayer();
        return play && play->getParent() == GameScene::singletonScene();
    }
    size_t musicPlays(const std::string& path) const {
        size_t n = 0;
        // The comparison is a bool, which adds 1 for each event that matches both the operation
        // and the path.
        for (const auto& e : audio->events()) n += e.op == "playMusic" && e.path == path;
        return n;
    }

    fe::RefPtr<LevelDetailPopupLayer> popup;  // kept, as the map keeps it
    fe::RefPtr<LevelRecord> shown;
};

TEST_F(LevelDetailPopupLayerTest, ItShowsTheRecordsLevelScoreAndBackground) {
    auto r = record(37, 1, 4321, true);
    popup->setLevelRecord(r);
    EXPECT_EQ(popup->levelRecord(), r.get());
    EXPECT_EQ(popup->levelLabel()->getNumber()->getString(), "37");
    EXPECT_EQ(popup->highScoreLabel()->getScore(), 4321);
    ASSERT_NE(popup->levelBackground()->getTexture(), nullptr);
    EXPECT_EQ(popup->levelBackground()->getContentSize(),
              popup->levelBackground()->getTexture()->getContentSize());
    EXPECT_FLOAT_EQ(popup->levelBackground()->getRotation(), 90);
    EXPECT_EQ(popup->levelLabel()->getPosition(), kCentre + fe::Point(0, 256));
    EXPECT_EQ(popup->highScoreLabel()->getPosition(), kCentre + fe::Point(0, -36));
    EXPECT_EQ(popup->playButton()->getPosition(), kCentre + fe::Point(0, -168));
    EXPECT_FALSE(popup->mask()->isVisible());
    EXPECT_EQ(popup->mask()->getLocalZOrder(), -1);
    EXPECT_FLOAT_EQ(popup->mask()->getAlphaThreshold(), 0);
    // Sharing is built but never offered.
    ASSERT_NE(popup->shareButton(), nullptr);
    EXPECT_FALSE(popup->shareButton()->isVisible());
    EXPECT_EQ(popup->shareButton()->getPosition(), kCentre + fe::Point(130, -15));

    // A record replaced by the next one is let go of.
    const auto before = r->referenceCount();
    // The count falls by exactly one, the reference the popup held; r itself still keeps the
    // record alive for the check.
    popup->setLevelRecord(record(38, 0, 0, false));
    EXPECT_EQ(r->referenceCount(), before - 1);
    EXPECT_EQ(popup->levelLabel()->getNumber()->getString(), "38");
}

TEST_F(LevelDetailPopupLayerTest, TheStarsStandAtTheirPlaces) {
    const fe::Point places[] = {{-118.5f, 58.5f}, {4, 83}, {114, 58.5f}};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(popup->starPosition(i), kCentre + places[i]) << i;
        EXPECT_EQ(popup->star(i)->getPosition(), kCentre + places[i]) << i;
        EXPECT_EQ(popup->star(i)->number(), i + 1);
    }
    // An index outside 0 to 2 gives the zero point instead of reading past the three places.
    for (int i : {-1, 3, 7}) EXPECT_EQ(popup->starPosition(i), fe::Point()) << i;
}

TEST_F(LevelDetailPopupLayerTest, ExactlyTheRecordsStarsAreLitFromTheLeft) {
    // A garbled count above three lights all three and one below zero none.
    struct Case {
        int stars;
        bool lit[3];
    };
    // The same popup takes each record in turn, so the order matters: going from 3 stars to 1, and
    // from 5 to -2, shows that stars lit before are put out again.
    for (const Case& c :
         {Case{0, {false, false, false}}, Case{1, {true, false, false}},
          Case{2, {true, true, false}}, Case{3, {true, true, true}}, Case{1, {true, false, false}},
          Case{5, {true, true, true}}, Case{-2, {false, false, false}}}) {
        popup->setLevelRecord(record(3, c.stars, 100, c.stars > 0));
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(popup->star(i)->isHighlight(), c.lit[i]) << c.stars << " stars, star " << i;
    }
}

TEST_F(LevelDetailPopupLayerTest, ItDropsInFromAboveBouncesAndThenGrowsItsButtons) {
    show(5, 2, 900, true);
    EXPECT_TRUE(popup->isAnimating());
    EXPECT_EQ(popup->getParent(), host);
    EXPECT_EQ(contentAt(), kAbove);
    EXPECT_FLOAT_EQ(popup->playButton()->getScale(), 0);
    EXPECT_FLOAT_EQ(popup->closeButton()->getScale(), 0);

    // The drop takes 7/30 s, followed by four steps of 0.1 s: down 20 with a squash to 1.02 by
    // 0.98, back to the centre, up 3, and back to rest. Together that is about 0.633 s, the value
    // of kEnterSeconds.
    run(7.0 / 30);
    EXPECT_NEAR(contentAt().y, kCentre.y, 0.5f);
    run(0.1);
    EXPECT_NEAR(contentAt().y, kCentre.y - 20, 0.5f);
    EXPECT_NEAR(popup->contentLayer()->getScaleX(), 1.02f, 1e-3);
    EXPECT_NEAR(popup->contentLayer()->getScaleY(), 0.98f, 1e-3);
    run(0.1);
    EXPECT_NEAR(contentAt().y, kCentre.y, 0.5f);
    EXPECT_NEAR(popup->contentLayer()->getScaleX(), 1, 1e-3);
    run(0.1);
    EXPECT_NEAR(contentAt().y, kCentre.y + 3, 0.5f);
    EXPECT_TRUE(popup->isAnimating());
    // The additional frame lets the step after the last move run, which clears the flag and starts
    // the buttons.
    run(0.1 + kFrame);
    EXPECT_FALSE(popup->isAnimating());
    EXPECT_EQ(contentAt(), kCentre);
    // The play button grows in at once, the close button 0.1 s after it.
    EXPECT_NE(popup->playButton()->getActionByTag(BaseButton::kAppearActionTag), nullptr);
    // Just short of the 0.1 s delay, so the play button is well on its way while the close button
    // has hardly begun.
    run(0.09);
    EXPECT_GT(popup->playButton()->getScale(), 0.3f);
    EXPECT_LT(popup->closeButton()->getScale(), 0.1f);
    run(1);
    EXPECT_FLOAT_EQ(popup->playButton()->getScale(), 1);
    EXPECT_FLOAT_EQ(popup->closeButton()->getScale(), 1);
}

TEST_F(LevelDetailPopupLayerTest, AnOutsideTapClosesItWithTheExitButNotDuringItsAnimations) {
    show(5, 2, 900, true);
    // At 0.2 s the panel is still dropping, as that takes 0.233 s. The tap must be dropped and not
    // remembered for later.
    run(0.2);
    tap(kOutside);  // during the enter animation
    run(kEnterSeconds);
    EXPECT_EQ(popup->getParent(), host);
    EXPECT_EQ(contentAt(), kCentre);

    tap(centreOf(popup->panel()));  // on the panel
    run(1);
    EXPECT_EQ(popup->getParent(), host);

    tap(kOutside);
    EXPECT_TRUE(popup->isAnimating());
    EXPECT_EQ(popup->getParent(), host);
    run(0.1);
    EXPECT_NEAR(contentAt().y, kCentre.y - 20, 0.5f);
    tap(kOutside);  // during the exit: it is not started over
    // With the 0.1 s above this completes the 0.3 s exit. Had the second tap started it over, the
    // popup would still be attached here.
    run(0.2 + kFrame);
    EXPECT_EQ(popup->getParent(), nullptr);
    EXPECT_FALSE(popup->isAnimating());
    EXPECT_NEAR(contentAt().y, kAbove.y, 0.5f);
}

TEST_F(LevelDetailPopupLayerTest, TheCloseButtonLeavesWithTheExitAnimation) {
    showSettled();
    tap(centreOf(popup->closeButton()));
    EXPECT_TRUE(popup->isAnimating());
    run(kExitSeconds - 0.05);
    EXPECT_EQ(popup->getParent(), host);
    run(0.05 + kFrame);
    EXPECT_EQ(popup->getParent(), nullptr);
}

TEST_F(LevelDetailPopupLayerTest, ShowingItAgainWhileAttachedElsewhereMovesItAndStartsOver) {
    showSettled();
    auto* other = fe::Layer::create();
    scene->addChild(other);
    popup->showInLayer(other);
    EXPECT_EQ(popup->getParent(), other);
    EXPECT_EQ(host->getChildrenCount(), 0u);
    EXPECT_TRUE(popup->isAnimating());
    EXPECT_EQ(contentAt(), kAbove);
    run(kEnterSeconds + kFrame);
    EXPECT_FALSE(popup->isAnimating());
    // Shown again while leaving, it comes back instead of leaving.
    tap(kOutside);
    run(0.1);
    popup->showInLayer(other);
    // Long enough for the interrupted exit to have finished too; if its last step were still
    // waiting, it would detach the popup.
    run(kEnterSeconds + 1);
    EXPECT_EQ(popup->getParent(), other);
    EXPECT_EQ(contentAt(), kCentre);
}

TEST_F(LevelDetailPopupLayerTest, PlayWithNoLivesOnALevelNotYetWonKeepsThePopupAndStartsNothing) {
    fe::RefPtr<LaunchLayer> map(LaunchLayer::create());
    popup->setLaunchLayer(map);
    GameData::getInstance()->setLifeCount(0);
    showSettled(9, 0, 0, false);
    tap(centreOf(popup->playButton()));
    // Well beyond the 0.57 s of the enter-game transition, so a start that should not happen would
    // show.
    run(2);
    EXPECT_EQ(popup->getParent(), host);
    EXPECT_FALSE(popup->isAnimating());
    EXPECT_FALSE(popup->mask()->isVisible());
    EXPECT_FALSE(gameEntered());
}

TEST_F(LevelDetailPopupLayerTest, PlayStartsTheLevelBehindTheOpeningBackground) {
    // A won level starts even without lives; one not yet won starts with a life left.
    struct Case {
        int lives;
        bool won;
    };
    for (const Case& c : {Case{0, true}, Case{1, false}, Case{5, true}}) {
        SCOPED_TRACE(testing::Message() << c.lives << " lives, won " << c.won);
        // Without this the game layer left by the case before would make gameEntered() true before
        // Play is tapped.
        GameScene::purgeSingleton();
        GameData::getInstance()->setLifeCount(c.lives);
        showSettled(6, 1, 300, c.won);
        const size_t playMusic = musicPlays("audio/game-bgm.mp3");
        tap(centreOf(popup->playButton()));
        EXPECT_TRUE(popup->isAnimating());
        EXPECT_TRUE(popup->mask()->isVisible());
        EXPECT_FALSE(popup->menu()->isEnabled());
        EXPECT_FLOAT_EQ(popup->stencil()->getScale(), 80);

        // The stencil grows from 80 to 228 in 8/30 s while the panel stands still; the game is
        // entered only after that.
        run(8.0 / 30);
        EXPECT_NEAR(popup->stencil()->getScale(), 228, 0.5f);
        EXPECT_NEAR(contentAt().y, kCentre.y, 0.5f);  // the panel waits for the opening
        tap(kOutside);                                // ignored while it goes
        EXPECT_FALSE(gameEntered());
        run(0.3 + kFrame);
        EXPECT_EQ(popup->getParent(), nullptr);
        EXPECT_FALSE(popup->isAnimating());
        // The mask and the menu have to be back in their first state, since the popup is kept and
        // shown again, as the next case does.
        EXPECT_FALSE(popup->mask()->isVisible());
        EXPECT_TRUE(popup->menu()->isEnabled());
        EXPECT_TRUE(gameEntered());
        EXPECT_EQ(musicPlays("audio/game-bgm.mp3"), playMusic + 1);
        EXPECT_EQ(GameData::getInstance()->getCurrentLevel(), 6);
    }
}

TEST_F(LevelDetailPopupLayerTest, SharingHandsTheScoreAndTheConfiguredLinkToTheHost) {
    std::vector<std::string> args{"fondelia", "--set", "share_link=https://fondelia.test/store"};
    auto& settings = fe::DeploymentSettings::getInstance();
    ASSERT_TRUE(settings.parseCommandLine(args));
    settings.load(std::string(FE_SOURCE_DIR) + "/Resources/" +
                  fe::DeploymentSettings::kShippedFile);
    showSettled(4, 3, 2750, true);
    // Called directly because the share button is hidden and cannot be tapped.
    popup->shareSelect();
    ASSERT_EQ(hostMessages.size(), 1u);
    EXPECT_EQ(hostMessages[0].name, "startShare");
    EXPECT_EQ(hostMessages[0].params["content"],
              "I got 2750 scores in Fondelia! Come play and beat my score! "
              "https://fondelia.test/store");
}

TEST_F(LevelDetailPopupLayerTest, WithoutAConfiguredLinkTheScoreIsSharedAlone) {
    // Settings are shared between tests, so a link set by another one has to be cleared. The
    // message then ends after the sentence, with no blank left where the link would stand.
    fe::DeploymentSettings::getInstance().reset();
    showSettled(4, 3, 80, true);
    popup->shareSelect();
    ASSERT_EQ(hostMessages.size(), 1u);
    EXPECT_EQ(hostMessages[0].params["content"],
              "I got 80 scores in Fondelia! Come play and beat my score!");
}

}  // namespace
}  // namespace popuptest
