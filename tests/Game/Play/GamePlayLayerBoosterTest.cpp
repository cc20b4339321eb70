// The play screen's side of the boosters and of the game-over offer: the toolbox comes
// with the fourth level, a booster runs its effect on the next frame and hands the board
// back when it is done, boosters alone can win a level, and from level 8 a full tray
// offers to play on with the laser instead of losing.
#include "BuyItemPopupLayer.h"
#include "FiniteTimeAction.h"
#include "GameOverPopupLayer.h"
#include "GamePlayLayerTestSupport.h"
#include "GameToolsLayer.h"
#include "ItemIconLayer.h"
#include "ItemModel.h"
#include "LevelNormalButton.h"
#include "ToolEffectLayer.h"

using playtest::PlayScreenTest;

namespace {

class PlayScreenBoosters : public PlayScreenTest {
protected:
    GameToolsLayer* toolbox() const { return play()->toolsLayer(); }
    // The booster of eid index + 1, tapped on the toolbox.
    void tapBooster(int index) { tap(centre(toolbox()->icon(index))); }
    ToolEffectLayer* effect() const {
        for (fe::Node* child : play()->getChildren())
            if (auto* e = dynamic_cast<ToolEffectLayer*>(child)) return e;
        return nullptr;
    }
    // Steps until the running effect has reported and the board is handed back.
    void waitForTheEffect() {
        for (int i = 0; i < 60 * 20 && effect(); ++i) step(1.0 / 60);
        ASSERT_EQ(effect(), nullptr) << "the effect never ended";
        step(2.0 / 60);
    }
    static int boosters(int eid) { return player()->getResourceInfo()->getResource(eid)->count(); }
    bool gameOverUp() const { return play()->gameOverPopup()->getParent() == play(); }
    // Fills the tray of a level from 8 on; the offer comes up and play goes on.
    void fillTheTray(int level) {
        std::vector<GemNode*> picks = enterADealThatCanFillTheTray(level);
        ASSERT_EQ(picks.size(), 7u);
        tapInTurn(picks, 1.0);
        step(1);
    }
};

TEST_F(PlayScreenBoosters, TheToolboxStandsBottomRightAndComesFromLevel4WithTheLevelsBoosters) {
    GameToolsLayer* tools = toolbox();
    const fe::Size size = play()->getContentSize();
    EXPECT_EQ(tools->getAnchorPoint(), fe::Point(1, 0));
    EXPECT_EQ(tools->getPosition(), fe::Point(size.width, 100));
    EXPECT_EQ(tools->getParent(), play());
    struct Case {
        int level;
        bool shown;
        bool laser;
    };
    for (Case c : {Case{3, false, false}, Case{4, true, false}, Case{8, true, true}}) {
        enter(c.level);
        EXPECT_FALSE(tools->isVisible()) << "level " << c.level << " during the drop-in";
        step(10);
        ASSERT_EQ(play()->state(), GamePlayLayerStatePlaying);
        EXPECT_EQ(tools->isVisible(), c.shown) << "level " << c.level;
        if (c.shown) {
            EXPECT_EQ(tools->icon(1)->isEnabled(), c.laser) << "level " << c.level;
        }
        play()->btnExitSelected();
    }
}

// The lucky wheel hands out boosters on the map, between two levels: the next level's
// toolbox shows what the inventory holds now.
TEST_F(PlayScreenBoosters, BoostersWonOnTheMapShowInTheToolboxOfTheNextLevel) {
    player()->getResourceInfo()->addResource(1, -boosters(1));
    enterAndWaitForPlay(4);
    ASSERT_TRUE(toolbox()->icon(0)->plusMark()->isVisible());
    play()->btnExitSelected();
    player()->getResourceInfo()->addResource(1, 3);  // as the wheel's prize does

    enterAndWaitForPlay(4);
    ItemIconLayer* cannon = toolbox()->icon(0);
    EXPECT_FALSE(cannon->plusMark()->isVisible());
    EXPECT_TRUE(cannon->countLabel()->isVisible());
    EXPECT_EQ(cannon->countLabel()->getString(), "3");
    EXPECT_EQ(cannon->countLabel()->getOpacity(), 255);
}

TEST_F(PlayScreenBoosters, ABoosterStartsItsEffectOnTheNextFrameAndThenHandsTheBoardBack) {
    enterAndWaitForPlay(4);
    const int cannons = boosters(1);
    tapBooster(0);
    EXPECT_FALSE(board()->isTouchEnabled());
    EXPECT_FALSE(toolbox()->isEnable());
    EXPECT_EQ(effect(), nullptr);
    EXPECT_EQ(boosters(1), cannons - 1);
    EXPECT_EQ(play()->itemInUse()->eid(), 1);
    step(1.0 / 60);
    ASSERT_NE(effect(), nullptr);
    EXPECT_EQ(effect()->getClassName(), "ArtileryEffectLayer");
    EXPECT_EQ(effect()->gameLayer(), play());
    // While the effect is up no touch reaches the board.
    const size_t before = board()->visibleNodes().size();
    tap(screenPointOf(board()->visibleNodes().at(0)));
    EXPECT_EQ(board()->visibleNodes().size(), before);
    waitForTheEffect();
    EXPECT_TRUE(board()->isTouchEnabled());
    EXPECT_TRUE(toolbox()->isEnable());
    EXPECT_EQ(play()->state(), GamePlayLayerStatePlaying);
    EXPECT_EQ(board()->getGemTree()->getGemCount(), 15);
}

TEST_F(PlayScreenBoosters, CannonsThatEmptyTheBoardWinWithoutAPickAndCostNoLife) {
    player()->getResourceInfo()->addResource(1, 10);
    enterAndWaitForPlay(4);
    // Eighteen gems, three a shot.
    for (int shot = 0; shot < 6 && play()->state() == GamePlayLayerStatePlaying; ++shot) {
        tapBooster(0);
        step(1.0 / 60);
        waitForTheEffect();
    }
    step(1);
    EXPECT_EQ(play()->state(), GamePlayLayerStateWon);
    EXPECT_FALSE(onStage(play()));
    // A first win is kept even with no points to beat the stored ones.
    EXPECT_TRUE(record(4)->isChallenged());
    EXPECT_EQ(record(4)->score(), 0);
    // No pick was made, so no life was taken and none is given back.
    EXPECT_EQ(lives(), 5);
}

TEST_F(PlayScreenBoosters, TheClearAfterABoosterContinuesTheComboHoweverLateItComes) {
    enterAndWaitForPlay(12);
    ASSERT_TRUE(toolbox()->icon(2)->isEnabled());
    std::vector<GemNode*> picks = playtest::BoardPlanner(board(), tray()).win();
    ASSERT_FALSE(picks.empty());
    // Picks up to the first triple: 10 points.
    size_t i = 0;
    while (tray()->getComboCount() == 0 && i < picks.size()) tapInTurn({picks[i++]}, 1.0);
    ASSERT_EQ(tray()->getComboCount(), 1);
    step(30);
    tapBooster(2);  // the shuffle
    step(1.0 / 60);
    waitForTheEffect();
    step(30);
    // The board's colours changed: plan again from what it shows now.
    const int before = panel()->currentScore();
    std::vector<GemNode*> rest = playtest::BoardPlanner(board(), tray()).win();
    ASSERT_FALSE(rest.empty());
    size_t j = 0;
    while (tray()->getComboCount() == 2 && j < rest.size()) tapInTurn({rest[j++]}, 1.0);
    step(3);
    EXPECT_EQ(tray()->getComboCount(), 3);
    EXPECT_EQ(panel()->currentScore(), before + 30);
}

TEST_F(PlayScreenBoosters, AFullTrayOnLevel8OpensTheOfferAndPlayGoesOn) {
    fillTheTray(8);
    EXPECT_TRUE(gameOverUp());
    EXPECT_EQ(play()->state(), GamePlayLayerStatePlaying);
    std::vector<std::string> sounds = effectsPlayed();
    EXPECT_EQ(std::count(sounds.begin(), sounds.end(), "audio/popup-in.wav"), 1);
    EXPECT_EQ(std::count(sounds.begin(), sounds.end(), "audio/losesound.mp3"), 0);
    EXPECT_EQ(play()->gameOverPopup()->getPosition(),
              fe::Point(play()->getContentSize().width / 2, play()->getContentSize().height / 2));
    // A second report of the full tray leaves the offer where it stands.
    step(0.1);
    const fe::Point entering = play()->gameOverPopup()->contentLayer()->getPosition();
    const size_t shown = play()->getChildren().size();
    play()->checkGameLose();
    EXPECT_EQ(play()->getChildren().size(), shown);
    EXPECT_EQ(play()->gameOverPopup()->contentLayer()->getPosition(), entering);
    EXPECT_EQ(play()->state(), GamePlayLayerStatePlaying);
    // Nothing outside the panel closes it, and no touch reaches the board or toolbox.
    tap(fe::Point(20, 20));
    tap(centre(toolbox()->icon(0)));
    step(1);
    EXPECT_TRUE(gameOverUp());
    EXPECT_EQ(play()->itemInUse(), nullptr);
}

TEST_F(PlayScreenBoosters, GivingUpOnTheOfferLosesTheLevel) {
    fillTheTray(8);
    ASSERT_TRUE(gameOverUp());
    step(1);  // the buttons have popped in
    forgetWhatHappened();
    tap(centre(play()->gameOverPopup()->giveUpButton()));
    step(1);
    EXPECT_EQ(play()->state(), GamePlayLayerStateLost);
    EXPECT_EQ(effectsPlayed().back(), "audio/losesound.mp3");
    EXPECT_FALSE(onStage(play()));
}

TEST_F(PlayScreenBoosters, PlayingOnFiresALaserAtTheTrayAndHandsTheBoardBack) {
    fillTheTray(8);
    ASSERT_TRUE(gameOverUp());
    step(1);
    const int lasers = boosters(2);
    ASSERT_GT(lasers, 0);
    forgetWhatHappened();
    tap(centre(play()->gameOverPopup()->playOnButton()));
    step(1);
    EXPECT_FALSE(gameOverUp());
    EXPECT_EQ(boosters(2), lasers - 1);
    std::vector<std::string> uses;
    for (auto& call : analytics("game"))
        if (call["call"] == "onItemUse") uses.push_back(call["args"]["item"]);
    auto laser = fe::test::createModel<ItemModel>(2, ElementTypeItem);
    EXPECT_EQ(uses, (std::vector<std::string>{laser->name(), "playon"}));
    waitForTheEffect();
    EXPECT_EQ(play()->state(), GamePlayLayerStatePlaying);
    EXPECT_LT(tray()->gems().size(), 7u);
    EXPECT_TRUE(board()->isTouchEnabled());
}

// The booster is tapped while the gem that fills the tray is still in the air, so the tray
// fills up while the effect runs; the level is decided once the effect is over.
TEST_F(PlayScreenBoosters, ACannonTappedAsTheTrayFillsLetsItsEffectEndBeforeTheTrayIsJudged) {
    struct Case {
        int level;
        bool offer;  // from level 8 the offer comes; below, the level is lost
    };
    for (Case c : {Case{7, false}, Case{8, true}}) {
        std::vector<GemNode*> picks = enterADealThatCanFillTheTray(c.level);
        ASSERT_EQ(picks.size(), 7u);
        tapInTurn({picks.begin(), picks.end() - 1}, 1.0);
        tap(screenPointOf(picks.back()));
        tapBooster(0);  // the same frame
        ASSERT_NE(play()->itemInUse(), nullptr) << "level " << c.level;
        bool filledDuringTheEffect = false, decidedDuringTheEffect = false;
        for (int i = 0; i < 60 * 20 && !toolbox()->isEnable(); ++i) {
            step(1.0 / 60);
            if (!effect()) continue;
            filledDuringTheEffect |= tray()->settledGems().size() == 7;
            decidedDuringTheEffect |= play()->state() != GamePlayLayerStatePlaying || gameOverUp();
        }
        ASSERT_TRUE(filledDuringTheEffect) << "level " << c.level;
        EXPECT_FALSE(decidedDuringTheEffect) << "level " << c.level;
        step(1);
        EXPECT_EQ(gameOverUp(), c.offer) << "level " << c.level;
        EXPECT_EQ(play()->state(), c.offer ? GamePlayLayerStatePlaying : GamePlayLayerStateLost)
            << "level " << c.level;
        EXPECT_FALSE(board()->isTouchEnabled()) << "level " << c.level;
        if (c.offer) play()->btnExitSelected();
    }
}

// The laser is fired just before the gem that fills the tray lands: the tray fills, and
// the laser then frees it; no offer to play on may come for a tray that has room.
TEST_F(PlayScreenBoosters, ALaserFiredAsTheTrayFillsFreesItWithoutAnOffer) {
    std::vector<GemNode*> picks = enterADealThatCanFillTheTray(8);
    ASSERT_EQ(picks.size(), 7u);
    tapInTurn({picks.begin(), picks.end() - 1}, 1.0);
    GemNode* last = picks.back();
    tap(screenPointOf(last));
    auto* flight = dynamic_cast<fe::FiniteTimeAction*>(last->getActionByTag(101));
    ASSERT_NE(flight, nullptr);
    // A little before it lands, well before the laser takes its colour off the tray.
    step(std::max(0.0, static_cast<double>(flight->getDuration()) - 0.15));
    const int lasers = boosters(2);
    tapBooster(1);
    ASSERT_EQ(boosters(2), lasers - 1);
    bool filledDuringTheEffect = false, offered = false;
    for (int i = 0; i < 60 * 20 && !toolbox()->isEnable(); ++i) {
        step(1.0 / 60);
        if (effect()) filledDuringTheEffect |= tray()->settledGems().size() == 7;
        offered |= gameOverUp();
    }
    ASSERT_TRUE(filledDuringTheEffect);
    EXPECT_FALSE(offered);
    step(1);
    EXPECT_FALSE(gameOverUp());
    EXPECT_EQ(play()->state(), GamePlayLayerStatePlaying);
    EXPECT_LT(tray()->gems().size(), 7u);
    EXPECT_TRUE(board()->isTouchEnabled());
    EXPECT_EQ(boosters(2), lasers - 1);
}

TEST_F(PlayScreenBoosters, PlayingOnWithoutALaserOffersThePackAboveTheGameOverPopup) {
    player()->getResourceInfo()->addResource(2, -boosters(2));
    fillTheTray(8);
    step(1);
    tap(centre(play()->gameOverPopup()->playOnButton()));
    step(1);
    BuyItemPopupLayer* offer = nullptr;
    for (fe::Node* child : play()->getChildren())
        if (auto* o = dynamic_cast<BuyItemPopupLayer*>(child)) offer = o;
    ASSERT_NE(offer, nullptr);
    EXPECT_EQ(offer->getLocalZOrder(), 10);
    EXPECT_EQ(offer->item()->eid(), 2);
    EXPECT_EQ(offer->gameLayer(), play());
    EXPECT_TRUE(gameOverUp());
    tap(centre(offer->mainButton()));
    step(1);
    EXPECT_EQ(boosters(2), 6);
    tap(centre(play()->gameOverPopup()->playOnButton()));
    step(1);
    EXPECT_FALSE(gameOverUp());
    EXPECT_EQ(boosters(2), 5);
}

}  // namespace
