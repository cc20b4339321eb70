/*
 * Feeds touch and back-key events straight into a TouchDispatcher and compares the order in which
 * its listeners hear them. Handlers write their name and the event into one shared journal, so the
 * order between handlers is checked as well as the calls themselves. A handler's claims flag
 * decides its answer to a began event, and optional hooks let a test change the dispatcher in the
 * middle of a dispatch. The journal outlives a single test and is cleared in SetUp.
 */
#include "TouchDispatcher.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using namespace fe;

namespace {
std::vector<std::string> journal;

class Handler : public TouchDelegate {
public:
    explicit Handler(std::string n, bool claims = true) : name(std::move(n)), claims(claims) {}
    bool onTouchBegan(Touch* t) override {
        journal.push_back(name + ":began");
        // The hook runs before claims is read, so it can still decide the answer for this very
        // touch.
        if (onBegan) onBegan(t);
        return claims;
    }
    void onTouchMoved(Touch*) override { journal.push_back(name + ":moved"); }
    void onTouchEnded(Touch* t) override {
        journal.push_back(name + ":ended");
        if (onEnded) onEnded(t);
    }
    void onTouchCancelled(Touch*) override { journal.push_back(name + ":cancelled"); }
    std::string name;
    bool claims;
    std::function<void(Touch*)> onBegan, onEnded;
};

class TouchDispatch : public ::testing::Test {
protected:
    void SetUp() override { journal.clear(); }
    void tap(int id = 1) {
        d.handleTouchBegan(id, Point(10, 10));
        d.handleTouchMoved(id, Point(12, 10));
        d.handleTouchEnded(id, Point(12, 10));
    }
    TouchDispatcher d;
};
}  // namespace

TEST_F(TouchDispatch, LowerPriorityIsAskedFirstAndEqualPriorityLaterRegistrationFirst) {
    // None of them claims, because a swallowing claimer would end the round before the later ones
    // were asked.
    Handler a("a", false), b("b", false), c("c", false), e("e", false);
    d.addTargetedDelegate(&a, 0, true);
    d.addTargetedDelegate(&b, -10, true);
    d.addTargetedDelegate(&c, 0, true);
    d.addTargetedDelegate(&e, 10, true);
    d.handleTouchBegan(1, Point());
    EXPECT_EQ(journal, (std::vector<std::string>{"b:began", "c:began", "a:began", "e:began"}));
}

TEST_F(TouchDispatch, TheClaimerAloneGetsTheRestOfItsTouch) {
    Handler top("top", false), claimer("claimer"), below("below");
    d.addTargetedDelegate(&top, -5, true);
    d.addTargetedDelegate(&claimer, 0, true);
    d.addTargetedDelegate(&below, 5, true);
    tap();
    // top refused and so hears nothing after began; below is not asked, since claimer swallowed
    // the touch first.
    EXPECT_EQ(journal, (std::vector<std::string>{"top:began", "claimer:began", "claimer:moved",
                                                 "claimer:ended"}));
    EXPECT_EQ(d.activeTouchCount(), 0u);
}

TEST_F(TouchDispatch, ANonSwallowingClaimerLetsLaterHandlersSeeTheTouch) {
    Handler spy("spy"), claimer("claimer"), observer("observer", false);
    d.addTargetedDelegate(&spy, -5, false);
    d.addTargetedDelegate(&claimer, 0, true);
    d.addStandardDelegate(&observer, 0);
    tap();
    // The spy claims without swallowing, so it and the claimer both follow the touch, in priority
    // order. The claimer does swallow, which is why the standard observer hears nothing.
    EXPECT_EQ(journal, (std::vector<std::string>{"spy:began", "claimer:began", "spy:moved",
                                                 "claimer:moved", "spy:ended", "claimer:ended"}));
}

TEST_F(TouchDispatch, StandardHandlersObserveTouchesNobodySwallowed) {
    // Its false answer makes no difference: a standard handler still gets the moved and ended
    // events.
    Handler observer("observer", false);
    d.addStandardDelegate(&observer, 0);
    tap();
    EXPECT_EQ(journal,
              (std::vector<std::string>{"observer:began", "observer:moved", "observer:ended"}));
}

TEST_F(TouchDispatch, AHandlerRemovedDuringBeganIsNotAskedAndGetsNothingMore) {
    Handler first("first", false), second("second");
    // second is next in line when it is removed, so the dispatcher must notice a removal during
    // the round. first refuses the touch, so nobody is left to receive the move and the end.
    first.onBegan = [&](Touch*) { d.removeDelegate(&second); };
    d.addTargetedDelegate(&first, 0, true);
    d.addTargetedDelegate(&second, 1, true);
    tap();
    EXPECT_EQ(journal, (std::vector<std::string>{"first:began"}));
    EXPECT_FALSE(d.hasDelegate(&second));
}

TEST_F(TouchDispatch, AClaimerRemovedMidTouchGetsNoFurtherCalls) {
    Handler claimer("claimer");
    d.addTargetedDelegate(&claimer, 0, true);
    d.handleTouchBegan(1, Point());
    d.removeDelegate(&claimer);
    d.handleTouchMoved(1, Point(1, 1));
    d.handleTouchEnded(1, Point(1, 1));
    EXPECT_EQ(journal, (std::vector<std::string>{"claimer:began"}));
}

