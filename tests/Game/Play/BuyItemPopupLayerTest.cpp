/*
 * Checks the buy offer popup on a running stage: its layout, its growing and star bursts, its hold
 * on touches, what taking the offer adds and what closing it sets off. Most tests open the popup
 * through the fixture, tap a button, advance time with run() and then read the results from the
 * player's data, the game layer's recorded calls or the messages to the host. The two timing tests
 * build the popup by hand, since the fixture's half second would run past the moments they
 * measure. Counts in the player's data and the close counter are compared with values read
 * beforehand.
 */
#include "BuyItemPopupLayer.h"
#include "CapturedLog.h"
#include "FlashStar.h"
#include "GameData.h"
#include "GameScene.h"
#include "PlayPopupStage.h"

namespace {

using popuptest::makeItem;

// Holds the item and popup of the current offer. Opening another offer replaces both, so a test
// may call open() in a loop, once the last popup has had time to leave.
class BuyItemPopupLayerTest : public popuptest::PopupStage {
protected:
    // An offer of the item opened as the play screen opens it (or the map, without a
    // game layer), grown in.
    BuyItemPopupLayer* open(int eid, IGamePlayLayer* gameLayer) {
        item = makeItem(eid);
        popup = BuyItemPopupLayer::create();
        // The method returns a value, so a fatal ASSERT cannot be used here; the check below it
        // returns by hand instead.
        EXPECT_NE(popup, nullptr);
        if (!popup) return nullptr;
        popup->setPosition(fe::Point(320, 568));
        popup->setItem(item.get());
        popup->setGameLayer(gameLayer);
        scene->addChild(popup.get(), 10);
        popup->appear();
        // Longer than the third of a second the popup needs to grow, and shorter than the 0.7 s to
        // the second burst of stars.
        run(0.5);
        return popup.get();
    }
    static int boosters(int eid) {
        return GameScene::currentPlayer()->getResourceInfo()->getResource(eid)->count();
    }
    int starsShown() const {
        return static_cast<int>(childrenOf<FlashStar>(popup->container()).size());
    }

