// The board's rules run headless in virtual time: layout, what a touch picks, what a pick
// uncovers, when the board is ready, what the first pick costs, the booster services.
#include "BoardTestSupport.h"
#include "CapturedLog.h"
#include "LevelRecord.h"
#include "ParticleSystemQuad.h"
#include "Player.h"

#include <climits>
#include <map>

using gemtest::BoardTest;

using GemsBoard = BoardTest;

// The scale is the smallest of a width limit, a height limit and 1.0. Level 6 is bound by its
// height: 1280 - 400 - 5 = 875, over 14 is 62.5 a row, over 72 is about 0.868. Level 5 has room to
// spare, so 1.0 caps it.
TEST_F(GemsBoard, BoardScaleFitsTheMapIntoTheVisibleArea) {
    struct Case {
        int level;
        float scale;
    };
    // Set before a level is played, because the expected scales are worked out for exactly 720 by
    // 1280.
    fe::Director::getInstance().setFrameSize(720, 1280);
    fe::Director::getInstance().setDesignResolutionSize(720, 1280);
    // 7 wide on 720: sw = (630 / 7) / 80 = 1.125, so the height or 1.0 decides.
    for (Case c : {Case{5, 1.0f}, Case{6, ((1280.0f - 400 - 5) / 14) / 72}}) {
        board->clear();
        play(c.level);
        EXPECT_FLOAT_EQ(board->boardScale(), c.scale) << "level " << c.level;
        const float s = board->boardScale();
        const fe::Size size = board->getContentSize();
        // At scale 1.0 this is 560 + 90 = 650. Only the cells shrink with the scale; the 90 of
        // margin stays as it is.
        EXPECT_FLOAT_EQ(size.width, 7 * 80 * s + 90);
        GemNode* gem = gemAt(0, 0, 0);
        EXPECT_FLOAT_EQ(gem->originScale(), s);
        // The place is the middle of the cell, so at scale 1.0 the first gem stands at (40 + 42,
        // 36 + 52) = (82, 88). The offsets 42 and 52 are not scaled.
        EXPECT_EQ(gem->originPosition(), fe::Point(0.5f * 80 * s + 42, 0.5f * 72 * s + 52));
    }
}

TEST_F(GemsBoard, AMapOfTooManyFloorsOrStrayFloorsStillMakesAPlayableBoard) {
    // Level 8: 2 × 2 cells but 200 floors, which leave no height for the rows; gems on
    // floors 0 and 1, one below floor 0 and one too high to draw in order.
    CapturedLog log;
    // The log has to be capturing before the level is built, since the messages checked below are
    // written during the build.
    play(8);
    EXPECT_FLOAT_EQ(board->boardScale(), 1.0f);
    EXPECT_TRUE(
        log.contains("GemsLayer: map 7 of level 8 does not fit the screen (2 x 2, 200 floors)"));
    EXPECT_TRUE(
        log.contains("GemsLayer: gem {floor:-1, x:0, y:0} of map 7 is not on floors 0 to "
                     "32766, left out"));
    // A gem draws at (floor + 1) * 65536, give or take its column and row. Floor 32766 gives
    // 2147418112, which still fits an int; one floor more gives 2 to the power 31, which does not.
    EXPECT_TRUE(
        log.contains("GemsLayer: gem {floor:40000, x:0, y:0} of map 7 is not on floors 0 "
                     "to 32766, left out"));
    EXPECT_EQ(board->getGemTree()->getGemCount(), 2);
    // The floor count comes from the gems that were kept, not from the 200 floors the map asks
    // for, so loops over the floors stay short.
    EXPECT_EQ(board->getGemTree()->getFloorCount(), 2);
    EXPECT_EQ(gemAt(0, 0, 0)->getGemColor(), 1);
    EXPECT_EQ(gemAt(1, 0, 0)->getGemColor(), 1);
}

TEST_F(GemsBoard, GemsStandByFloorAndDrawHigherFloorsAndLowerRowsOnTop) {
    // Arguments are floor, column, row and scale. Column 3 gives 140 + 42 + 40 = 222 and row 1
    // gives 54 + 52 + 45 = 151; the last term of each is the shift for standing on floor 2.
    EXPECT_EQ(GemBoardPosition(2, 3, 1, 0.5f), fe::Point(3.5f * 40 + 42 + 40, 1.5f * 36 + 52 + 45));
    playReady(2);
    GemNode* top = gemAt(1, 0, 0);
    // The order is (floor + 1) * 65536 + column - 256 * row. A floor outweighs the rows of an
    // ordinary map and a row outweighs its columns, so the three checks here each isolate one
    // term.
    EXPECT_EQ(ZOrder(top), 2 * 65536);
    EXPECT_EQ(ZOrder(gemAt(0, 1, 0)), 65536 + 1);
    EXPECT_EQ(ZOrder(gemAt(0, 0, 1)), 65536 - 256);
    EXPECT_EQ(top->getLocalZOrder(), ZOrder(top));
    // Far-off places keep below the pressed gem instead of wrapping round.
    for (int x : {INT_MAX, INT_MIN}) {
        auto* far = new Gem(0, x, x < 0 ? INT_MAX : INT_MIN);
        fe::RefPtr<GemNode> node = GemNode::create(far);
        far->release();
        // The results are held within the int range. The upper end stops at INT_MAX - 1 because
        // INT_MAX itself is what a pressed gem gets, and nothing may draw over that one.
        EXPECT_EQ(ZOrder(node), x < 0 ? INT_MIN : INT_MAX - 1) << x;
    }
}

