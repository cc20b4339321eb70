/*
 * Drives the two popup buttons through real touches and virtual frames, then reads back scale,
 * rotation, tint, sounds and callbacks. The stage fixture supplies the scene, menu and silent
 * audio; each test presses or starts an animation, advances the director's clock and compares the
 * button with a table of poses. Scale and rotation are read from the button itself and the tint
 * from the image inside it. The second fixture builds on the first, so its tests have both buttons
 * in one menu.
 */
#include "BaseButton.h"
#include "GameDataTestSupport.h"
#include "LevelNormalButton.h"
#include "WidgetStage.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace widgettest {
namespace {

constexpr const char* kClick = "audio/button.mp3";

class ButtonTest : public WidgetStage {
protected:
    void SetUp() override {
        WidgetStage::SetUp();
        button = BaseButton::createWithSpriteFrameName("popup-btn-close.png");
        ASSERT_NE(button, nullptr);
        button->setCallback([this](fe::Ref*) { ++activations; });
        menu->addChild(button);
    }
    unsigned char shade(const fe::Node* node) const { return node->getDisplayedColor().r; }

    BaseButton* button = nullptr;
    int activations = 0;
};

// One row of an animation table. Times are absolute, so a table can be read as a timeline.
struct Pose {
    double at;  // seconds since the press or the call
    float scaleX, scaleY;
    float rotation;
    unsigned char shade;
};

// A frame of float time ends a hair past each step, and the square-root ease of the next
// step magnifies that hair to a few thousandths; the steps differ by far more.
constexpr float kPoseTolerance = 0.01f;

// Walks the table by stepping only the difference to the previous row, so rows must be in rising
// order of time. Transforms get a tolerance because they are interpolated floats, while the tint
// must match exactly in all three channels.
void expectPoses(fe::Node* node, const fe::Node* image, std::initializer_list<Pose> poses) {
    double now = 0;
    for (const Pose& p : poses) {
        fe::Director::getInstance().step(p.at - now);
        now = p.at;
        SCOPED_TRACE(testing::Message() << "at " << p.at << " s");
        EXPECT_NEAR(node->getScaleX(), p.scaleX, kPoseTolerance);
        EXPECT_NEAR(node->getScaleY(), p.scaleY, kPoseTolerance);
        EXPECT_NEAR(node->getRotation(), p.rotation, kPoseTolerance);
        EXPECT_EQ(image->getDisplayedColor(), fe::Color3B(p.shade, p.shade, p.shade));
    }
}

// The squash takes 0.6 s in six steps: three of 1/15 s, one up to 0.4 s and two of 0.1 s. The grey
// appears at the third step and is gone by 0.4 s. The sound belongs to the press and the callback
// to the release, so holding the button down for the whole animation activates nothing.
TEST_F(ButtonTest, APressSquashesGreysAndClicksThenTheReleaseActivates) {
    press(centreOf(button));
    EXPECT_EQ(played(kClick), 1u);
    expectPoses(button, button->getNormalImage(),
                {{1.0 / 15, 0.95f, 1.3f, 0, 255},
                 {2.0 / 15, 1.18f, 0.87f, 0, 255},
                 {3.0 / 15, 1.2f, 0.85f, 0, 128},
                 {0.4, 1, 1, 0, 255},
                 {0.5, 0.98f, 1.2f, 0, 255},
                 {0.6, 1, 1, 0, 255}});
    // A finished squash leaves no action under its tag.
    EXPECT_EQ(button->getActionByTag(BaseButton::kSelectActionTag), nullptr);
    EXPECT_EQ(activations, 0);
    lift(centreOf(button));
    EXPECT_EQ(activations, 1);
    EXPECT_EQ(played(kClick), 1u);
}

// The second press comes 0.1 s into a 0.6 s squash. A single running action shows that the old
// squash was replaced, not joined, and the pose 1/15 s later is the first row of a fresh squash.
TEST_F(ButtonTest, ASecondQuickPressRestartsTheSquashAndClicksAgain) {
    press(centreOf(button));
    run(0.1);
    lift(centreOf(button));
    press(centreOf(button));
    EXPECT_EQ(played(kClick), 2u);
    EXPECT_EQ(button->getNumberOfRunningActions(), 1u);
    run(1.0 / 15);
    EXPECT_NEAR(button->getScaleX(), 0.95f, 1e-4);
    EXPECT_NEAR(button->getScaleY(), 1.3f, 1e-4);
}

TEST_F(ButtonTest, OnlyAnEnabledButtonClicksAndOnlyWithItsAnimationOnDoesItSquash) {
    struct Case {
        bool enabled, animation;
        size_t clicks;
        bool squashes;
    };
    // A disabled button neither clicks nor squashes even with its animation on; turning the
    // animation off removes the squash but keeps the click.
    for (Case c :
         {Case{true, true, 1, true}, Case{true, false, 1, false}, Case{false, true, 0, false}}) {
        SCOPED_TRACE(testing::Message()
                     << "enabled " << c.enabled << ", animation " << c.animation);
        // The sound list is emptied so that each case counts its own clicks only.
        audio->clearEvents();
        button->setEnabled(c.enabled);
        button->setSelectAnimation(c.animation);
        press(centreOf(button));
        EXPECT_EQ(played(kClick), c.clicks);
        EXPECT_EQ(button->getActionByTag(BaseButton::kSelectActionTag) != nullptr, c.squashes);
        lift(centreOf(button));
        // One second outlasts the 0.6 s squash, so no action from this case is found in the next.
        run(1);
    }
}

// The button is taken off at its greyest, 0.2 s into the squash. Removal without cleanup leaves
// actions in place, so it is coming back on stage that must stop them and restore the tint.
TEST_F(ButtonTest, BackOnStageTheButtonStopsWhatItWasDoingAndLosesItsTint) {
    press(centreOf(button));
    run(3.0 / 15);
    ASSERT_EQ(shade(button->getNormalImage()), 128);
    // The scene's reference goes with the removal; this one keeps the menu and its button alive
    // until they are added again.
    fe::RefPtr<fe::Menu> keep(menu);
    menu->removeFromParentAndCleanup(false);
    scene->addChild(menu);
    EXPECT_EQ(button->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(shade(button->getNormalImage()), 255);
}

// The button waits out its delay at scale 0, grows for 0.2 s, then wobbles in seven steps of 1/15
// s. With a delay of 0.25 s it is full size at 0.45 s and at rest after about 0.92 s. The row at
// time 0 checks that the starting pose is set by the time the first, empty step is over.
TEST_F(ButtonTest, PopsInAfterItsDelayAndWobblesToRest) {
    button->runAppearAction(0.25);
    const double grown = 0.25 + 0.2, s = 1.0 / 15;
    expectPoses(button, button->getNormalImage(),
                {{0, 0, 0, -3, 255},
                 {0.25, 0, 0, -3, 255},
                 {grown, 1, 1, -3, 255},
                 {grown + s, 0.98f, 0.95f, 4, 255},
                 {grown + 2 * s, 1.05f, 1.058f, -2, 255},
                 {grown + 3 * s, 1, 1, 2, 255},
                 {grown + 4 * s, 1, 1, -2, 255},
                 {grown + 5 * s, 1, 1, 1, 255},
                 {grown + 6 * s, 1, 1, -1, 255},
                 {grown + 7 * s, 1, 1, 0, 255}});
    EXPECT_EQ(button->getActionByTag(BaseButton::kAppearActionTag), nullptr);
}

// At 0.3 s the first pop-in has finished growing and is wobbling. The second call must put scale
// and rotation back at once, since no frame runs before they are read, and must replace the old
// action.
TEST_F(ButtonTest, ANewPopInStartsOverFromNothing) {
    button->runAppearAction(0);
    run(0.3);
    button->runAppearAction(0.1);
    EXPECT_EQ(button->getScaleX(), 0);
    EXPECT_EQ(button->getRotation(), -3);
    EXPECT_EQ(button->getNumberOfRunningActions(), 1u);
}

// One line names the missing frame; nothing else is said about the same fault.
TEST_F(ButtonTest, AMissingFrameMakesNoButtonAndIsLoggedOnce) {
    fe::test::LogLines log;
    EXPECT_EQ(BaseButton::createWithSpriteFrameName("no-such-button.png"), nullptr);
    EXPECT_EQ(log.lines,
              std::vector<std::string>{"BaseButton: no sprite frame named no-such-button.png"});
    // Cleared so that the second comparison sees only the line of the two-part button, whose first
    // frame exists and whose second does not.
    log.lines.clear();
    EXPECT_EQ(LevelNormalButton::createWithSpriteFrameNames("popup-btn-back.png", "nothing.png"),
              nullptr);
    EXPECT_EQ(log.lines,
              std::vector<std::string>{"LevelNormalButton: no sprite frame named nothing.png"});
}

class LevelNormalButtonTest : public ButtonTest {
protected:
    void SetUp() override {
        ButtonTest::SetUp();
        wide = LevelNormalButton::createWithSpriteFrameNames("popup-btn-back.png",
                                                             "popup-btn-play.png");
        ASSERT_NE(wide, nullptr);
        menu->addChild(wide);
        // Moved 200 points down from the menu's origin, apart from the button the base fixture
        // added.
        wide->setPosition(fe::Point(0, -200));
    }
    LevelNormalButton* wide = nullptr;
};

// The button takes its size from the back picture, 200 by 82, and both parts sit at half of that,
// (100, 41).
TEST_F(LevelNormalButtonTest, TakesTheBacksSizeWithBothPartsCentred) {
    const fe::Size size = wide->getContentSize();
    EXPECT_EQ(size, fe::Size(200, 82));
    EXPECT_EQ(wide->getBack()->getContentSize(), size);
    EXPECT_EQ(wide->getBack()->getPosition(), fe::Point(100, 41));
    EXPECT_EQ(wide->getFront()->getPosition(), fe::Point(100, 41));
}

// The back's rounded ends keep 60 points each at every width; only its middle stretches.
TEST_F(LevelNormalButtonTest, StretchesItsBackButNotItsEnds) {
    // Widths above, at and below the natural 200. Even 150 leaves 30 points of middle between the
    // two 60-point ends.
    for (fe::Size size :
         {fe::Size(320, 82), fe::Size(200, 82), fe::Size(150, 82), fe::Size(420, 100)}) {
        SCOPED_TRACE(testing::Message() << size.width << " x " << size.height);
        wide->setContentSize(size);
        const fe::Point centre(size.width / 2, size.height / 2);
        EXPECT_EQ(wide->getBack()->getContentSize(), size);
        EXPECT_EQ(wide->getBack()->getPosition(), centre);
        EXPECT_EQ(wide->getFront()->getPosition(), centre);

        // A frame of no length draws the button at its new size without moving time.
        frame(0);
        std::vector<fe::Rect> parts;
        for (const auto* d : recording().drawsOf("Scale9Sprite"))
            if (d->node == wide->getBack()) parts.push_back(d->bounds());
        ASSERT_FALSE(parts.empty());
        // The outermost edges over all drawn pieces give the width really covered on screen, which
        // must equal the size asked for.
        float left = parts[0].getMinX(), right = parts[0].getMaxX();
        for (const auto& r : parts) {
            left = std::min(left, r.getMinX());
            right = std::max(right, r.getMaxX());
        }
        EXPECT_NEAR(right - left, size.width, 1e-3);
        // Pieces touching an outer edge are the ends. Comparing floats with == works here because
        // both edges were copied from these same rectangles.
        for (const auto& r : parts) {
            if (r.getMinX() == left) {
                EXPECT_NEAR(r.size.width, 60, 1e-3);
            }
            if (r.getMaxX() == right) {
                EXPECT_NEAR(r.size.width, 60, 1e-3);
            }
        }
    }
}

TEST_F(LevelNormalButtonTest, ThePressTintReachesBackAndFront) {
    press(centreOf(wide));
    EXPECT_EQ(played(kClick), 1u);
    run(3.0 / 15);
    EXPECT_EQ(shade(wide->getBack()), 128);
    EXPECT_EQ(shade(wide->getFront()), 128);
    run(0.2);
    EXPECT_EQ(shade(wide->getBack()), 255);
    EXPECT_EQ(shade(wide->getFront()), 255);
}

}  // namespace
}  // namespace widgettest
