// The lives panel: what it shows for each number of lives and time since the shortage
// began, the lives it credits when they come due, and its buttons on the map.
#include "../Widgets/WidgetStage.h"
#include "BuyItemPopupLayer.h"
#include "CapturedLog.h"
#include "GameData.h"
#include "GameScene.h"
#include "LaunchLayer.h"
#include "LifeSprite.h"
#include "WheelLayer.h"

namespace {

using widgettest::WidgetStage;

constexpr int kNow = 1'700'000'000;
constexpr const char* kClick = "audio/button.mp3";

class Lives : public WidgetStage {
protected:
    void TearDown() override {
        GameScene::purgeSingleton();
        WidgetStage::TearDown();
    }
    // The store as a player left it: lives held and seconds since the shortage began.
    static void holding(int lives, int sinceShortage) {
        fe::UserDefault::getInstance().setIntegerForKey("life", lives);
        GameData::getInstance()->setLifeShortageTime(kNow - sinceShortage);
    }
    static int lives() { return GameData::getInstance()->getLifeCount(); }
    static int shortage() { return GameData::getInstance()->getLifeShortageTime(); }
    LaunchLayer* onMap(LifeSprite* panel) {
        LaunchLayer* map = LaunchLayer::create();
        scene->addChild(map);
        map->addChild(panel, 50);
        return map;
    }
    void tap(fe::Node* node) {
        press(centreOf(node));
        lift(centreOf(node));
    }
};

TEST_F(Lives, ThePanelShowsTheLivesAndTheTimeToTheNextLifeAndCreditsWhatIsDue) {
    struct Case {
        int lives, since;
        const char* timer;
        int livesAfter;
        int shortageAfter;  // seconds before now
    };
    const Case cases[] = {
        {5, 0, "00:00", 5, 0},          // full: no countdown and no update
        {5, 99999, "00:00", 5, 99999},  // however long ago
        {4, 0, "25:00", 4, 0},
        {4, 1, "24:59", 4, 1},
        {4, 61, "23:59", 4, 61},
        {4, 1499, "0:01", 4, 1499},
        {4, 1500, "00:00", 5, 0},  // the life comes due in this very refresh
        {3, 1500, "25:00", 4, 0},
        {1, 1600, "23:20", 2, 100},
        {2, 9000, "00:00", 5, 0},  // six periods while away: up to five at once
        {0, 3 * 1500 + 10, "24:50", 3, 10},
        {3, -100, "25:00", 3, 0},  // the clock went back: the period starts again
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.lives << " lives, " << c.since << " s");
        holding(c.lives, c.since);
        CapturedLog log;
        LifeSprite* panel = LifeSprite::create();
        ASSERT_NE(panel, nullptr);
        EXPECT_EQ(panel->timerLabel()->getString(), c.timer);
        EXPECT_EQ(panel->livesLabel()->getString(), std::to_string(c.livesAfter));
        EXPECT_EQ(lives(), c.livesAfter);
        EXPECT_EQ(shortage(), kNow - c.shortageAfter);
        EXPECT_EQ(log.contains("updateLifeCount elapse"), c.since >= 1500 && c.lives < 5);
        if (c.lives < 5 && c.since >= 0) {
            const int e = c.since;
            const std::string line = "elapse: " + std::to_string(e) +
                                     ", durationCount: " + std::to_string(e / 1500) +
                                     ", leftElapse: " + std::to_string(e % 1500) +
                                     ", leftTime: " + std::to_string(1500 - e % 1500);
            EXPECT_TRUE(log.contains(line)) << line;
        }
    }
}

TEST_F(Lives, TheRefreshRunsEverySecondOnStageAndPausesWhileTheMapIsAway) {
    holding(4, 1497);
    fe::Clock::set(kNow + 0.5);  // refreshes half way through the clock's seconds
    LifeSprite* panel = LifeSprite::create();
    fe::RefPtr<fe::Node> map(fe::Node::create());
    map->addChild(panel);
    scene->addChild(map.get());
    EXPECT_EQ(panel->timerLabel()->getString(), "0:03");
    run(1.0);
    EXPECT_EQ(panel->timerLabel()->getString(), "0:02");
    run(1.0);
    EXPECT_EQ(panel->timerLabel()->getString(), "0:01");
    run(1.0);
    EXPECT_EQ(panel->timerLabel()->getString(), "00:00");
    EXPECT_EQ(panel->livesLabel()->getString(), "5");

    // Two lives spent, then a level played for an hour: nothing is credited meanwhile,
    // and everything due arrives with the first refresh back on the map.
    GameData::getInstance()->addLifeCount(-2);
    run(1.0);
    EXPECT_EQ(panel->livesLabel()->getString(), "3");
    map->removeFromParentAndCleanup(false);
    fe::Clock::advance(3600);
    run(1.0);
    EXPECT_EQ(lives(), 3);
    scene->addChild(map.get());
    run(1.0);
    EXPECT_EQ(lives(), 5);
    EXPECT_EQ(panel->livesLabel()->getString(), "5");
    EXPECT_EQ(panel->timerLabel()->getString(), "00:00");
}