namespace {

// Writes each gem as "floor:column,row" in list order, so one comparison checks both which gems
// are listed and how they are sorted. Two gems of one place give the same text twice.
std::vector<std::string> places(const fe::RefVector<GemNode>& gems) {
    std::vector<std::string> out;
    for (GemNode* gem : gems)
        out.push_back(std::to_string(gem->getGemFloor()) + ":" + std::to_string(gem->getGemX()) +
                      "," + std::to_string(gem->getGemY()));
    return out;
}

}  // namespace

TEST_F(GemsBoard, OnlyUncoveredGemsAreVisibleAndCoveredOnesAreDark) {
    playReady(7);
    EXPECT_EQ(places(board->visibleNodes()), (std::vector<std::string>{"2:0,0"}));
    EXPECT_EQ(gemAt(1, 0, 0)->getColor(), (fe::Color3B{122, 122, 122}));
    EXPECT_TRUE(board->hasRemainGems());
    // The top lies on two gems of floor 1; each goes in before the first visible gem of
    // its floor or higher, so the later one (quadrant 3 after quadrant 2) leads.
    board->removeNode(gemAt(2, 0, 0));
    EXPECT_EQ(places(board->visibleNodes()), (std::vector<std::string>{"1:0,0", "1:1,0"}));
    // Taking the top uncovers just the floor below it. This gem still lies under floor 1, so it
    // must keep its dark tint.
    EXPECT_EQ(gemAt(0, 1, 0)->getColor(), (fe::Color3B{122, 122, 122}));
}

// A hand-made map may put two gems on one place; the top gem lies on both, though it
// names only one of them as the gem under that corner. Taking it uncovers both, or the
// other could never be picked and the level never won.
TEST_F(GemsBoard, TakingAGemUncoversBothGemsOfAPlaceUnderIt) {
    playReady(10);
    EXPECT_EQ(places(board->visibleNodes()), (std::vector<std::string>{"1:0,0"}));
    board->removeNode(gemAt(1, 0, 0));
    ASSERT_EQ(board->visibleNodes().size(), 2u);
    // The size alone would also be 2 if one gem had been listed twice and the other forgotten;
    // this rules that out.
    EXPECT_NE(board->visibleNodes().at(0), board->visibleNodes().at(1));
    for (GemNode* gem : board->visibleNodes()) EXPECT_EQ(gem->getGemFloor(), 0);
    while (!board->visibleNodes().empty()) board->removeNode(board->visibleNodes().at(0));
    // The loop above ends only because removeNode also takes the gem off the visible list. An
    // empty tree afterwards shows that no gem was left out of reach.
    EXPECT_EQ(board->getGemTree()->getGemCount(), 0);
    EXPECT_FALSE(board->hasRemainGems());
}

// Two gems on one place over a gem: the gem below stays covered until both are taken,
// and shows once, whichever goes first.
TEST_F(GemsBoard, AGemUnderTwoGemsOfOnePlaceShowsOnlyWhenBothAreTaken) {
    // Runs the same board twice, taking the first listed twin in one round and the second in the
    // other, since the result must not depend on which one the board finds first. Each round takes
    // all three gems.
    for (int first : {0, 1}) {
        SCOPED_TRACE(first);
        playReady(11);
        ASSERT_EQ(places(board->visibleNodes()), (std::vector<std::string>{"1:0,0", "1:0,0"}));
        board->removeNode(board->visibleNodes().at(static_cast<size_t>(first)));
        // One twin is left, and it alone is enough to keep the gem on floor 0 off the list.
        EXPECT_EQ(places(board->visibleNodes()), (std::vector<std::string>{"1:0,0"}));
        board->removeNode(board->visibleNodes().at(0));
        // A single entry, although the gem was covered twice: uncovering must add it once, when
        // the last cover goes, and not once for each cover.
        EXPECT_EQ(places(board->visibleNodes()), (std::vector<std::string>{"0:1,0"}));
        board->removeNode(board->visibleNodes().at(0));
        EXPECT_TRUE(board->visibleNodes().empty());
        EXPECT_EQ(board->getGemTree()->getGemCount(), 0);
    }
}

