/*
 * Drives the help pages with simulated touches and checks where they come to rest. Drags, taps and
 * the close button go through the touch dispatcher, time is advanced by hand, and the page number,
 * scroll offset and highlighted dot must then agree. A probe from the stage counts the touches
 * that get past the layer: none while the pages are open, and one again after they close.
 */
#include "BaseButton.h"
#include "HelpLayer.h"
#include "LabelTTF.h"
#include "MenuStage.h"

namespace widgettest {
namespace {

constexpr float kWidth = 640, kHeight = 1136;
// Longer than the snap to a page.
constexpr double kSettle = 0.3;

class HelpLayerTest : public MenuStage {
protected:
    // The base set-up comes first because the layer is added to the scene it provides.
    void SetUp() override {
        MenuStage::SetUp();
        help = HelpLayer::create();
        ASSERT_NE(help, nullptr);
        scene->addChild(help, 10);
    }
    // A finger laid on the middle page area, moved dx points sideways in steps, lifted.
    static void drag(float dx) {
        const fe::Point from(kWidth / 2, kHeight / 2);
        press(from);
        const int steps = 10;
        // The move is spread over ten events, 3 points each for a drag of 30, as a real finger
        // would send them.
        for (int i = 1; i <= steps; ++i)
            touches().handleTouchMoved(1, from + fe::Point(dx * i / steps, 0));
        lift(from + fe::Point(dx, 0));
        // Waiting out the snap lets the next drag start from a page at rest.
        run(kSettle);
    }
    // Pages lie side by side to the right, so the offset is negative: page 2 rests at -1280.
    void expectOnPage(int page) {
        EXPECT_EQ(help->getCurrentPage(), page);
        EXPECT_FLOAT_EQ(help->getScrollView()->getContentOffset().x, -page * kWidth);
        EXPECT_EQ(help->getHighlightDot()->getPosition(),
                  help->getDots().at(static_cast<size_t>(page))->getPosition());
    }

    HelpLayer* help = nullptr;
};

// The limit is exclusive: 30 points spring back and 31 turn the page. Distance beyond that adds
// nothing, so from page 2 a drag of 1300 goes back to page 1, not to page 0.
TEST_F(HelpLayerTest, ADragTurnsAtMostOnePageOnceItPassesThirtyPoints) {
    struct Case {
        std::vector<float> drags;  // negative: the finger moves left, to the next page
        int page;
    };
    const Case cases[] = {
        {{-30}, 0},
        {{-31}, 1},
        {{31}, 0},              // before the first page
        {{-31, -31, -31}, 2},   // past the last page
        {{-31, 30}, 1},         // back by too little
        {{-31, 31}, 0},         //
        {{-700}, 1},            // across two pages
        {{-31, -31, 1300}, 1},  // and back across two
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "drags " << testing::PrintToString(c.drags));
        // Each case gets a new layer, since its drags are counted from page 0.
        help->removeFromParent();
        help = HelpLayer::create();
        scene->addChild(help, 10);
        for (float dx : c.drags) drag(dx);
        expectOnPage(c.page);
    }
    EXPECT_EQ(probe->touches, 0);
}

TEST_F(HelpLayerTest, ATapWhileAPageSlidesIntoPlaceLeavesItOnThatPage) {
    const fe::Point middle(kWidth / 2, kHeight / 2);
    press(middle);
    for (int i = 1; i <= 10; ++i)
        touches().handleTouchMoved(1, middle + fe::Point(-100.0f * i / 10, 0));
    lift(middle + fe::Point(-100, 0));
    run(0.05);
    // Guards the set-up: the page must still be short of -640, or the tap would land on a page
    // already at rest and prove nothing.
    ASSERT_GT(help->getScrollView()->getContentOffset().x, -kWidth);
    tap(middle);
    run(kSettle);
    expectOnPage(1);
    // A normal drag afterwards shows that the interrupted slide left no stale state behind.
    drag(-31);
    expectOnPage(2);
}

TEST_F(HelpLayerTest, ThreeCaptionedPagesWithCentredDotsUnderThem) {
    const char* keys[] = {"g_sUserGuideStep1", "g_sUserGuideStep2", "g_sUserGuideStep3"};
    ASSERT_EQ(help->getPages().size(), 3u);
    ASSERT_EQ(help->getDots().size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        fe::Sprite* page = help->getPages().at(i);
        EXPECT_EQ(page->getPosition(), fe::Point(kWidth * (i + 0.5f), kHeight / 2));
        ASSERT_EQ(page->getChildrenCount(), 1u);
        auto* caption = static_cast<fe::LabelTTF*>(page->getChildren().at(0));
        EXPECT_EQ(caption->getString(), LocalizedString(keys[i], nullptr));
        // Without this check, a lookup that merely hands back the key would pass.
        EXPECT_NE(caption->getString(), keys[i]);
        // 24-point dots, 16 apart, centred; 20 points under the pages (520 high at 0.7).
        const fe::Point dot = help->getDots().at(i)->getPosition();
        // The row is 3 * 24 + 2 * 16 = 104 wide and starts at (640 - 104) / 2 = 268. The pages end
        // at 568 - 520 * 0.7 / 2 = 386, and 20 below that is 366.
        EXPECT_TRUE(dot.fuzzyEquals(fe::Point(268 + 40.0f * i, 366), 1e-3f))
            << dot.x << ", " << dot.y;
    }
    expectOnPage(0);
}

TEST_F(HelpLayerTest, OnlyTheCloseButtonClosesThePages) {
    help->appear();
    run(0.3);
    EXPECT_FLOAT_EQ(help->getScrollView()->getScale(), 1);
    for (fe::Point p : {fe::Point(20, 20), fe::Point(320, 568), fe::Point(620, 1100)}) tap(p);
    run(1);
    EXPECT_EQ(help->getParent(), scene);
    EXPECT_EQ(probe->touches, 0);

    // Closing takes the layer out of the scene, which may hold the last reference, so one is kept
    // here for the getParent() checks.
    help->retain();
    tap(help->getCloseButton());
    run(0.2);
    // The layer stays in the scene while it closes and leaves between 0.2 and 0.3 seconds.
    EXPECT_EQ(help->getParent(), scene);
    run(0.1);
    EXPECT_EQ(help->getParent(), nullptr);
    help->release();
    tap(fe::Point(20, 20));
    EXPECT_EQ(probe->touches, 1);
}

}  // namespace
}  // namespace widgettest
