/*
 * Checks who hears a posted notification, in what order, and what happens when observers come, go
 * or die while it is being delivered. The listeners append their id to one shared list, and the
 * tests compare that list after each post. The centre is a singleton that outlives each test, so
 * observers have to be taken off it before they are destroyed.
 */
#include "NotificationCenter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using fe::NotificationCenter;

// Points at the running test's list and is null outside a test, so a listener may be called only
// between SetUp and TearDown.
std::vector<std::string>* gHeard = nullptr;

class Listener : public fe::Ref {
public:
    explicit Listener(std::string id) : id(std::move(id)) {}
    // The listeners mostly live on the test's stack. Without this the centre would still list them
    // when the next test posts.
    ~Listener() override { NotificationCenter::getInstance()->removeAllObservers(this); }
    void onEvent(fe::Ref*) { gHeard->push_back(id); }
    void onEventLeave(fe::Ref*) {
        gHeard->push_back(id);
        NotificationCenter::getInstance()->removeObserver(this, "ping");
    }
    void onEventRemoveOther(fe::Ref*) {
        gHeard->push_back(id);
        NotificationCenter::getInstance()->removeAllObservers(other);
    }
    void onEventAddOther(fe::Ref*) {
        gHeard->push_back(id);
        NotificationCenter::getInstance()->addObserver(other, &Listener::onEvent, "ping");
    }
    std::string id;
    // Not owned. It must be set before a post reaches the callbacks that use it.
    Listener* other = nullptr;
};

class NotificationCenterTest : public ::testing::Test {
protected:
    void SetUp() override { gHeard = &heard; }
    void TearDown() override { gHeard = nullptr; }
    std::vector<std::string> heard;
    NotificationCenter* center = NotificationCenter::getInstance();
};

TEST_F(NotificationCenterTest, PostReachesObserversOfThatNameInOrder) {
    Listener a("a"), b("b"), c("c");
    center->addObserver(&a, &Listener::onEvent, "ping");
    center->addObserver(&b, &Listener::onEvent, "ping");
    center->addObserver(&b, &Listener::onEvent, "ping");  // a second add keeps one
    center->addObserver(&c, &Listener::onEvent, "pong");
    center->post("ping");
    EXPECT_EQ(heard, (std::vector<std::string>{"a", "b"}));
    center->removeObserver(&a, "ping");
    heard.clear();
    center->post("ping");
    EXPECT_EQ(heard, (std::vector<std::string>{"b"}));
}

TEST_F(NotificationCenterTest, ObserverWithASenderHearsOnlyThatSender) {
    Listener a("a"), from("from"), stranger("stranger");
    center->addObserver(&a, &Listener::onEvent, "ping", &from);
    center->post("ping", &stranger);
    EXPECT_TRUE(heard.empty());
    center->post("ping", &from);
    EXPECT_EQ(heard.size(), 1u);
}

TEST_F(NotificationCenterTest, ObserversMayLeaveOrJoinDuringAPost) {
    Listener a("a"), b("b"), c("c");
    center->addObserver(&a, &Listener::onEventLeave, "ping");
    center->addObserver(&b, &Listener::onEventRemoveOther, "ping");
    b.other = &c;
    center->addObserver(&c, &Listener::onEvent, "ping");
    center->post("ping");
    EXPECT_EQ(heard, (std::vector<std::string>{"a", "b"}));  // c left before its turn
    EXPECT_FALSE(center->hasObserver(&a, "ping"));

    heard.clear();
    Listener d("d");
    b.other = &d;
    // The old callback goes first, so that only the new one answers the next post.
    center->removeAllObservers(&b);
    center->addObserver(&b, &Listener::onEventAddOther, "ping");
    center->post("ping");
    EXPECT_EQ(heard, (std::vector<std::string>{"b"}));  // d joins for the next post
    heard.clear();
    // Here b adds d a second time. As a repeated add keeps one entry, d is still heard once.
    center->post("ping");
    EXPECT_EQ(heard, (std::vector<std::string>{"b", "d"}));
}

TEST_F(NotificationCenterTest, ObserverDestroyedByAnotherDuringAPostIsNotCalled) {
    struct Killer : fe::Ref {
        Listener* victim = nullptr;
        void onEvent(fe::Ref*) {
            // The victim's destructor takes it off the list in the middle of the post, so delivery
            // must notice that before calling the next observer.
            delete victim;
            victim = nullptr;
        }
    } killer;
    auto* victim = new Listener("victim");
    killer.victim = victim;
    center->addObserver(&killer, &Killer::onEvent, "ping");
    center->addObserver(victim, &Listener::onEvent, "ping");
    center->post("ping");
    EXPECT_TRUE(heard.empty());
    // Killer has no destructor that does this, and it is about to leave the stack.
    center->removeAllObservers(&killer);
}

}  // namespace