TEST_F(GemsBoard, VisibleListInsertsBeforeTheFirstGemOfItsFloorOrHigher) {
    playReady(7);
    // Empties only the list; the gems stay in the tree, where gemAt finds them. The order checked
    // below then comes from these four calls and nothing else.
    board->removeAllVisibleNode();
    GemNode* low = gemAt(0, 2, 0);
    GemNode* mid = gemAt(1, 1, 0);
    GemNode* top = gemAt(2, 0, 0);
    board->addVisibleNode(mid);
    board->addVisibleNode(top);  // nothing at floor 2 or above: to the front
    board->addVisibleNode(low);  // before the first of floor 0 or higher: the front
    GemNode* other = gemAt(1, 0, 0);
    board->addVisibleNode(other);  // before the first of floor 1 or higher: the top
    std::vector<GemNode*> order(board->visibleNodes().begin(), board->visibleNodes().end());
    // Step by step the list is mid; top, mid; low, top, mid; and then other goes in front of top,
    // because low on floor 0 is below floor 1 and is passed over.
    EXPECT_EQ(order, (std::vector<GemNode*>{low, other, top, mid}));

    CapturedLog log;
    board->addVisibleNode(nullptr);
    board->removeVisibleNode(nullptr);
    // A null gem is reported and otherwise ignored. Comparing the whole log also shows that
    // neither call caused a second message.
    EXPECT_EQ(log.lines(), (std::vector<std::string>{
                               "addVisibleNode : GemsLayer add null to visible node",
                               "removeVisibleNode : GemsLayer remove null from visible node"}));
    EXPECT_EQ(board->visibleNodes().size(), 4u);
}

TEST_F(GemsBoard, PickingTheTopGemHandsItOverAndUncoversWhatItCovered) {
    playReady(2);
    GemNode* top = gemAt(1, 0, 0);
    // Read before the tap, because pressing and picking may move or scale the gem, and the board
    // still has to hand it over at this very place.
    const fe::Point boardPlace = top->originPosition();
    tap(centre(top));
    ASSERT_EQ(owner.collected.size(), 1u);
    EXPECT_EQ(owner.collected[0].get(), top);
    // The gem arrives without a parent, as the new owner must be able to add it to a node of its
    // own; a node can have only one parent.
    EXPECT_EQ(top->getParent(), nullptr);
    EXPECT_EQ(top->getPosition(), boardPlace);
    EXPECT_EQ(top->getColor(), (fe::Color3B{255, 255, 255}));
    EXPECT_EQ(board->getGemTree()->getGemCount(), 4);
    // The level has five gems, one lying on four. With the top gone all four are uncovered at the
    // same moment.
    EXPECT_EQ(board->visibleNodes().size(), 4u);
    EXPECT_EQ(sounds("audio/gem-touch.mp3"), 1u);
    // The uncovered gem brightens over 0.1 s and can be picked at once.
    GemNode* under = gemAt(0, 1, 1);
    EXPECT_TRUE(board->visibleNodes().contains(under));
    // Checked before any time has passed, so the gem is still dark. Whether it can be picked
    // depends on the visible list, not on how bright it looks.
    EXPECT_EQ(FindNodeContainPoint(centre(under), board->visibleNodes()), under);
    // A little longer than the 0.1 s fade, so that the colour has reached full white.
    run(0.12);
    EXPECT_EQ(under->getColor(), (fe::Color3B{255, 255, 255}));
    tap(centre(under));
    ASSERT_EQ(owner.collected.size(), 2u);
    EXPECT_EQ(owner.collected[1].get(), under);
}

// A second removal must stop at the tree's refusal. Were the board to carry on, it would pull the
// gem out of its new parent or uncover the gems below once more.
TEST_F(GemsBoard, AGemAlreadyTakenIsNotTakenAgain) {
    playReady(2);
    GemNode* top = gemAt(1, 0, 0);
    tap(centre(top));
    // The owner has put it on the scale.
    fe::Node* tray = fe::Node::create();
    scene->addChild(tray);
    tray->addChild(top);
    const auto visible = places(board->visibleNodes());
    CapturedLog log;
    board->removeNode(top);
    EXPECT_EQ(places(board->visibleNodes()), visible);
    // The gem stays on the tray, so the refused call did not detach it.
    EXPECT_EQ(top->getParent(), tray);
    EXPECT_EQ(log.lines(),
              std::vector<std::string>{"Assert failed: GemTree remove an unavailable node"});
}

TEST_F(GemsBoard, AGemTakenBeforeItDroppedInTakesNoBoardAnimationAlong) {
    // play without the drop-in: the gems exist in the tree but have not fallen yet, which is the
    // state a booster can meet at the very start.
    play(2);
    GemNode* top = gemAt(1, 0, 0);
    // Gives the booster a colour to look for; the checks below make sure that it found this gem
    // and no other.
    top->setGemColor(5);
    fe::RefVector<GemNode> taken = board->getSpecialGemsAndClear(1, 5, true);
    ASSERT_EQ(taken.size(), 1u);
    EXPECT_EQ(taken.at(0), top);
    // An action left on the node would go on once it hangs under another parent and pull the gem
    // back towards its place on the board.
    EXPECT_EQ(top->getNumberOfRunningActions(), 0u);
    // On the scale it does not sparkle (a sparkling gem would, some 15 times in 300 s).
    scene->addChild(top);
    bool sparkled = false;
    // Up to 18000 frames of 1/60 s, or 300 s of virtual time. The loop stops at the first particle
    // system it sees, so only the passing case runs to the end.
    for (int frame = 0; frame < 300 * 60 && !sparkled; ++frame) {
        run(1.0 / 60);
        for (fe::Node* child : scene->getChildren())
            sparkled |= dynamic_cast<fe::ParticleSystemQuad*>(child) != nullptr;
    }
    EXPECT_FALSE(sparkled);
}

