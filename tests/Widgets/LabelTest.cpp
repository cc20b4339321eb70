/*
 * Checks the layout of the level and high-score labels and the score's animated count. Most tests
 * set or count a score, advance virtual time and read the digits, position and completion calls. A
 * count lasts 0.5 s and holds its completion target meanwhile, so several tests interrupt it or
 * drop other references to see who is called and who is freed.
 */
#include "HighScoreLabel.h"
#include "LevelLabel.h"
#include "WidgetStage.h"

#include <gtest/gtest.h>

#include <string>

namespace widgettest {
namespace {

// Title, a gap of 15 and the number are centred as one line in a width of 262. The title is 190
// wide and a digit 26, so level 7 makes a line of 231 and starts at (262 - 231) / 2 = 15.5. Level
// 120 makes 283, wider than the label, and starts at -10.5.
TEST_F(WidgetStage, TheLevelTitleAndNumberStandCentredAsOneLine) {
    LevelLabel* label = LevelLabel::create();
    ASSERT_NE(label, nullptr);
    scene->addChild(label);
    EXPECT_EQ(label->getContentSize(), fe::Size(262, 64));
    struct Case {
        int level;
        float titleX;  // the title moves left as the number widens
    };
    for (Case c : {Case{7, 15.5f}, Case{42, 2.5f}, Case{120, -10.5f}}) {
        SCOPED_TRACE(c.level);
        label->setLevelNumber(c.level);
        const fe::Sprite* title = label->getTitle();
        const fe::LabelAtlas* number = label->getNumber();
        EXPECT_EQ(number->getString(), std::to_string(c.level));
        EXPECT_FLOAT_EQ(title->getPosition().x, c.titleX);
        EXPECT_FLOAT_EQ(number->getPosition().x - (c.titleX + title->getContentSize().width), 15);
        // The mean of the line's left and right edges must be the label's middle, 262 / 2.
        EXPECT_FLOAT_EQ((c.titleX + number->getPosition().x + number->getContentSize().width) / 2,
                        131);
        EXPECT_EQ(title->getPosition().y, 8);
        EXPECT_EQ(number->getPosition().y, 5);
    }
    // Fading the label must reach both parts.
    label->setOpacity(100);
    EXPECT_EQ(label->getTitle()->getDisplayedOpacity(), 100);
    EXPECT_EQ(label->getNumber()->getDisplayedOpacity(), 100);
}

// Counts completion calls. Being a Ref, it can be held by the label while a count runs.
struct Owner : fe::Ref {
    void scoreActionDidFinished() { ++calls; }
    int calls = 0;
};

class HighScoreLabelTest : public WidgetStage {
protected:
    void SetUp() override {
        WidgetStage::SetUp();
        label = HighScoreLabel::create();
        ASSERT_NE(label, nullptr);
        scene->addChild(label);
    }
    void count(int score, Owner* owner) {
        label->runScoreAnimation(score, owner, &Owner::scoreActionDidFinished);
    }
    std::string shown() const { return label->getNumber()->getString(); }
    // The resting layout: anchored at its middle, the number stays centred whatever its digit
    // count.
    void expectCentred() const {
        EXPECT_EQ(label->getNumber()->getAnchorPoint(), fe::Point(0.5f, 0));
        EXPECT_EQ(label->getNumber()->getPosition(), fe::Point(296, 26));
    }