    fe::RefPtr<ItemModel> item;
    // This reference keeps the popup alive after it leaves the scene, which is what lets the tests
    // ask for its parent then and expect null.
    fe::RefPtr<BuyItemPopupLayer> popup;
};

TEST_F(BuyItemPopupLayerTest, LaysOutTheOfferAroundTheMiddleOfTheScreen) {
    open(ItemEidCannon, &owner);
    const fe::Point c(320, 568);
    EXPECT_EQ(popup->getContentSize(), fe::Size(640, 1136));
    EXPECT_EQ(popup->getAnchorPoint(), fe::Point(0.5f, 0.5f));
    EXPECT_FALSE(popup->isIgnoreAnchorPointForPosition());
    // Lower numbers get a touch first: the popup's own menu at -1002 comes before the popup at
    // -1001, so its buttons work although the popup takes the touches that reach it.
    EXPECT_EQ(popup->getTouchPriority(), -1001);
    EXPECT_TRUE(popup->isTouchEnabled());
    EXPECT_EQ(popup->getTouchMode(), fe::TouchMode::OneByOne);

    EXPECT_EQ(popup->dimLayer()->getZOrder(), -1);
    EXPECT_EQ(popup->dimLayer()->getColor(), fe::Color3B(0, 0, 0));
    EXPECT_EQ(popup->dimLayer()->getOpacity(), 167);
    EXPECT_EQ(popup->dimLayer()->getContentSize(), fe::Size(640, 1136));
    EXPECT_EQ(popup->container()->getZOrder(), 0);
    EXPECT_EQ(popup->container()->getContentSize(), fe::Size(640, 1136));

    EXPECT_TRUE(showsFrame(popup->background(), "item-popup-bg.png"));
    // The panel sits off centre at (400, 538), and the labels and item box are measured from it:
    // the name, for one, lands at (460, 714). The buttons are measured from the screen's middle
    // instead.
    const fe::Point back = c + fe::Point(80, -30);
    EXPECT_EQ(popup->background()->getPosition(), back);
    EXPECT_EQ(popup->menu()->getPosition(), c);
    EXPECT_EQ(popup->menu()->getTouchPriority(), -1002);
    EXPECT_EQ(popup->menu()->getZOrder(), 4);
    EXPECT_EQ(popup->closeButton()->getPosition(), c + fe::Point(328, 190));
    EXPECT_EQ(popup->mainButton()->getPosition(), c + fe::Point(0, -214));
    EXPECT_TRUE(showsFrame(popup->mainButton()->getFront(), "popup-btn-buy.png"));

    EXPECT_EQ(popup->nameLabel()->getPosition(), back + fe::Point(60, 176));
    EXPECT_EQ(popup->nameLabel()->getFontName(), "Marker Felt");
    EXPECT_FLOAT_EQ(popup->nameLabel()->getFontSize(), 48);
    EXPECT_EQ(popup->nameLabel()->getDimensions(), fe::Size(298, 80));
    EXPECT_EQ(popup->descriptionLabel()->getPosition(), fe::Point(back.x + 60, back.y + 103));
    EXPECT_FLOAT_EQ(popup->descriptionLabel()->getFontSize(), 28);
    for (fe::LabelTTF* label : {popup->nameLabel(), popup->descriptionLabel()}) {
        EXPECT_EQ(label->getHorizontalAlignment(), fe::TextHAlignment::Center);
        EXPECT_EQ(label->getVerticalAlignment(), fe::TextVAlignment::Center);
    }
    EXPECT_EQ(popup->itemBox()->getPosition(), back + fe::Point(-245, 68));
    EXPECT_FALSE(popup->itemBox()->isIgnoreAnchorPointForPosition());
}

TEST_F(BuyItemPopupLayerTest, ShowsTheItemsNameDescriptionAndBox) {
    open(ItemEidLifePack, nullptr);
    EXPECT_EQ(popup->item(), item.get());
    EXPECT_EQ(popup->nameLabel()->getString(), item->name());
    EXPECT_EQ(popup->descriptionLabel()->getString(), item->description());
    EXPECT_NE(item->name(), "model_life");  // a real text, not its key
    EXPECT_EQ(popup->itemBox()->item(), item.get());
    EXPECT_TRUE(showsFrame(popup->itemBox()->iconSprite(), "item-bigicon-11.png"));
}

TEST_F(BuyItemPopupLayerTest, GrowsToEightTenthsInAThirdOfASecondWithFiveStarsAtOnce) {
    item = makeItem(ItemEidCannon);
    popup = BuyItemPopupLayer::create();
    popup->setPosition(fe::Point(320, 568));
    popup->setItem(item.get());
    scene->addChild(popup.get(), 10);
    popup->appear();
    // No time has run since appear(): the container starts from nothing, yet the first five stars
    // are already its children.
    EXPECT_FLOAT_EQ(popup->container()->getScale(), 0);
    auto stars = childrenOf<FlashStar>(popup->container());
    ASSERT_EQ(stars.size(), 5u);
    struct Place {
        fe::Point offset;
        float scale;
    };
    const Place places[] = {{{-300, 168}, 1.2f},
                            {{-266, -94}, 1.2f},
                            {{316, 112}, 1.2f},
                            {{336, 22}, 1.0f},
                            {{306, -98}, 0.8f}};
    // The stars are matched by child order, so making them in another order fails here even if the
    // places are the same.
    for (size_t i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(stars[i]->getPosition(), fe::Point(320, 568) + places[i].offset);
        EXPECT_FLOAT_EQ(stars[i]->targetScale(), places[i].scale);
    }
    run(1.0 / 6);
    EXPECT_GT(popup->container()->getScale(), 0.8f);  // backs out past its size
    // Together with the step before this makes about 0.343 s, just past the third of a second,
    // when the overshoot has settled.
    run(1.0 / 6 + 0.01);
    EXPECT_FLOAT_EQ(popup->container()->getScale(), 0.8f);
}

TEST_F(BuyItemPopupLayerTest, AFreshBurstOfFiveStarsComesEverySevenTenthsOfASecond) {
    item = makeItem(ItemEidCannon);
    popup = BuyItemPopupLayer::create();
    scene->addChild(popup.get(), 10);
    popup->appear();
    // Each star lives 0.9 + 1/15 s, so bursts overlap between 0.7 s and its end.
    struct Moment {
        double at;
        int stars;
    };
    double now = 0;
    // Bursts come at 0, 0.7, 1.4 and 2.1 s, and the first ends at about 0.967 s. So 0.95 still
    // shows two bursts, 0.99 one; at 2.5 the burst of 1.4 has ended at about 2.367 and that of 2.1
    // is left.
    for (const Moment m : {Moment{0.68, 5}, Moment{0.72, 10}, Moment{0.95, 10}, Moment{0.99, 5},
                           Moment{1.38, 5}, Moment{1.42, 10}, Moment{2.12, 10}, Moment{2.5, 5}}) {
        // run() takes a length of time, not a moment, so only the difference is played: 0.04 s
        // from 0.68 to 0.72.
        run(m.at - now);
        now = m.at;
        SCOPED_TRACE(m.at);
        EXPECT_EQ(starsShown(), m.stars);
    }
}

TEST_F(BuyItemPopupLayerTest, WhileUpItTakesEveryTouchSoNothingUnderneathReacts) {
    open(ItemEidCannon, &owner);
    int underneath = 0;
    fe::MenuItem* below = fe::MenuItem::create([&](fe::Ref*) { ++underneath; });
    below->setContentSize(fe::Size(640, 1136));
    fe::Menu* menu = fe::Menu::create({below});
    // One step behind the popup's -1001, and as large as the screen: without the popup in front,
    // both taps would land on this item.
    menu->setTouchPriority(-1000);
    scene->addChild(menu);
    run(1.0 / 60);
    tap(fe::Point(40, 40));
    tap(fe::Point(600, 1100));
    // Longer than the closing takes, so a close wrongly started by a tap would have removed the
    // popup by now.
    run(1);
    EXPECT_EQ(underneath, 0);
    EXPECT_EQ(popup->getParent(), scene);  // a tap beside the panel does not close it
    EXPECT_TRUE(owner.calls.empty());
}

TEST_F(BuyItemPopupLayerTest, TakingABoosterPackAddsSixToThatBoosterAndRefreshesTheToolbox) {
    for (int eid : {ItemEidCannon, ItemEidLaser, ItemEidShuffle}) {
        SCOPED_TRACE(eid);
        owner.calls.clear();
        owner.items.clear();
        // Boosters are numbered from 1, the array from 0, hence the index less one. All three are
        // read, so a pack credited to the wrong booster shows up too.
        const int before[] = {boosters(1), boosters(2), boosters(3)};
        open(eid, &owner);
        tap(popup->mainButton());
        for (int other = 1; other <= 3; ++other)
            EXPECT_EQ(boosters(other), before[other - 1] + (other == eid ? 6 : 0));
        EXPECT_EQ(owner.calls, std::vector<std::string>{"reloadItem"});
        ASSERT_EQ(owner.items.size(), 1u);
        EXPECT_EQ(owner.items[0].get(), item.get());
        // The pack is stored at once.
        EXPECT_EQ(fe::UserDefault::getInstance().getStringForKey("stusrd").empty(), false);
        // Shrinking, with its buttons off: a second tap adds nothing more.
        tap(popup->mainButton());
        EXPECT_EQ(boosters(eid), before[eid - 1] + 6);
        // The next two steps bracket the shrinking: still on the stage after 0.3 s, gone 0.05 s
        // later.
        run(0.3);
        EXPECT_EQ(popup->getParent(), scene);
        run(0.05);
        EXPECT_EQ(popup->getParent(), nullptr);
        EXPECT_EQ(owner.calls.size(), 1u);
    }
}

TEST_F(BuyItemPopupLayerTest, TakingTheLifePackFromTheMapAddsSixLivesEvenAboveFive) {
    GameData* data = GameData::getInstance();
    // The sum below rests on this start: 5 lives and 6 more make 11, with no cap at five.
    ASSERT_EQ(data->getLifeCount(), 5);
    const int lasers = boosters(ItemEidLaser);
    open(ItemEidLifePack, nullptr);
    tap(popup->mainButton());
    EXPECT_EQ(data->getLifeCount(), 11);
    EXPECT_EQ(boosters(ItemEidLaser), lasers);
    run(0.5);
    EXPECT_EQ(popup->getParent(), nullptr);
    EXPECT_TRUE(hostMessages.empty());
}

TEST_F(BuyItemPopupLayerTest, ThePopupKeepsItsItemSoTheOpenerMayLetGoOfIt) {
    open(ItemEidShuffle, &owner);
    const int before = boosters(ItemEidShuffle);
    item = nullptr;
    // Dropping the test's reference is not enough while the autorelease pool may still hold one;
    // after the drain the item lives on through the popup's own reference.
    fe::AutoreleasePool::current().drain();
    tap(popup->mainButton());
    EXPECT_EQ(boosters(ItemEidShuffle), before + 6);
}

TEST_F(BuyItemPopupLayerTest, ClosingGivesUpTheOfferWithoutAddingAnything) {
    const int lasers = boosters(ItemEidLaser);
    open(ItemEidLaser, &owner);
    // The counter belongs to the class and carries over from earlier tests, so only its growth by
    // one can be checked.
    const int closes = BuyItemPopupLayer::popupBuyLifeCount();
    tap(popup->closeButton());
    EXPECT_EQ(BuyItemPopupLayer::popupBuyLifeCount(), closes + 1);
    run(0.3);
    EXPECT_EQ(popup->getParent(), scene);
    run(0.05);
    EXPECT_EQ(popup->getParent(), nullptr);
    EXPECT_EQ(boosters(ItemEidLaser), lasers);
    EXPECT_TRUE(owner.calls.empty());
}

TEST_F(BuyItemPopupLayerTest, EveryNthCloseInTheProcessAsksForAnAdvertWhereTheOnlineSettingSaysSo) {
    struct Case {
        std::string freq;
        int every;  // 0: never
    };
    // A setting is read by its leading number, so "2 closes" means 2, while a text without one, or
    // an empty one, means no adverts. Seven closes in a row include at least two multiples of 3,
    // wherever the counter stands.
    for (const Case& c :
         {Case{"3", 3}, Case{"", 0}, Case{"0", 0}, Case{"2 closes", 2}, Case{"often", 0}}) {
        SCOPED_TRACE("lifeChaFreq=" + c.freq);
        setOnlineParam("lifeChaFreq", c.freq);
        for (int close = 0; close < 7; ++close) {
            hostMessages.clear();
            open(ItemEidLifePack, nullptr);
            CapturedLog log;
            tap(popup->closeButton());
            const int count = BuyItemPopupLayer::popupBuyLifeCount();
            EXPECT_TRUE(log.contains("m_popupBuyLifeCount: " + std::to_string(count)));
            EXPECT_TRUE(log.contains("BuyItemPopupLayer lifeChaFreq: " + std::to_string(c.every)));
            // The zero test must come first, as it keeps the remainder from dividing by zero. With
            // every third close and a counter going from 4 to 5 nothing is asked for; the next
            // close, 6, asks.
            const bool advert = c.every != 0 && count % c.every == 0;
            EXPECT_EQ(hostMessages, advert ? std::vector<std::string>{"showScreenAd"}
                                           : std::vector<std::string>{})
                << "close " << count;
            run(0.5);
        }
    }
}

TEST_F(BuyItemPopupLayerTest, WithoutTheAnalyticsKitNoAdvertIsAskedFor) {
    // At 1 each close would ask for an advert, so the silence below can only come from the
    // unloaded kit.
    setOnlineParam("lifeChaFreq", "1");
    fe::PluginManager::getInstance()->unloadPlugin(fe::AnalyticsUmeng::kName);
    for (int close = 0; close < 3; ++close) {
        open(ItemEidCannon, &owner);
        tap(popup->closeButton());
        run(0.5);
    }
    EXPECT_TRUE(hostMessages.empty());
}

TEST_F(BuyItemPopupLayerTest, ALeftOfferStopsMakingStars) {
    open(ItemEidCannon, &owner);
    tap(popup->closeButton());
    run(0.5);
    ASSERT_EQ(popup->getParent(), nullptr);
    // Stars left in the container when the popup went are still counted, so the baseline is taken
    // here and not assumed to be zero.
    const int left = starsShown();
    // Back on a stage, a stopped popup stays still: no timer comes back with it.
    scene->addChild(popup.get());
    run(2);
    EXPECT_EQ(starsShown(), left);
}

}  // namespace