TEST_F(GemsBoard, TheHigherFloorWinsWhereGemsOverlap) {
    playReady(2);
    GemNode* top = gemAt(1, 0, 0);
    GemNode* under = gemAt(0, 1, 1);
    const fe::Rect a = top->getBoundingBox(), b = under->getBoundingBox();
    // Without this the point computed next could lie outside both boxes, and the checks would say
    // nothing about overlap.
    ASSERT_TRUE(a.intersectsRect(b));
    // The middle of the shared rectangle: on each axis halfway between the larger minimum and the
    // smaller maximum. Boxes from 0 to 80 and 40 to 120 share 40 to 80, so the point is at 60.
    const fe::Point overlap(
        (std::max(a.getMinX(), b.getMinX()) + std::min(a.getMaxX(), b.getMaxX())) / 2,
        (std::max(a.getMinY(), b.getMinY()) + std::min(a.getMaxY(), b.getMaxY())) / 2);
    // The list order does not matter; a stranger in the list is passed over.
    fe::RefPtr<fe::Node> stranger = fe::Node::create();
    CapturedLog log;
    EXPECT_EQ(FindNodeContainPoint(overlap, {under, top}), top);
    // The plain node is skipped with a log message and the search goes on behind it, so a gem
    // later in the list is still compared.
    EXPECT_EQ(FindNodeContainPoint(overlap, {top, stranger.get(), under}), top);
    EXPECT_TRUE(log.contains("Find Node Contain Point error! Unknow object!"));
    // Among gems of one floor the first in the list wins.
    GemNode* left = gemAt(0, 0, 0);
    GemNode* right = gemAt(0, 1, 0);
    // Halfway between the facing edges of two neighbours. Their boxes overlap, so the point is in
    // both; otherwise swapping the list could not change the answer as it does below.
    const fe::Point between(
        (left->getBoundingBox().getMaxX() + right->getBoundingBox().getMinX()) / 2, centre(left).y);
    EXPECT_EQ(FindNodeContainPoint(between, {right, left}), right);
    EXPECT_EQ(FindNodeContainPoint(between, {left, right}), left);
}

TEST_F(GemsBoard, TheFingerMaySlideUpTo28PointsBelowTheGem) {
    playReady(1);
    GemNode* gem = gemAt(0, 0, 0);
    struct Case {
        fe::Point offset;  // from the gem's bottom middle, once highlighted
        bool picked;
    };
    // Offsets go upwards, so -27 is 27 points below the gem and still counts, -30 is past the
    // limit, and 1 is inside the gem, where a release picks as usual.
    for (Case c : {Case{{0, -27}, true}, Case{{0, -30}, false}, Case{{0, 1}, true}}) {
        // Every round needs its own gem, since a picked one is gone. gem has to be fetched again
        // afterwards, because clear drops the old tree.
        board->clear();
        owner.collected.clear();
        playReady(1);
        gem = gemAt(0, 0, 0);
        touches().handleTouchBegan(1, centre(gem));
        EXPECT_EQ(board->highlightNode(), gem);
        // The slide is measured from the grown gem, so the box may be read only after the growth
        // is over. Read earlier, its bottom edge would be higher and the offsets would mean
        // something else.
        run(0.2);  // grown to 1.4 times
        const fe::Rect box = gem->getBoundingBox();
        const fe::Point p = fe::Point(box.getMidX(), box.getMinY()) + c.offset;
        touches().handleTouchMoved(1, p);
        touches().handleTouchEnded(1, p);
        EXPECT_EQ(owner.collected.size(), c.picked ? 1u : 0u) << c.offset.y;
    }
    // Above the top edge or sideways off it, the highlight goes and nothing is picked.
    for (fe::Point off : {fe::Point(0, 1), fe::Point(1, 0)}) {
        board->clear();
        owner.collected.clear();
        playReady(1);
        gem = gemAt(0, 0, 0);
        touches().handleTouchBegan(1, centre(gem));
        // Read with no time run since the press, so the box is the same one the move is tested
        // against. Only the lower edge has slack: a single point past the top or the right edge is
        // enough to lose the gem.
        const fe::Rect box = gem->getBoundingBox();
        const fe::Point p = off.y > 0 ? fe::Point(box.getMidX(), box.getMaxY() + 1)
                                      : fe::Point(box.getMaxX() + 1, box.getMidY());
        touches().handleTouchMoved(1, p);
        EXPECT_EQ(board->highlightNode(), nullptr);
        EXPECT_EQ(gem->getLocalZOrder(), ZOrder(gem));
        // The finger is lifted back on the gem on purpose. A highlight that was lost does not
        // return within the same touch, so nothing is picked.
        touches().handleTouchEnded(1, centre(gem));
        EXPECT_TRUE(owner.collected.empty());
    }
}