TEST_F(Lives, ThePanelLaysOutItsLabelsAndButtonsOnItsBackground) {
    LifeSprite* panel = LifeSprite::create();
    const fe::Size size = panel->getContentSize();
    fe::SpriteFrameCache* frames = fe::SpriteFrameCache::getInstance();
    EXPECT_EQ(size, frames->getSpriteFrameByName("bg_game_coins.png")->getOriginalSize());
    EXPECT_EQ(panel->livesLabel()->getPosition(), fe::Point(41, 36));
    EXPECT_EQ(panel->livesLabel()->getFontName(), "Arial");
    EXPECT_EQ(panel->livesLabel()->getFontSize(), 28);
    EXPECT_EQ(panel->timerLabel()->getPosition(), fe::Point(150, size.height / 2));
    EXPECT_EQ(panel->timerLabel()->getFontSize(), 24);
    EXPECT_EQ(panel->panelItem()->getBoundingBox(), fe::Rect(fe::Point(), size));
    EXPECT_EQ(panel->addButton()->getPosition(), fe::Point(size.width - 27, 33));
    EXPECT_EQ(panel->wheelButton()->getPosition(), fe::Point(585, size.height / 2));
    EXPECT_GT(panel->wheelButton()->getContentSize().width, 0);
}

TEST_F(Lives, TheAddButtonOrAnyTapOnThePanelOffersLivesOverTheMap) {
    LifeSprite* panel = LifeSprite::create();
    LaunchLayer* map = onMap(panel);
    panel->setPosition(10, map->getContentSize().height - 10 - panel->getContentSize().height);
    for (fe::Node* where : {static_cast<fe::Node*>(panel->addButton()),
                            static_cast<fe::Node*>(panel->timerLabel())}) {
        const size_t clicks = played(kClick);
        tap(where);
        BuyItemPopupLayer* offer = nullptr;
        for (const auto& c : map->getChildren())
            if (auto* p = dynamic_cast<BuyItemPopupLayer*>(c.get())) offer = p;
        ASSERT_NE(offer, nullptr);
        EXPECT_EQ(offer->getLocalZOrder(), 200);
        EXPECT_EQ(offer->getPosition(),
                  fe::Point(map->getContentSize().width / 2, map->getContentSize().height / 2));
        ASSERT_NE(offer->item(), nullptr);
        EXPECT_EQ(offer->item()->eid(), 11);
        EXPECT_EQ(offer->gameLayer(), nullptr);
        EXPECT_EQ(played(kClick), clicks + 1);
        offer->removeFromParent();
    }
    // The offer is made whatever the lives; taking the pack adds six, above five too.
    panel->showBuy();
    BuyItemPopupLayer* offer = nullptr;
    for (const auto& c : map->getChildren())
        if (auto* p = dynamic_cast<BuyItemPopupLayer*>(c.get())) offer = p;
    ASSERT_NE(offer, nullptr);
    run(0.5);
    offer->btnBuyClick();
    EXPECT_EQ(lives(), 11);
}

TEST_F(Lives, OffTheMapThePanelsButtonsOpenNothingButStillClick) {
    LifeSprite* panel = LifeSprite::create();
    scene->addChild(panel);
    tap(panel->addButton());
    tap(panel->wheelButton());
    EXPECT_EQ(scene->getChildrenCount(), 2u);  // the test's menu and the panel
    EXPECT_EQ(played(kClick), 2u);
}

TEST_F(Lives, TappingTheWheelButtonTwiceOpensOneWheelAndClicksTwice) {
    LifeSprite* panel = LifeSprite::create();
    LaunchLayer* map = onMap(panel);
    panel->onWheelClicked(nullptr);
    auto* wheel = dynamic_cast<WheelLayer*>(map->getChildByTag(WheelLayer::kTag));
    ASSERT_NE(wheel, nullptr);
    panel->onWheelClicked(nullptr);
    size_t wheels = 0;
    for (const auto& c : map->getChildren()) wheels += c->getTag() == WheelLayer::kTag;
    EXPECT_EQ(wheels, 1u);
    EXPECT_EQ(played(kClick), 2u);
    // Once it is closed, the button opens a new one.
    wheel->btnCloseSelected(nullptr);
    panel->onWheelClicked(nullptr);
    ASSERT_NE(map->getChildByTag(WheelLayer::kTag), nullptr);
    EXPECT_NE(map->getChildByTag(WheelLayer::kTag), wheel);
}

}  // namespace
