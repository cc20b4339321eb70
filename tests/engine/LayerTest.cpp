/*
 * Checks which layers hear touches and the back key, and in what order. Listening layers write
 * their name and the event into one shared list, the tests feed input straight to the touch
 * dispatcher, and the list is then compared with the expected sequence. What a layer hears depends
 * on whether it is enabled and on stage, on its priority, on the order of registration and on
 * whether another layer claimed the touch first.
 */
#include "EngineTestSupport.h"
#include "Layer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace fe;
using fe::test::StageTest;

namespace {
// Shared by all listeners so that the order between layers can be seen; it is emptied before each
// test.
std::vector<std::string> heard;

class Listener : public Layer {
public:
    static Listener* create(const std::string& name, bool claims = true) {
        auto* l = new Listener();
        l->init();
        l->name = name;
        // Becomes the answer of onTouchBegan: false declines the touch, and a layer in the default
        // mode then hears no release.
        l->claims = claims;
        return autoreleased(l);
    }
    bool onTouchBegan(Touch*) override {
        heard.push_back(name + ":began");
        return claims;
    }
    void onTouchEnded(Touch*) override { heard.push_back(name + ":ended"); }
    void keyBackClicked() override { heard.push_back(name + ":back"); }
    std::string name;
    bool claims = true;
};

class LayerInput : public StageTest {
protected:
    void SetUp() override {
        StageTest::SetUp();
        heard.clear();
    }
    void tap() {
        touches().handleTouchBegan(1, Point(5, 5));
        touches().handleTouchEnded(1, Point(5, 5));
    }
    // A touch-enabled listener put on stage now, so registered after any earlier one.
    Listener* enabledOnStage(const std::string& name) {
        Listener* l = Listener::create(name);
        l->setTouchEnabled(true);
        scene->addChild(l);
        return l;
    }
};
}  // namespace

TEST_F(LayerInput, TouchesReachALayerOnlyWhileItIsEnabledAndOnStage) {
    // The reference keeps the layer alive after it is taken off the stage below.
    RefPtr<Listener> a = Listener::create("a");
    a->setTouchEnabled(true);
    tap();  // not on stage yet
    scene->addChild(a);
    tap();
    a->setTouchEnabled(false);
    tap();
    a->setTouchEnabled(true);
    // The layer stays enabled here, so only its absence from the stage keeps the last tap away. Of
    // the four taps the second alone is heard.
    a->removeFromParentAndCleanup(false);
    tap();
    EXPECT_EQ(heard, (std::vector<std::string>{"a:began", "a:ended"}));
}

TEST_F(LayerInput, APriorityChangeOnStageReordersAtOnce) {
    Listener* a = enabledOnStage("a");
    enabledOnStage("b");
    tap();  // equal priority: the later registration, b, claims
    // Lower numbers come first, so a now stands ahead of b although b registered later.
    a->setTouchPriority(-1000);
    tap();
    EXPECT_EQ(heard, (std::vector<std::string>{"b:began", "b:ended", "a:began", "a:ended"}));
}

TEST_F(LayerInput, ALayerRaisingItsPriorityWhilePressedStillHearsTheRelease) {
    Listener* a = enabledOnStage("a");
    Listener* b = enabledOnStage("b");
    touches().handleTouchBegan(1, Point(5, 5));  // b claims
    // The priority changes between press and release; reordering must not lose the claim b already
    // has on this touch.
    b->setTouchPriority(-1000);
    touches().handleTouchEnded(1, Point(5, 5));
    // -2000 goes ahead of the -1000 that b has just taken, so the next tap is a's.
    a->setTouchPriority(-2000);
    tap();
    EXPECT_EQ(heard, (std::vector<std::string>{"b:began", "b:ended", "a:began", "a:ended"}));
}

TEST_F(LayerInput, AnAllAtOnceLayerObservesTouchesNobodySwallowed) {
    Listener* watcher = Listener::create("watcher", false);
    watcher->setTouchMode(TouchMode::AllAtOnce);
    watcher->setTouchEnabled(true);
    Listener* passer = Listener::create("passer", false);
    passer->setTouchEnabled(true);
    scene->addChild(watcher);
    scene->addChild(passer);
    tap();
    // Having declined, passer hears no release, while watcher hears both events although its own
    // answer was false too: an observer needs no claim.
    EXPECT_EQ(heard, (std::vector<std::string>{"passer:began", "watcher:began", "watcher:ended"}));
    heard.clear();
    passer->claims = true;  // a swallowing claimer hides the touch from observers
    tap();
    EXPECT_EQ(heard, (std::vector<std::string>{"passer:began", "passer:ended"}));
}

TEST_F(LayerInput, TheBackKeyReachesKeypadLayersOnStage) {
    Listener* on = Listener::create("on");
    on->setKeypadEnabled(true);
    // Enabled but never put on stage, while deaf is on stage but never enabled; neither may hear
    // the key.
    RefPtr<Listener> off = Listener::create("off");
    off->setKeypadEnabled(true);
    Listener* deaf = Listener::create("deaf");
    scene->addChild(on);
    scene->addChild(deaf);
    touches().handleBackKey();
    on->setKeypadEnabled(false);
    touches().handleBackKey();
    EXPECT_EQ(heard, (std::vector<std::string>{"on:back"}));
}