TEST_F(GemsBoard, PressingRaisesAndGrowsTheGemAndLettingGoBringsItBack) {
    playReady(2);
    GemNode* gem = gemAt(1, 0, 0);
    const float s = gem->originScale();
    touches().handleTouchBegan(1, centre(gem));
    // The largest order there is, so the growing gem covers its neighbours and every higher floor
    // while it is pressed.
    EXPECT_EQ(gem->getLocalZOrder(), INT_MAX);
    run(0.2);
    EXPECT_FLOAT_EQ(gem->getScale(), s * 1.4f);
    touches().handleTouchCancelled(1, centre(gem));
    // The drawing order falls back at once, while the size needs time to shrink; hence the wait
    // before the scale is checked.
    EXPECT_EQ(gem->getLocalZOrder(), ZOrder(gem));
    run(0.2);
    EXPECT_FLOAT_EQ(gem->getScale(), s);
    EXPECT_TRUE(owner.collected.empty());
}

// The press comes while the gem is still brightening, with no time run after the tap. Neither the
// press nor its end may stop that fade halfway, or the gem would look covered for good although it
// can be picked.
TEST_F(GemsBoard, AGemPressedAsItIsUncoveredDoesNotStayDark) {
    playReady(2);
    tap(centre(gemAt(1, 0, 0)));
    GemNode* under = gemAt(0, 1, 1);
    touches().handleTouchBegan(1, centre(under));
    touches().handleTouchCancelled(1, centre(under));
    run(0.2);
    EXPECT_EQ(under->getColor(), (fe::Color3B{255, 255, 255}));
}

TEST_F(GemsBoard, ATouchOffEveryUncoveredGemIsNotClaimed) {
    playReady(2);
    // The top gem does not reach this corner, so the touch lands on a covered gem alone. Covered
    // gems are not on the visible list, and the touch finds nothing.
    touches().handleTouchBegan(1, centre(gemAt(0, 0, 0)) - fe::Point(40, 30));  // covered corner
    EXPECT_EQ(board->highlightNode(), nullptr);
    // Lifting the finger on a gem is not enough; a pick needs a touch that began on one.
    touches().handleTouchEnded(1, centre(gemAt(0, 0, 0)));
    EXPECT_TRUE(owner.collected.empty());
    EXPECT_EQ(sounds("audio/gem-touch.mp3"), 0u);
}

TEST_F(GemsBoard, OneGemDropsInOneTickLandsAndTheBoardIsReady) {
    play(1);
    board->runStartAnimation();
    run(0.1);
    // The gem has been added to the board by now but is still on its way down, so having every gem
    // on the board does not yet make it ready.
    EXPECT_EQ(board->getChildrenCount(), 1u);
    EXPECT_EQ(owner.readyCount, 0);
    run(2.0);
    EXPECT_EQ(owner.readyCount, 1);
    EXPECT_EQ(sounds("audio/gem-drop.mp3"), 1u);
    EXPECT_FALSE(board->isStartAnimationRunning());
    GemNode* gem = gemAt(0, 0, 0);
    // Exact equality: landing has to end on the stored place, scale and a skew of 0, or small
    // errors would stay visible for the whole level.
    EXPECT_EQ(gem->getPosition(), gem->originPosition());
    EXPECT_FLOAT_EQ(gem->getScale(), gem->originScale());
    EXPECT_FLOAT_EQ(gem->getSkewX(), 0);
}

TEST_F(GemsBoard, EveryGemDropsFloorByFloorAndTheBoardIsReadyOnce) {
    // Level 4 has no gem on floor 1 under its floor-2 gem.
    for (int level : {2, 4, 7}) {
        board->clear();
        owner.readyCount = 0;
        play(level);
        const int gems = board->getGemTree()->getGemCount();
        board->runStartAnimation();
        // Gems are added one after another, with 0.09 s allowed for each. Level 2 has five, so all
        // must be on the board after 0.5 s; level 7 has nine and gets 0.86 s.
        run(0.09 * gems + 0.05);
        EXPECT_EQ(static_cast<int>(board->getChildrenCount()), gems) << "level " << level;
        run(3.0);
        // Exactly one report. None would mean that an empty floor halted the drop, and two would
        // start play twice.
        EXPECT_EQ(owner.readyCount, 1) << "level " << level;
        for (int f = 0; f < board->getGemTree()->getFloorCount(); ++f)
            for (GemNode* gem : board->getGemTree()->getGemsArray(f)) {
                EXPECT_EQ(gem->getPosition(), gem->originPosition());
                // A depth above 0 means the gem is still covered, and it has to land dark; a free
                // one lands in full colour.
                EXPECT_EQ(gem->getColor().r, gem->getGemDepth() > 0 ? 122 : 255);
            }
    }
}

