// The map and its popups: a tap opens a level, a result shows and prepares the next level,
// Next plays the unlock with touch off and then opens the following level, Retry and the
// end of a short level list, all through taps on the real popups.
#include "LaunchLayerTestStage.h"
#include "LevelDetailPopupLayer.h"
#include "LevelWinPopupLayer.h"
#include "UserElementProvider.h"

using maptest::kH;
using maptest::kW;
using maptest::MapStage;

namespace {

class MapPopups : public MapStage {
protected:
    // The result of a game just played, as the play screen hands it over.
    static fe::RefPtr<LevelRecord> result(int level, bool won, int stars = 2) {
        fe::RefPtr<LevelRecord> r = dynamic_cast<LevelRecord*>(
            UserElementProvider::createUserElement(level, ElementTypeLevel));
        r->release();
        r->setIsChallenged(won);
        r->setStar(won ? stars : 0);
        r->setScore(won ? 900 : 100);
        return r;
    }
    bool shown(fe::Node* popup) const { return popup && popup->getParent() == map.get(); }
    LevelDetailPopupLayer* detail() const { return map->levelDetailPopup(); }
    LevelWinPopupLayer* win() const { return map->levelWinPopup(); }
    // The level the detail popup shows.
    int detailLevel() const { return detail()->levelRecord() ? detail()->levelRecord()->eid() : 0; }
    // Shows a result the way the scene does after a level and lets the popup rise.
    void finish(LevelRecord* r) {
        map->popupLevelRecord(r);
        run(3);
    }
};

}  // namespace

TEST_F(MapPopups, TappingAnOpenLevelShowsItsDetailPopupOverTheMap) {
    winLevels(2);
    openMap();
    ASSERT_FALSE(shown(detail()));
    tap(centreOf(map->findLevelSprite(3)));
    ASSERT_TRUE(shown(detail()));
    EXPECT_EQ(detailLevel(), 3);
    EXPECT_EQ(detail()->getPosition(), fe::Point(kW / 2, kH / 2));
    EXPECT_EQ(played("audio/popup-in.wav"), 1u);
    // The popup takes the touches now: a drag on the map moves nothing.
    run(2);
    const float offset = map->scrollOffset().y;
    const fe::Point at = drag(fe::Point(600, 300), fe::Point(0, -30), 3);
    release(at);
    EXPECT_FLOAT_EQ(map->scrollOffset().y, offset);
}

TEST_F(MapPopups, AFirstWinCentresTheNextLevelOpenAndHighlightedBehindTheResult) {
    winLevels(29);
    openMap();
    LevelSprite* next = map->findLevelSprite(31);
    ASSERT_TRUE(next->isLocked());
    ASSERT_EQ(map->currentLevel()->getTag(), 30);

    fe::RefPtr<LevelRecord> r = result(30, true);
    finish(r.get());
    ASSERT_TRUE(shown(win()));
    EXPECT_EQ(win()->levelRecord(), r.get());
    EXPECT_TRUE(map->isUnlockPending());
    EXPECT_FALSE(next->isLocked());
    EXPECT_EQ(map->currentLevel(), next);
    EXPECT_TRUE(next->isHighlighted());
    EXPECT_FALSE(map->findLevelSprite(30)->isHighlighted());
    EXPECT_NEAR(map->contentLayer()->convertToWorldSpace(next->getPosition()).y, kH / 2, 0.01);
    EXPECT_TRUE(win()->nextButton()->isVisible());

    // Next: the result leaves, then the plate swings with the map's touch off.
    tap(centreOf(win()->nextButton()));
    run(0.5);
    ASSERT_FALSE(shown(win()));
    EXPECT_FALSE(map->isUnlockPending());
    EXPECT_FALSE(map->isTouchEnabled());
    EXPECT_FALSE(map->currentLevel());
    EXPECT_FALSE(next->isHighlighted());
    EXPECT_FALSE(shown(detail()));
    tap(centreOf(next));  // nobody listens
    EXPECT_FALSE(map->selectedLevel());
    EXPECT_FALSE(shown(detail()));

    run(67 / 30.0);
    ASSERT_TRUE(shown(detail()));
    EXPECT_EQ(detailLevel(), 31);
    EXPECT_TRUE(map->isTouchEnabled());
    EXPECT_EQ(map->currentLevel(), next);
    EXPECT_TRUE(next->isHighlighted());
    EXPECT_FALSE(next->isLocked());
    EXPECT_EQ(played("audio/level_unlocked.wav"), 1u);
}

TEST_F(MapPopups, NextAfterAnAlreadyOpenSuccessorOpensItDirectlyAndRetryTheSameLevel) {
    winLevels(10);
    openMap();
    fe::RefPtr<LevelRecord> r = result(4, true);
    finish(r.get());
    EXPECT_FALSE(map->isUnlockPending());
    EXPECT_EQ(map->currentLevel()->getTag(), 11);  // the highlight stays where it was
    tap(centreOf(win()->nextButton()));
    run(1);
    ASSERT_TRUE(shown(detail()));
    EXPECT_EQ(detailLevel(), 5);
    EXPECT_EQ(played("audio/level_unlocked.wav"), 0u);

    detail()->removeFromLayer();
    run(1);
    fe::RefPtr<LevelRecord> lost = result(11, false);
    finish(lost.get());
    EXPECT_FALSE(map->isUnlockPending());
    EXPECT_TRUE(map->findLevelSprite(12)->isLocked());
    tap(centreOf(win()->retryButton()));
    run(1);
    ASSERT_TRUE(shown(detail()));
    EXPECT_EQ(detailLevel(), 11);
}

TEST_F(MapPopups, TheLastLevelOfAShortListOffersNoNext) {
    useShortLevelList();
    winLevels(4);
    openMap();
    fe::RefPtr<LevelRecord> r = result(5, true);
    finish(r.get());
    ASSERT_TRUE(shown(win()));
    EXPECT_FALSE(map->isUnlockPending());
    EXPECT_FALSE(win()->nextButton()->isVisible());
    EXPECT_FALSE(win()->nextButton()->isEnabled());
    map->next(r.get());  // even if asked, there is nothing to open
    run(1);
    EXPECT_FALSE(shown(detail()));

    // A win below it still offers Next on the same popup.
    win()->removeFromLayer();
    run(1);
    fe::RefPtr<LevelRecord> earlier = result(3, true);
    finish(earlier.get());
    EXPECT_TRUE(win()->nextButton()->isVisible());
}

TEST_F(MapPopups, TheLastPlayableLevelPreparesNoSuccessor) {
    winLevels(399);
    openMap();
    fe::RefPtr<LevelRecord> r = result(400, true);
    const float offset = map->scrollOffset().y;
    finish(r.get());
    EXPECT_FALSE(map->isUnlockPending());
    EXPECT_FALSE(win()->nextButton()->isVisible());
    EXPECT_FLOAT_EQ(map->scrollOffset().y, offset);
}

TEST_F(MapPopups, ABetterResultRefreshesTheButtonsStars) {
    winLevels(5, 1);
    openMap();
    LevelSprite* three = map->findLevelSprite(3);
    ASSERT_EQ(three->starCount(), 1);
    fe::RefPtr<LevelRecord> r = result(3, true, 3);
    map->reloadLevel(r.get());
    EXPECT_EQ(three->starCount(), 3);
    EXPECT_EQ(three->starBadge()->getSpriteFrame()->getName(), "launch-level-star3.png");
}
