/*
 * Drives a sideways ScrollView with synthetic touches and stepped time, then checks where its
 * content offset ends up. The fixture puts the view into a scene and attaches a Spy, which records
 * the scroll callbacks caused by touches, glides and animations. Offsets are negative as the
 * content moves left: here they run from 0 down to -400. Motion after a touch ends happens only
 * while the director is stepped.
 */
#include "EngineTestSupport.h"
#include "LayerColor.h"
#include "ScrollView.h"

#include <algorithm>

#include <gtest/gtest.h>

#include <vector>

using namespace fe;
using fe::test::StageTest;

namespace {
class Spy : public ScrollViewDelegate {
public:
    void scrollViewDidScroll(ScrollView* view) override {
        ++calls;
        // Asked inside the callback, so moves under the finger can be told apart from glide and
        // animation steps.
        if (view->isDragging()) ++whileDragging;
        offsets.push_back(view->getContentOffset());
    }
    int calls = 0, whileDragging = 0;
    std::vector<Point> offsets;
};

// A 200 × 100 view at (100, 100) onto 600 × 100 of content, scrolling sideways.
class Scrolling : public StageTest {
protected:
    void SetUp() override {
        StageTest::SetUp();
        view = ScrollView::create(Size(200, 100));
        view->setContentSize(Size(600, 100));
        view->setDirection(ScrollViewDirection::Horizontal);
        view->setPosition(100, 100);
        view->setDelegate(&spy);
        scene->addChild(view);
    }
    // Starts inside the view and spreads dx over the moves: drag(-80) shifts the finger from x 200
    // by -20 four times. The director is not stepped here, so callers see the offset as it stands
    // at release.
    void drag(float dx, int steps = 4) {
        Point p(200, 150);
        touches().handleTouchBegan(1, p);
        for (int i = 0; i < steps; ++i) {
            p.x += dx / steps;
            p.y += 7;  // sideways only: ignored
            touches().handleTouchMoved(1, p);
        }
        touches().handleTouchEnded(1, p);
    }
    ScrollView* view = nullptr;
    Spy spy;
};
}  // namespace

TEST_F(Scrolling, OffsetsAreClampedWithoutBounce) {
    view->setBounceable(false);
    // View width 200 minus content width 600 gives -400. The heights are equal, so 0 is the one
    // valid y and the 30 passed below is dropped.
    EXPECT_EQ(view->minContainerOffset(), Point(-400, 0));
    view->setContentOffset(Point(50, 0));
    EXPECT_EQ(view->getContentOffset(), Point(0, 0));
    view->setContentOffset(Point(-1000, 30));
    EXPECT_EQ(view->getContentOffset(), Point(-400, 0));
    drag(-600);
    EXPECT_EQ(view->getContentOffset(), Point(-400, 0));
}

TEST_F(Scrolling, ADragMovesTheContentAndReportsWhileDragging) {
    view->setBounceable(false);
    drag(-80);
    EXPECT_EQ(view->getContentOffset(), Point(-80, 0));
    EXPECT_EQ(spy.whileDragging, 4);
    EXPECT_FALSE(view->isDragging());
    EXPECT_TRUE(view->isDecelerating());
    director().step(0.1);  // the delegate hears the glide after the drag
    EXPECT_GT(spy.calls, spy.whileDragging);
    EXPECT_LT(view->getContentOffset().x, -80);  // the glide goes on the same way
    view->stopDeceleration();
    const Point stopped = view->getContentOffset();
    director().step(1);
    EXPECT_EQ(view->getContentOffset(), stopped);
}

TEST_F(Scrolling, WithBounceADragPastTheEdgeSpringsBack) {
    view->setBounceable(true);
    drag(120);
    // The finger's full 120 is applied past the edge at 0, without damping.
    EXPECT_EQ(view->getContentOffset(), Point(120, 0));
    director().step(2);
    EXPECT_TRUE(view->getContentOffset().fuzzyEquals(Point(0, 0), 1e-3f));
    EXPECT_FALSE(view->isDecelerating());
    EXPECT_FALSE(view->isAnimating());
}