TEST_F(GemsBoard, TheBoardIsReadyOnlyOnceEveryGemHasLanded) {
    // Level 9: one column of gems two rows apart; one dropped early from low down falls
    // longer than the last one, dropped high up.
    for (uint64_t seed : {1u, 2u, 3u}) {
        // The order in which the gems drop is random, so three fixed seeds try three orders and
        // still give the same result on each run.
        fe::seedRandom(seed);
        board->clear();
        owner.readyCount = 0;
        play(9);
        board->runStartAnimation();
        const auto& gems = board->getGemTree()->getGemsArray(0);
        bool landed = false;
        for (int frame = 0; frame < 180 && owner.readyCount == 0; ++frame) {
            run(1.0 / 60);
            landed = true;
            // Worked out anew each frame, before the loop looks at readyCount again. The value
            // left at the end therefore belongs to the very frame in which the board reported
            // ready.
            for (GemNode* gem : gems) landed &= gem->getNumberOfRunningActions() == 0;
        }
        EXPECT_EQ(owner.readyCount, 1) << "seed " << seed;
        EXPECT_TRUE(landed) << "seed " << seed;
        // The sounds add up over the rounds, and the seeds 1, 2 and 3 double as round numbers:
        // five landings each give 5, 10 and 15.
        EXPECT_EQ(sounds("audio/gem-drop.mp3"), 5u * seed);
    }
}

// The touch finishes the whole drop within the call: missing gems are added, falling ones are put
// in place and the owner is told, all before another frame runs. The same touch must not pick as
// well, as the player aimed at a moving board.
TEST_F(GemsBoard, ATouchDuringTheDropInSkipsItAndIsNotAPick) {
    play(7);
    board->runStartAnimation();
    run(0.3);
    // Some gems have landed by now and others have not. The count is kept so that landings after
    // the skip would show.
    const size_t landed = sounds("audio/gem-drop.mp3");
    GemNode* top = gemAt(2, 0, 0);
    touches().handleTouchBegan(1, centre(top));
    touches().handleTouchEnded(1, centre(top));
    EXPECT_EQ(owner.readyCount, 1);
    EXPECT_TRUE(owner.collected.empty());
    EXPECT_EQ(board->getChildrenCount(), 9u);
    for (GemNode* gem : board->getGemTree()->getGemsArray(0)) {
        EXPECT_EQ(gem->getPosition(), gem->originPosition());
        EXPECT_EQ(gem->getNumberOfRunningActions(), 0u);
    }
    run(3.0);
    // Time runs on past the normal end of the drop, to show that the skipped animation does not
    // report ready a second time.
    EXPECT_EQ(owner.readyCount, 1);
    EXPECT_EQ(sounds("audio/gem-drop.mp3"), landed);  // no landing after the skip
    // The next touch picks.
    tap(centre(top));
    EXPECT_EQ(owner.collected.size(), 1u);
}

// No level is played here, so there is no landing to wait for. The board must still report ready,
// or the owner would wait forever.
TEST_F(GemsBoard, AnEmptyBoardIsReadyAtTheFirstTick) {
    board->runStartAnimation();
    run(0.1);
    EXPECT_EQ(owner.readyCount, 1);
    EXPECT_FALSE(board->hasRemainGems());
}

// Level 2 is free, level 3 takes one of five lives, and level 3 with a stored win is free again.
// The charge comes with the first pick and not with opening the level.
TEST_F(GemsBoard, TheFirstPickOfAnAttemptCostsALifeFromLevelThreeUntilWon) {
    struct Case {
        int level;
        bool won;
        int livesAfter;
    };
    for (Case c : {Case{2, false, 5}, Case{3, false, 4}, Case{3, true, 5}}) {
        // A new store for each case, so that no record written by the case before can decide this
        // one.
        fe::UserDefault::getInstance().setBackend(std::make_unique<fe::MemorySettingsBackend>());
        GameData::getInstance()->setLifeCount(5);
        if (c.won) {
            fe::RefPtr<Player> player(new Player());
            player->release();
            LevelRecord* record = player->getLevelRecordInfo()->getLevelRecord(c.level);
            record->setIsChallenged(true);
            // Saving is what counts here. The board has been given no player in this test, so it
            // can learn of the win only from the store.
            record->save();
        }
        board->clear();
        CapturedLog log;
        playReady(c.level);
        tap(centre(gemAt(1, 0, 0)));
        EXPECT_EQ(GameData::getInstance()->getLifeCount(), c.livesAfter) << "level " << c.level;
        EXPECT_TRUE(log.contains("m_hasPlay levelRecord " + std::to_string(c.level) +
                                 ", isChallenged: " + (c.won ? "1" : "0")));
        run(0.2);
        tap(centre(gemAt(0, 0, 0)));
        EXPECT_EQ(owner.collected.size(), 2u);
        // The second pick of the same attempt costs nothing more: still 4 lives in the case that
        // paid.
        EXPECT_EQ(GameData::getInstance()->getLifeCount(), c.livesAfter) << "level " << c.level;
        EXPECT_TRUE(board->hasPlayed());
        owner.collected.clear();
    }
    board->clear();
    // clear begins a new attempt, so the next first pick is judged afresh.
    EXPECT_FALSE(board->hasPlayed());
}