    HighScoreLabel* label = nullptr;
    Owner first, second;
};

TEST_F(HighScoreLabelTest, ShowsAScoreCentredUnderItsTitle) {
    EXPECT_EQ(label->getContentSize(), fe::Size(400, 64));
    label->setScore(1234);
    EXPECT_EQ(shown(), "1234");
    expectCentred();
}

// Shown = from + (to - from) × √(t / 0.5), so a quarter of the way in time shows half.
TEST_F(HighScoreLabelTest, CountsUpFromItsFinalLeftEdgeAndEndsExactlyOnTheScore) {
    struct Case {
        int from, to;
        std::string atEighth;  // shown 0.125 s in
    };
    // At 0.125 s the eased share is √0.25 = 0.5. From 200 to 1000 that shows 600, counting down
    // works alike, and 3.5 on the way to 7 is cut to 3.
    for (Case c :
         {Case{0, 1000, "500"}, Case{200, 1000, "600"}, Case{1000, 0, "500"}, Case{0, 7, "3"}}) {
        SCOPED_TRACE(testing::Message() << c.from << " to " << c.to);
        Owner owner;
        label->setScore(c.from);
        count(c.to, &owner);
        EXPECT_EQ(shown(), std::to_string(c.from));
        // Digits are 18 wide, so a final 1000 starts at 296 - 36 = 260. The edge comes from the
        // final score, which keeps the number from shifting as digits are added.
        const float leftEdge = 296 - std::to_string(c.to).size() * 18 / 2.0f;
        // 0.125 s is not a whole number of 1/60 s frames, so two frames of chosen length reach it.
        frame(0.075);
        frame(0.05);
        EXPECT_EQ(shown(), c.atEighth);
        EXPECT_EQ(label->getNumber()->getAnchorPoint(), fe::Point(0, 0));
        EXPECT_EQ(label->getNumber()->getPosition(), fe::Point(leftEdge, 26));
        // This reaches 0.425 s, still short of the end; the next run passes 0.5 s.
        run(0.3);
        EXPECT_TRUE(label->isCounting());
        EXPECT_EQ(owner.calls, 0);
        run(0.15);
        EXPECT_EQ(shown(), std::to_string(c.to));
        expectCentred();
        EXPECT_EQ(owner.calls, 1);
        // The extra second shows that the completion is not repeated.
        run(1);
        EXPECT_EQ(owner.calls, 1);
        EXPECT_FALSE(label->isCounting());
    }
}

// A garbled record may hold any number; the way between two far scores is still counted.
TEST_F(HighScoreLabelTest, CountsAcrossMoreThanAnIntCanHold) {
    // The distance is 4,000,000,000, beyond a 32-bit int. Half of it added to the start gives 0.
    label->setScore(-2'000'000'000);
    label->runScoreAnimation(2'000'000'000);
    frame(0.075);
    frame(0.05);
    EXPECT_EQ(shown(), "0");
    run(0.5);
    EXPECT_EQ(shown(), "2000000000");
}

// At 0.1 s the first count shows about 447, yet the new one starts from 1000, the score the first
// was heading for. After another 0.45 s the first would have ended, but neither owner has been
// called.
TEST_F(HighScoreLabelTest, ANewCountTakesOverFromTheScoreOfTheOneItInterrupts) {
    count(1000, &first);
    run(0.1);
    count(2000, &second);
    EXPECT_EQ(shown(), "1000");
    run(0.45);
    EXPECT_EQ(second.calls, 0);
    run(0.15);
    EXPECT_EQ(shown(), "2000");
    expectCentred();
    EXPECT_EQ(first.calls, 0);
    EXPECT_EQ(second.calls, 1);
}

// The second count is given no target and must not reuse the one from the finished count.
TEST_F(HighScoreLabelTest, ACountWithoutATargetCallsNobodyNotEvenTheLastOne) {
    count(1000, &first);
    run(0.6);
    ASSERT_EQ(first.calls, 1);
    label->runScoreAnimation(3000);
    run(0.6);
    EXPECT_EQ(shown(), "3000");
    EXPECT_EQ(first.calls, 1);
}

// The result popup sets 0 before a new count; an old count left running must not win.
TEST_F(HighScoreLabelTest, SettingAScoreStopsTheCountAndItsCompletion) {
    count(1000, &first);
    run(0.1);
    label->setScore(0);
    expectCentred();
    run(1);
    EXPECT_EQ(shown(), "0");
    EXPECT_EQ(first.calls, 0);
}

// An owner on the heap that says when it is freed.
struct MortalOwner : fe::Ref {
    // The flags belong to the test and are held by reference, so they can still be read after the
    // object is gone.
    MortalOwner(bool& gone, int& calls) : _gone(gone), _calls(calls) {}
    ~MortalOwner() override { _gone = true; }
    void scoreActionDidFinished() { ++_calls; }
    bool& _gone;
    int& _calls;
};

// Once the test releases its reference, only the count keeps the owner alive. The owner must
// survive until its completion has been called and then be freed.
TEST_F(HighScoreLabelTest, TheCompletionsTargetLivesUntilTheCountEnds) {
    bool gone = false;
    int calls = 0;
    auto* owner = new MortalOwner(gone, calls);
    label->runScoreAnimation(1000, owner, &MortalOwner::scoreActionDidFinished);
    owner->release();  // whoever made it lets go halfway through the count
    ASSERT_FALSE(gone);
    run(0.6);
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(gone);
}

// The popup holding the label and waiting on its count is still freed once removed.
struct MortalPopup : fe::Node {
    explicit MortalPopup(bool& gone) : _gone(gone) {}
    ~MortalPopup() override { _gone = true; }
    void scoreActionDidFinished() {}
    bool& _gone;
};

// The popup owns the label, whose running count holds the popup, which makes a cycle. Removing the
// popup has to end the count, or neither would be freed.
TEST_F(HighScoreLabelTest, APopupRemovedForGoodWhileItsLabelCountsIsFreed) {
    bool gone = false;
    auto* popup = fe::autoreleased(new MortalPopup(gone));
    ASSERT_TRUE(popup->init());
    // Keeps the label alive between leaving the scene and joining the popup.
    fe::RefPtr<HighScoreLabel> moved(label);
    label->removeFromParent();
    popup->addChild(label);
    scene->addChild(popup);
    label->runScoreAnimation(1000, popup, &MortalPopup::scoreActionDidFinished);
    moved = nullptr;
    popup->removeFromParent();
    // The frame lets go of the popup's autoreleased reference.
    frame(0);
    EXPECT_TRUE(gone);
}

}  // namespace
}  // namespace widgettest