TEST_F(Scrolling, AnimatedOffsetsArriveAfterTheAnimationAndReportEachStep) {
    view->setContentOffset(Point(-200, 0), true);
    EXPECT_EQ(view->getContentOffset(), Point(0, 0));
    director().step(0.5);
    EXPECT_EQ(view->getContentOffset(), Point(-200, 0));
    EXPECT_GE(spy.calls, 9);  // every frame of the 0.15 s move
    EXPECT_EQ(spy.whileDragging, 0);
}

TEST_F(Scrolling, TouchesOutsideTheViewOrOnAHiddenViewAreNotClaimed) {
    // This touch starts at x 50, left of the view's edge at 100. The second one starts inside and
    // would be a drag of -100 if the view were visible.
    touches().handleTouchBegan(1, Point(50, 150));
    touches().handleTouchMoved(1, Point(10, 150));
    touches().handleTouchEnded(1, Point(10, 150));
    view->setVisible(false);
    touches().handleTouchBegan(2, Point(200, 150));
    touches().handleTouchMoved(2, Point(100, 150));
    touches().handleTouchEnded(2, Point(100, 150));
    EXPECT_EQ(spy.calls, 0);
}

TEST_F(Scrolling, ChildrenGoIntoTheContainerAndAreClippedToTheView) {
    Node* page = LayerColor::create(Color4B(9, 0, 0, 255), 200, 100);
    view->addChild(page);
    EXPECT_EQ(page->getParent(), view->getContainer());
    view->setContentOffset(Point(-50, 0));
    director().stepFrame(1.0f / 60);
    auto draws = recording().drawsOf("LayerColor");
    ASSERT_EQ(draws.size(), 1u);
    // The view's x 100 plus the offset -50 puts the page at 50. That is left of the clip, which
    // stays at the view's own 100 to 300.
    EXPECT_EQ(draws[0]->corners[0], Point(50, 100));
    ASSERT_EQ(draws[0]->clips.size(), 1u);
    EXPECT_EQ(draws[0]->clips[0].kind, ClipInfo::Kind::Scissor);
    EXPECT_EQ(draws[0]->clips[0].corners[0], Point(100, 100));
    EXPECT_EQ(draws[0]->clips[0].corners[3], Point(300, 200));
}

// Paging the way the help pages do: after a drag, snap to a page with an animation.
TEST_F(Scrolling, ADelegateMaySnapToAPageOnceTheDragEnds) {
    struct Pager : ScrollViewDelegate {
        bool dragging = false;
        int page = 0;
        void scrollViewDidScroll(ScrollView* v) override {
            if (v->isDragging()) {
                dragging = true;
                return;
            }
            if (!dragging) return;
            // Cleared before the animated move begins, because that move calls back here too and
            // must not turn another page.
            dragging = false;
            const float x = -v->getContentOffset().x, w = v->getViewSize().width;
            // A page turns only beyond 30 units. Released at -40, x is 40, more than 30, so page 0
            // becomes 1. Released later at -180, x is 180, between 170 and 230, so page 1 stays
            // and the view returns to -200.
            if (x < page * w - 30)
                --page;
            else if (x > page * w + 30)
                ++page;
            page = std::clamp(page, 0, 2);
            v->stopDeceleration();
            v->setContentOffset(Point(-page * w, 0), true);
        }
    } pager;
    view->setBounceable(false);
    view->setDelegate(&pager);
    drag(-40, 1);
    director().step(1);
    EXPECT_EQ(pager.page, 1);
    EXPECT_EQ(view->getContentOffset(), Point(-200, 0));
    drag(20, 1);
    director().step(1);
    EXPECT_EQ(pager.page, 1);
    EXPECT_EQ(view->getContentOffset(), Point(-200, 0));
}