TEST_F(GemsBoard, ThePlayScreensPlayerDecidesWhenGiven) {
    fe::RefPtr<Player> player(new Player());
    player->release();
    // The win exists only in this object. If the board read the store instead, it would find no
    // win and the pick would leave 4 lives.
    player->getLevelRecordInfo()->getLevelRecord(3)->setIsChallenged(true);  // not stored
    board->setPlayer(player);
    GameData::getInstance()->setLifeCount(5);
    playReady(3);
    tap(centre(gemAt(1, 0, 0)));
    EXPECT_EQ(GameData::getInstance()->getLifeCount(), 5);
}

namespace {

// Counts over all floors, covered gems included. A colour without gems has no entry, so comparing
// with {{2, 3}} also proves that no other colour is left.
std::map<int, int> colourCounts(GemTree* tree) {
    std::map<int, int> counts;
    for (int f = 0; f < tree->getFloorCount(); ++f)
        for (GemNode* gem : tree->getGemsArray(f)) ++counts[gem->getGemColor()];
    return counts;
}

// Level 7's nine gems in three colours, three of each.
void paintThreeColours(GemTree* tree) {
    // The counter runs on across floors: six gems get 1, 2, 3, 1, 2, 3, the next two 1 and 2, and
    // the top 3. Every colour therefore has three, and the cannon can choose any of them.
    int i = 0;
    for (int f = 0; f < tree->getFloorCount(); ++f)
        for (GemNode* gem : tree->getGemsArray(f)) gem->setGemColor(1 + (i++ % 3));
}

}  // namespace

TEST_F(GemsBoard, CannonAskedWithoutClearChangesNothing) {
    playReady(7);
    paintThreeColours(board->getGemTree());
    const auto counts = colourCounts(board->getGemTree());
    const size_t visible = board->visibleNodes().size();
    // The cannon starts at a random colour, so ten calls give different choices a chance to
    // appear.
    for (int i = 0; i < 10; ++i) {
        fe::RefVector<GemNode> three = board->getThreeGemsAndClear(false);
        ASSERT_EQ(three.size(), 3u);
        EXPECT_EQ(three.at(0)->getGemColor(), three.at(1)->getGemColor());
        EXPECT_EQ(three.at(0)->getGemColor(), three.at(2)->getGemColor());
        EXPECT_NE(three.at(0), three.at(1));
    }
    EXPECT_EQ(colourCounts(board->getGemTree()), counts);
    EXPECT_EQ(board->getGemTree()->getGemCount(), 9);
    EXPECT_EQ(board->visibleNodes().size(), visible);
    EXPECT_EQ(board->getChildrenCount(), 9u);
}

TEST_F(GemsBoard, CannonFindsNothingWithoutThreeOfAColour) {
    playReady(2);
    int c = 1;
    // The four gems of floor 0 become 2, 1, 2, 1 and the top becomes 2.
    for (int f = 0; f < 2; ++f)
        for (GemNode* gem : board->getGemTree()->getGemsArray(f)) gem->setGemColor(1 + (c++ % 2));
    // Colours 1 and 2 hold two and three: only 2 qualifies, whatever the random start.
    for (int i = 0; i < 5; ++i) EXPECT_EQ(board->getThreeGemsAndClear(false).size(), 3u);
    // Takes one gem of colour 2 and one more. Whichever colour the second has, no colour keeps
    // three of the remaining gems.
    board->removeNode(gemAt(1, 0, 0));
    board->removeNode(gemAt(0, 1, 1));
    EXPECT_TRUE(board->getThreeGemsAndClear(false).empty());
    EXPECT_TRUE(board->getThreeGemsAndClear(true).empty());
    // Asking with clear is also all or nothing: the pair that was found is not taken.
    EXPECT_EQ(board->getGemTree()->getGemCount(), 3);
}

TEST_F(GemsBoard, BoostersMayEmptyFloorZeroFirstAndStillReachTheFloorsAbove) {
    playReady(7);
    // Floor 0 all colour 1 (six gems), floors 1 and 2 colour 2 (three gems).
    for (int f = 0; f < 3; ++f)
        for (GemNode* gem : board->getGemTree()->getGemsArray(f)) gem->setGemColor(f == 0 ? 1 : 2);
    // Seven are asked for and six exist, so none is taken. The next line asks for a colour that is
    // not on the board at all.
    EXPECT_TRUE(board->getSpecialGemsAndClear(7, 1, true).empty());
    EXPECT_TRUE(board->getSpecialGemsAndClear(1, 13, true).empty());
    EXPECT_EQ(board->getSpecialGemsAndClear(3, 1, true).size(), 3u);
    EXPECT_EQ(board->getSpecialGemsAndClear(3, 1, true).size(), 3u);
    EXPECT_EQ(board->getGemTree()->getGemsArray(0).size(), 0u);
    // An emptied floor still counts. If the count shrank to the floors in use, loops from 0
    // upwards would miss the top.
    EXPECT_EQ(board->getGemTree()->getFloorCount(), 3);
    // The gems of floor 1 lie on nothing now; the top still covers them.
    EXPECT_EQ(places(board->visibleNodes()), (std::vector<std::string>{"2:0,0"}));
    // The shuffle has to cope with the empty floor 0 as well, and must leave three gems of colour
    // 2.
    board->rearrangeAllGems();
    run(2.0);
    EXPECT_EQ(colourCounts(board->getGemTree()), (std::map<int, int>{{2, 3}}));
    // Two of these three are covered by the third; the cannon takes covered gems too.
    fe::RefVector<GemNode> three = board->getThreeGemsAndClear(true);
    EXPECT_EQ(three.size(), 3u);
    EXPECT_EQ(board->getGemTree()->getGemCount(), 0);
    EXPECT_FALSE(board->hasRemainGems());
}