TEST_F(TouchDispatch, AHandlerAddedDuringADispatchStartsWithTheNextTouch) {
    Handler adder("adder", false), late("late");
    adder.onBegan = [&](Touch*) {
        // Priority -100 sorts ahead of the adder, yet the running touch must not reach late. The
        // check keeps a later began from registering it again.
        if (!d.hasDelegate(&late)) d.addTargetedDelegate(&late, -100, true);
    };
    d.addTargetedDelegate(&adder, 0, true);
    d.handleTouchBegan(1, Point());
    d.handleTouchEnded(1, Point());
    EXPECT_EQ(journal, (std::vector<std::string>{"adder:began"}));
    journal.clear();
    d.handleTouchBegan(2, Point());
    // late now comes first and swallows the touch, so the adder is not even asked.
    EXPECT_EQ(journal, (std::vector<std::string>{"late:began"}));
}

TEST_F(TouchDispatch, AClaimerChangingItsPriorityKeepsItsTouchAndMovesForTheNext) {
    Handler a("a"), b("b");
    d.addTargetedDelegate(&a, 0, true);
    d.addTargetedDelegate(&b, 5, true);
    // a moves from 0 to 10, behind b at 5, while its own began call is still running; the touch it
    // then claims stays with it.
    a.onBegan = [&](Touch*) { d.setPriority(10, &a); };  // during the dispatch
    tap();
    // Dropped so that a later began does not set the priority again.
    a.onBegan = nullptr;
    d.setPriority(-5, &b);  // between touches
    tap();
    EXPECT_EQ(journal, (std::vector<std::string>{"a:began", "a:moved", "a:ended", "b:began",
                                                 "b:moved", "b:ended"}));
    journal.clear();
    d.handleTouchBegan(2, Point());
    // b goes behind a while holding touch 2 and must still receive its end.
    d.setPriority(20, &b);
    d.handleTouchEnded(2, Point());
    d.removeDelegate(&b);
    tap();
    EXPECT_EQ(journal,
              (std::vector<std::string>{"b:began", "b:ended", "a:began", "a:moved", "a:ended"}));
}

TEST_F(TouchDispatch, EachFingerHasItsOwnClaimer) {
    Handler left("left"), right("right");
    // Decides for each touch: x 10 is below 100 and is claimed, x 300 is refused and passes on to
    // right.
    left.onBegan = [&](Touch* t) { left.claims = t->getLocation().x < 100; };
    d.addTargetedDelegate(&left, 0, true);
    d.addTargetedDelegate(&right, 1, true);
    d.handleTouchBegan(1, Point(10, 0));
    d.handleTouchBegan(2, Point(300, 0));
    journal.clear();
    // Ended in the opposite order to their start, so a claimer has to be found by touch id and not
    // by age.
    d.handleTouchEnded(2, Point(300, 0));
    d.handleTouchEnded(1, Point(10, 0));
    EXPECT_EQ(journal, (std::vector<std::string>{"right:ended", "left:ended"}));
}

TEST_F(TouchDispatch, TouchesCarryTheirStartPreviousAndCurrentPlaces) {
    Handler claimer("claimer");
    Point start, previous, now;
    claimer.onEnded = [&](Touch* t) {
        start = t->getStartLocation();
        previous = t->getPreviousLocation();
        now = t->getLocation();
    };
    d.addTargetedDelegate(&claimer, 0, true);
    d.handleTouchBegan(1, Point(1, 1));
    d.handleTouchMoved(1, Point(2, 2));
    d.handleTouchEnded(1, Point(3, 3));
    EXPECT_EQ(start, Point(1, 1));
    // The ended event carries a place of its own: the last move, (2, 2), becomes the previous one
    // and (3, 3) the current one, while the start stays at (1, 1).
    EXPECT_EQ(previous, Point(2, 2));
    EXPECT_EQ(now, Point(3, 3));
}

TEST_F(TouchDispatch, StrayAndRepeatedEventsAreHandledSafely) {
    Handler claimer("claimer");
    d.addTargetedDelegate(&claimer, 0, true);
    d.addTargetedDelegate(&claimer, 3, true);  // twice: ignored
    d.addTargetedDelegate(nullptr, 0, true);
    d.handleTouchMoved(9, Point());  // never began
    d.handleTouchEnded(9, Point());
    d.handleTouchBegan(1, Point());
    d.handleTouchBegan(1, Point());  // began again without an end: the first is cancelled
    EXPECT_EQ(journal,
              (std::vector<std::string>{"claimer:began", "claimer:cancelled", "claimer:began"}));
    d.cancelAllTouches();
    EXPECT_EQ(journal.back(), "claimer:cancelled");
    // Neither the repeated registration nor the null one was counted.
    EXPECT_EQ(d.delegateCount(), 1u);
}

TEST_F(TouchDispatch, TheBackKeyReachesEveryListenerStillRegistered) {
    struct Back : KeypadDelegate {
        std::string name;
        std::function<void()> then;
        void keyBackClicked() override {
            journal.push_back(name);
            // b has no hook, and calling an empty std::function would throw.
            if (then) then();
        }
    } a, b;
    a.name = "a";
    b.name = "b";
    a.then = [&] { d.removeKeypadDelegate(&b); };
    d.addKeypadDelegate(&a);
    d.addKeypadDelegate(&b);
    d.handleBackKey();
    d.handleBackKey();
    // a is told first and removes b before its turn, so b misses even the first press. On the
    // second press a removes b again, which has no effect.
    EXPECT_EQ(journal, (std::vector<std::string>{"a", "a"}));
}
