#include "Director.h"
#include "Touch.h"
#include "TouchDispatcher.h"
#include "WheelDrag.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// What a dragged screen hears: every touch phase with where the finger is.
class Finger : public fe::TouchDelegate {
public:
    bool onTouchBegan(fe::Touch* t) override { return note("began", t), true; }
    void onTouchMoved(fe::Touch* t) override { note("moved", t); }
    void onTouchEnded(fe::Touch* t) override { note("ended", t); }
    void onTouchCancelled(fe::Touch* t) override { note("cancelled", t); }
    void note(const char* phase, fe::Touch* t) {
        heard.push_back(std::string(phase) + " " + std::to_string(int(t->getLocation().y)));
    }
    std::vector<std::string> heard;
};

class WheelDragTest : public ::testing::Test {
protected:
    void SetUp() override {
        director.reset();
        director.getTouchDispatcher()->addTargetedDelegate(&finger, 0, true);
    }
    void TearDown() override {
        director.getTouchDispatcher()->removeDelegate(&finger);
        director.reset();
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) director.stepFrame(1.f / 60);
    }
    fe::Director& director = fe::Director::getInstance();
    Finger finger;
};

TEST_F(WheelDragTest, TurnsAreOneDragThatIsCancelledOnceTheWheelRests) {
    fe::WheelDrag wheel;
    // Up shows what lies above: the finger goes down the screen.
    wheel.turn({320, 500}, 1);
    frames(2);
    wheel.turn({320, 500}, 0.5f);  // a touchpad's half step
    frames(fe::WheelDrag::kQuietFrames - 1);
    EXPECT_TRUE(wheel.isDragging());
    frames(1);
    EXPECT_FALSE(wheel.isDragging());
    // Cancelled, never ended: the wheel taps no button it rests over.
    EXPECT_EQ(finger.heard,
              (std::vector<std::string>{"began 500", "moved 440", "moved 410", "cancelled 410"}));
    // The next turn is a new drag from the pointer.
    finger.heard.clear();
    wheel.turn({320, 300}, -2);
    EXPECT_EQ(finger.heard, (std::vector<std::string>{"began 300", "moved 420"}));
    wheel.cancel();
    EXPECT_EQ(finger.heard.back(), "cancelled 420");
    frames(fe::WheelDrag::kQuietFrames * 2);
    EXPECT_EQ(finger.heard.size(), 3u) << "one cancel, no more";
}

}  // namespace