TEST_F(GemsBoard, ABoosterTakingThePressedGemLeavesNothingToPick) {
    playReady(1);
    GemNode* gem = gemAt(0, 0, 0);
    gem->setGemColor(4);
    touches().handleTouchBegan(1, centre(gem));
    // The returned list keeps the gem alive, so its centre can still be read for the end of the
    // touch. The board has to forget the pressed gem here, or the release would hand it over a
    // second time.
    fe::RefVector<GemNode> taken = board->getSpecialGemsAndClear(1, 4, true);
    ASSERT_EQ(taken.size(), 1u);
    touches().handleTouchEnded(1, centre(gem));
    EXPECT_TRUE(owner.collected.empty());
}

TEST_F(GemsBoard, ShuffleKeepsPlacesAndCountsAndBringsTheGemsBack) {
    playReady(7);
    paintThreeColours(board->getGemTree());
    const auto counts = colourCounts(board->getGemTree());
    const fe::Point home = board->getPosition();
    const size_t visible = board->visibleNodes().size();
    board->rearrangeAllGems();
    // Inside the shuffle, at the moment when the gems have faded out completely.
    run(0.7);
    GemNode* gem = gemAt(0, 0, 0);
    EXPECT_EQ(gem->getOpacity(), 0);
    run(1.0);
    // The shuffle moves the board itself too, so its own position has to be restored along with
    // the gems.
    EXPECT_EQ(board->getPosition(), home);
    EXPECT_EQ(colourCounts(board->getGemTree()), counts);
    EXPECT_EQ(board->visibleNodes().size(), visible);
    for (int f = 0; f < 3; ++f)
        for (GemNode* g : board->getGemTree()->getGemsArray(f)) {
            EXPECT_EQ(g->getPosition(), g->originPosition());
            EXPECT_EQ(g->getOpacity(), 255);
        }
    board->setTransparentMode(true);
    run(0.2);
    // Transparent mode works on all gems from the opacity they rest at, so the shuffle must have
    // brought them back to 255 first.
    EXPECT_EQ(gem->getOpacity(), 166);
    board->setTransparentMode(false);
    run(0.2);
    EXPECT_EQ(gem->getOpacity(), 255);
}

TEST_F(GemsBoard, ClearingDuringTheShuffleLeavesTheNextAttemptAlone) {
    playReady(7);
    const fe::Point home = board->getPosition();
    board->rearrangeAllGems();
    run(0.5);
    board->clear();
    // Put back by clear itself, with no time run. Without that the next attempt would start
    // wherever the movement had been cut off.
    EXPECT_EQ(board->getPosition(), home);
    playReady(7);
    std::map<GemNode*, int> colours;
    // Remembers the colour of every new gem by its node, since equal counts would hide a swap
    // between two gems.
    for (int f = 0; f < 3; ++f)
        for (GemNode* gem : board->getGemTree()->getGemsArray(f)) colours[gem] = gem->getGemColor();
    // Carries the clock past the point where the stopped shuffle would have recoloured the gems
    // and brought them back.
    run(1.0);
    EXPECT_EQ(board->getPosition(), home);
    for (auto [gem, colour] : colours) {
        EXPECT_EQ(gem->getGemColor(), colour);
        EXPECT_EQ(gem->getPosition(), gem->originPosition());
    }
}

TEST_F(GemsBoard, ClearingDuringTheDropInStopsIt) {
    play(7);
    board->runStartAnimation();
    run(0.3);
    board->clear();
    EXPECT_EQ(board->getChildrenCount(), 0u);
    EXPECT_EQ(board->getGemTree(), nullptr);
    run(2.0);
    // The board must not report ready after it has been cleared, as there is nothing left to play.
    EXPECT_EQ(owner.readyCount, 0);
    EXPECT_FALSE(board->hasRemainGems());
    // The same level again builds afresh.
    board->generateGemTree();
    EXPECT_EQ(board->getGemTree()->getGemCount(), 9);
}

// The owner is optional. A pick still removes the gem and uncovers the others, only the reports
// are left out; the recorder is still there to show that it hears nothing.
TEST_F(GemsBoard, WithoutAnOwnerTheBoardDropsAndPicksAndReportsNothing) {
    board->setGameLayer(nullptr);
    play(2);
    board->runStartAnimation();
    run(2.0);
    EXPECT_FALSE(board->isStartAnimationRunning());
    tap(centre(gemAt(1, 0, 0)));
    EXPECT_EQ(board->getGemTree()->getGemCount(), 4);
    EXPECT_EQ(owner.readyCount, 0);
    EXPECT_TRUE(owner.collected.empty());
}
