/*
 * Drives the game-over popup through its life: shown in a layer, dropping in, taking a choice,
 * flying out and only then reporting that choice to its owner. Taps and simulated time go in; the
 * order of entries in owner.calls, the popup's parent and its position are what the tests read
 * back. The laser stock decides what the play-on button does: with a laser the popup leaves, with
 * none a buying offer opens above it. That stock belongs to the current player, so tests that need
 * it empty clear it before tapping.
 */
#include "BuyItemPopupLayer.h"
#include "GameOverPopupLayer.h"
#include "GameScene.h"
#include "PlayPopupStage.h"

namespace {

class GameOverPopupLayerTest : public popuptest::PopupStage {
protected:
    void SetUp() override {
        PopupStage::SetUp();
        // Built and kept as the play screen builds and keeps it, shown on a stand-in.
        playScreen = fe::Layer::create();
        scene->addChild(playScreen);
        owner.host = playScreen;
        popup = GameOverPopupLayer::create();
        ASSERT_NE(popup, nullptr);
        popup->setPosition(fe::Point(320, 568));
        // The popup's menu takes the next lower number, -1001, and a lower number is asked first.
        // The laser offer must come before both the popup and its buttons, which the offer test
        // checks with these same values.
        popup->setTouchPriority(-1000);
        popup->setGameLayer(&owner);
    }
    void TearDown() override {
        // Gives up the test's own reference before the base class takes down the stage.
        popup = nullptr;
        PopupStage::TearDown();
    }

    // Shown, dropped in, buttons grown and still.
    void showAndSettle() {
        popup->showInLayer(playScreen);
        // Long enough for everything to rest: the menu is enabled at about 0.63 s and the laser
        // icon, the last to appear, is at full size by 1.29 s.
        run(1.5);
    }
    static int lasers() {
        return GameScene::currentPlayer()->getResourceInfo()->getResource(ItemEidLaser)->count();
    }
    static void setLasers(int n) {
        // The inventory is changed by an amount, not set, so the difference is added: with 2 in
        // stock and n = 0 this adds -2.
        GameScene::currentPlayer()->getResourceInfo()->addResource(ItemEidLaser, n - lasers());
    }
    // Being shown means being a child of the play screen; the popup leaves its parent when it has
    // flown out.
    bool shown() const { return popup->getParent() == playScreen; }
    // A point of the button that the offer's own buttons do not cover, so a tap there
    // reaches the button unless the offer takes it.
    static fe::Point clearOf(const fe::MenuItem* button, const BuyItemPopupLayer* offer) {
        const fe::Size size = button->getContentSize();
        // Tries 9 by 3 points inside the button, leaving out its edges, and returns the first that
        // lies on neither the offer's close button nor its main button. If none is free the test
        // is marked as failed, and the centre is returned only so that the caller can go on.
        for (int i = 1; i < 10; ++i)
            for (int j = 1; j < 4; ++j) {
                const fe::Point p = button->convertToWorldSpace(
                    fe::Point(size.width * i / 10, size.height * j / 4));
                if (!offer->closeButton()->containsWorldPoint(p) &&
                    !offer->mainButton()->containsWorldPoint(p))
                    return p;
            }
        ADD_FAILURE() << "the offer's buttons cover the whole button";
        return centreOf(button);
    }
    fe::Point contentPosition() const { return popup->contentLayer()->getPosition(); }

    fe::Layer* playScreen = nullptr;
    // Held by reference because the popup has no parent before it is shown and none after it has
    // left, yet the tests still read it then.
    fe::RefPtr<GameOverPopupLayer> popup;
};

TEST_F(GameOverPopupLayerTest, OffersTheLaserBesideThePlayOnButtonAndHidesTheCloseButton) {
    const fe::Point c(320, 568);
    fe::Node* content = popup->contentLayer();
    EXPECT_EQ(popup->menu()->getTouchPriority(), -1001);
    EXPECT_FALSE(popup->closeButton()->isVisible());
    EXPECT_FALSE(popup->closeButton()->isEnabled());

    ItemShowBoxLayer* box = popup->itemBox();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->getParent(), content);
    EXPECT_EQ(box->getZOrder(), 3);
    // Places are given as offsets from the popup's middle, so the box belongs at (320 - 116, 568 +
    // 76) = (204, 644).
    EXPECT_EQ(box->getPosition(), c + fe::Point(-116, 76));
    EXPECT_FLOAT_EQ(box->getScale(), 0.7f);
    EXPECT_FALSE(box->isIgnoreAnchorPointForPosition());
    ASSERT_NE(box->item(), nullptr);
    EXPECT_EQ(box->item()->eid(), ItemEidLaser);
    EXPECT_FALSE(box->numberSprite()->isVisible());

    EXPECT_TRUE(showsFrame(popup->separator(), "gameover-line.png"));
    EXPECT_EQ(popup->separator()->getPosition(), c + fe::Point(0, -70));
    EXPECT_EQ(popup->separator()->getZOrder(), 2);

    LevelNormalButton* playOn = popup->playOnButton();
    LevelNormalButton* giveUp = popup->giveUpButton();
    EXPECT_EQ(playOn->getParent(), popup->menu());
    EXPECT_EQ(giveUp->getParent(), popup->menu());
    EXPECT_EQ(playOn->getPosition(), c + fe::Point(-32, -148));
    EXPECT_EQ(playOn->getContentSize(), fe::Size(320, 82));
    EXPECT_EQ(giveUp->getPosition(), c + fe::Point(0, -246));
    EXPECT_EQ(playOn->getAnchorPoint(), fe::Point(0.5f, 0.5f));
    EXPECT_EQ(playOn->getZOrder(), 3);
    EXPECT_TRUE(showsFrame(playOn->getFront(), "popup-btn-playon.png"));
    EXPECT_TRUE(showsFrame(giveUp->getFront(), "popup-btn-giveup.png"));

    EXPECT_EQ(popup->titleLabel()->getString(), "Play on?");
    EXPECT_EQ(popup->titleLabel()->getFontName(), "AmericanTypewriter-CondensedBold");
    EXPECT_FLOAT_EQ(popup->titleLabel()->getFontSize(), 40);
    EXPECT_EQ(popup->titleLabel()->getPosition(), c + fe::Point(106, 130));
    EXPECT_EQ(popup->itemNameLabel()->getString(), "Laser");
    EXPECT_FLOAT_EQ(popup->itemNameLabel()->getFontSize(), 38);
    EXPECT_EQ(popup->itemNameLabel()->getPosition(), c + fe::Point(110, 60));
    EXPECT_EQ(popup->descriptionLabel()->getString(), box->item()->description());
    EXPECT_EQ(popup->descriptionLabel()->getDimensions(), fe::Size(224, 100));
    EXPECT_EQ(popup->descriptionLabel()->getPosition(), c + fe::Point(100, -24));
    for (fe::LabelTTF* label :
         {popup->titleLabel(), popup->itemNameLabel(), popup->descriptionLabel()}) {
        EXPECT_EQ(label->getParent(), content);
        EXPECT_EQ(label->getZOrder(), 3);
    }

    EXPECT_TRUE(showsFrame(popup->laserIcon(), "lasergun-icon.png"));
    EXPECT_EQ(popup->laserIcon()->getParent(), content);
    EXPECT_EQ(popup->laserIcon()->getZOrder(), 4);
    // The icon sits off the right end of the play-on button: the button's centre is x = 288, half
    // its width of 320 leads to 448, and 32 more gives 480. Its height is 420 + 18 = 438.
    EXPECT_EQ(popup->laserIcon()->getPosition(), fe::Point(320 - 32 + 160 + 32, 568 - 148 + 18));
    EXPECT_TRUE(showsFrame(popup->sightLight(), "gunsight-light-point.png"));
    EXPECT_EQ(popup->sightLight()->getParent(), popup->laserIcon());
    // Relative to the laser icon, its parent, so the light moves and scales along with the icon.
    EXPECT_EQ(popup->sightLight()->getPosition(), fe::Point(0, 90));
}

TEST_F(GameOverPopupLayerTest, DropsInFromBelowBouncesAndTakesChoicesOnlyOnceItHasLanded) {
    popup->showInLayer(playScreen);
    EXPECT_TRUE(shown());
    // The content starts 1136 below its resting height of 568, and the menu stays off until it has
    // landed.
    EXPECT_EQ(contentPosition(), fe::Point(320, -568));
    EXPECT_FALSE(popup->menu()->isEnabled());
    struct Moment {
        double at;
        float y, scaleX, scaleY;
        bool menuOn;
    };
    double now = 0;
    // The content arrives at 0.2333 s, overshoots by 31 while slightly stretched, sinks to 10
    // below its place and settles at 0.6333 s. The last rise speeds up: with nine tenths of its
    // time gone it has covered 0.81 of the 10, so 558 + 8.1 = 566.1. That row also shows the menu
    // still off just before landing.
    for (const Moment m :
         {Moment{0.2333, 568, 1, 1, false}, Moment{0.3333, 599, 1.02f, 0.98f, false},
          Moment{0.4333, 568, 1, 1, false}, Moment{0.5333, 558, 1, 1, false},
          Moment{0.6233, 566.1f, 1, 1, false}, Moment{0.6333, 568, 1, 1, true}}) {
        frame(m.at - now);
        now = m.at;
        SCOPED_TRACE(m.at);
        EXPECT_NEAR(contentPosition().y, m.y, 0.5f);
        EXPECT_FLOAT_EQ(contentPosition().x, 320);
        EXPECT_NEAR(popup->contentLayer()->getScaleX(), m.scaleX, 1e-3f);
        EXPECT_NEAR(popup->contentLayer()->getScaleY(), m.scaleY, 1e-3f);
        EXPECT_EQ(popup->menu()->isEnabled(), m.menuOn);
    }
}

TEST_F(GameOverPopupLayerTest, ButtonsPopInAfterTheirDelaysAndTheLaserAfterASecond) {
    popup->showInLayer(playScreen);
    // The checks fall at 0.59, 0.69, 0.99 and 1.29 s after showing, each between two starts, so
    // they prove the order: play-on button, give-up button, laser icon.
    run(0.59);
    EXPECT_FLOAT_EQ(popup->playOnButton()->getScale(), 0);
    EXPECT_FLOAT_EQ(popup->giveUpButton()->getScale(), 0);
    run(0.1);
    EXPECT_GT(popup->playOnButton()->getScale(), 0);
    EXPECT_FLOAT_EQ(popup->giveUpButton()->getScale(), 0);
    run(0.3);
    EXPECT_GT(popup->giveUpButton()->getScale(), 0);
    EXPECT_FLOAT_EQ(popup->laserIcon()->getScale(), 0);
    run(0.3);
    EXPECT_FLOAT_EQ(popup->laserIcon()->getScale(), 1);
}

TEST_F(GameOverPopupLayerTest, TheSightLightPulsesOnAHalfSecondBeat) {
    popup->showInLayer(playScreen);
    struct Moment {
        double at;
        float scale;
    };
    double now = 0;
    // One beat dips to 0.8, returns to 1, dips again, swells to 1.14 and is back at 1 after 0.5 s.
    // The last row, a twelfth of a second later, shows the dip of the next beat.
    for (const Moment m :
         {Moment{1.0 / 12, 0.8f}, Moment{2.0 / 12, 1}, Moment{3.0 / 12, 0.8f},
          Moment{3.0 / 12 + 0.125, 1.14f}, Moment{0.5, 1}, Moment{0.5 + 1.0 / 12, 0.8f}}) {
        frame(m.at - now);
        now = m.at;
        SCOPED_TRACE(m.at);
        EXPECT_NEAR(popup->sightLight()->getScale(), m.scale, 0.02f);
    }
}

TEST_F(GameOverPopupLayerTest,
       PlayingOnWithALaserInStockHandsTheChoiceOverOnceThePopupHasFlownOut) {
    ASSERT_EQ(lasers(), 2);
    showAndSettle();
    tap(popup->playOnButton());
    // The tap only starts the flight out; the owner hears of the choice when the popup is gone.
    EXPECT_TRUE(owner.calls.empty());
    EXPECT_FALSE(popup->menu()->isEnabled());
    tap(popup->playOnButton());  // leaving: a second tap is not a second choice
    run(0.1);
    // Before leaving, the content first lifts by 20 to 588. The drop after it takes 1/6 s, so the
    // whole exit lasts about 0.267 s, and the next checks look at 0.247 s and 0.287 s, on either
    // side of that end.
    EXPECT_NEAR(contentPosition().y, 588, 0.5f);
    EXPECT_TRUE(shown());
    run(1.0 / 6 - 0.02);
    EXPECT_TRUE(owner.calls.empty());
    run(0.04);
    EXPECT_EQ(owner.calls, std::vector<std::string>{"playon"});
    EXPECT_FALSE(shown());
    EXPECT_TRUE(popup->isPlayOnChosen());
    EXPECT_EQ(contentPosition(), fe::Point(320, -568));
    // Firing the laser is the play screen's business.
    EXPECT_EQ(lasers(), 2);
}

TEST_F(GameOverPopupLayerTest, GivingUpHandsTheChoiceOverOnceThePopupHasFlownOut) {
    showAndSettle();
    tap(popup->giveUpButton());
    // Just short of the exit's 0.267 s; the further 0.05 s passes it.
    run(0.25);
    EXPECT_TRUE(owner.calls.empty());
    run(0.05);
    EXPECT_EQ(owner.calls, std::vector<std::string>{"giveup"});
    EXPECT_FALSE(shown());
    EXPECT_FALSE(popup->isPlayOnChosen());
}

TEST_F(GameOverPopupLayerTest,
       PlayingOnWithoutALaserOpensTheLaserOfferAboveAndPlaysOnOnceItIsTaken) {
    setLasers(0);
    showAndSettle();
    tap(popup->playOnButton());
    // With no laser the offer is asked for at once, without a flight out, and the popup stays up
    // with its menu on.
    EXPECT_EQ(owner.calls, std::vector<std::string>{"buyItem"});
    ASSERT_NE(owner.opened, nullptr);
    BuyItemPopupLayer* offer = owner.opened.get();
    EXPECT_EQ(offer->item()->eid(), ItemEidLaser);
    EXPECT_TRUE(shown());
    EXPECT_TRUE(popup->menu()->isEnabled());
    // The offer is asked before the popup and its buttons.
    EXPECT_EQ(offer->getTouchPriority(), -1001);
    EXPECT_EQ(offer->menu()->getTouchPriority(), -1002);
    EXPECT_EQ(popup->getTouchPriority(), -1000);
    EXPECT_EQ(popup->menu()->getTouchPriority(), -1001);
    run(0.5);

    // Beneath the offer the popup's buttons do not react.
    tap(clearOf(popup->giveUpButton(), offer));
    tap(clearOf(popup->playOnButton(), offer));
    // A choice taken by mistake would be reported within 0.3 s, so after a full second an
    // unchanged list proves that neither tap got through.
    run(1);
    EXPECT_EQ(owner.calls, std::vector<std::string>{"buyItem"});

    tap(offer->mainButton());
    // The purchase adds six to an empty stock, and the owner is told to reload the item in the
    // same step, before the offer has closed.
    EXPECT_EQ(lasers(), 6);
    EXPECT_EQ(owner.calls, (std::vector<std::string>{"buyItem", "reloadItem"}));
    run(0.5);
    EXPECT_EQ(offer->getParent(), nullptr);
    EXPECT_TRUE(shown());

    // The purchase does not play on by itself; the player has to tap again, and now the stock lets
    // the popup leave.
    tap(popup->playOnButton());
    run(0.5);
    EXPECT_EQ(owner.calls, (std::vector<std::string>{"buyItem", "reloadItem", "playon"}));
    EXPECT_FALSE(shown());
}

TEST_F(GameOverPopupLayerTest, ClosingTheLaserOfferLeavesThePopupWaitingForAChoice) {
    setLasers(0);
    showAndSettle();
    tap(popup->playOnButton());
    ASSERT_NE(owner.opened, nullptr);
    run(0.5);
    tap(owner.opened->closeButton());
    run(0.5);
    EXPECT_EQ(owner.opened->getParent(), nullptr);
    EXPECT_TRUE(shown());
    tap(popup->giveUpButton());
    run(0.5);
    // No reloadItem entry stands between the two, because closing the offer bought nothing.
    EXPECT_EQ(owner.calls, (std::vector<std::string>{"buyItem", "giveup"}));
}

TEST_F(GameOverPopupLayerTest, TapsOutsideTheButtonsNeverCloseIt) {
    popup->showInLayer(playScreen);
    const fe::Point panel = centreOf(popup->panel());
    const fe::Point close = centreOf(popup->closeButton());
    // The first round begins while the popup is still dropping in, the second long after it has
    // landed, because each tap is followed by half a second.
    for (double at : {0.1, 1.5}) {
        SCOPED_TRACE(at);
        run(at);
        for (fe::Point p :
             {fe::Point(10, 10), fe::Point(630, 1126), fe::Point(320, 1100), panel, close}) {
            tap(p);
            run(0.5);
            EXPECT_TRUE(shown());
        }
    }
    EXPECT_TRUE(owner.calls.empty());
}

TEST_F(GameOverPopupLayerTest, AskedToShowWhileShownItCarriesOnAsItWas) {
    popup->showInLayer(playScreen);
    // At 0.2 s the content is still on its way up, so a restarted drop would show as a jump back
    // to -568.
    run(0.2);
    const fe::Point during = contentPosition();
    popup->showInLayer(playScreen);
    EXPECT_EQ(contentPosition(), during);
    run(1.3);
    // And while the laser offer is up above it.
    setLasers(0);
    tap(popup->playOnButton());
    ASSERT_NE(owner.opened, nullptr);
    popup->showInLayer(playScreen);
    EXPECT_EQ(contentPosition(), fe::Point(320, 568));
    EXPECT_TRUE(popup->menu()->isEnabled());
    EXPECT_EQ(owner.opened->getParent(), playScreen);
}

TEST_F(GameOverPopupLayerTest, ShownWhileAnOfferFromTheToolboxIsUpItWaitsBeneathTheOffer) {
    // The tray fills while the player looks at a booster offer.
    fe::RefPtr<ItemModel> cannon = popuptest::makeItem(ItemEidCannon);
    // Called directly, as the popup is not up yet. This call is the buyItem entry that the later
    // lists begin with.
    owner.buyItem(cannon.get());
    fe::RefPtr<BuyItemPopupLayer> offer = owner.opened;
    run(0.5);
    popup->showInLayer(playScreen);
    run(1.5);
    ASSERT_TRUE(popup->menu()->isEnabled());
    // Drawn above it (z-order 10) and asked first for every touch.
    EXPECT_GT(offer->getZOrder(), popup->getZOrder());
    tap(clearOf(popup->giveUpButton(), offer.get()));
    tap(clearOf(popup->playOnButton(), offer.get()));
    run(1);
    EXPECT_EQ(owner.calls, std::vector<std::string>{"buyItem"});
    EXPECT_TRUE(shown());

    tap(offer->closeButton());
    run(0.5);
    ASSERT_EQ(offer->getParent(), nullptr);
    tap(popup->giveUpButton());
    run(0.5);
    EXPECT_EQ(owner.calls, (std::vector<std::string>{"buyItem", "giveup"}));
}

TEST_F(GameOverPopupLayerTest, ShownAgainItDropsInAnewWithItsBoxMovingAndTheLastChoiceForgotten) {
    showAndSettle();
    tap(popup->playOnButton());
    run(0.5);
    ASSERT_EQ(owner.calls, std::vector<std::string>{"playon"});

    popup->showInLayer(playScreen);
    EXPECT_EQ(contentPosition(), fe::Point(320, -568));
    EXPECT_FALSE(popup->isPlayOnChosen());
    // Read straight after showing, because the light's angle may carry over from the first time;
    // only the turn since then counts. The 75 degrees expected over 1.5 s are 50 a second.
    const float turned = popup->itemBox()->lightSprite()->getRotation();
    run(1.5);
    EXPECT_NEAR(popup->itemBox()->lightSprite()->getRotation() - turned, 75, 1);
    EXPECT_FLOAT_EQ(popup->playOnButton()->getScale(), 1);
    EXPECT_FLOAT_EQ(popup->laserIcon()->getScale(), 1);
    tap(popup->giveUpButton());
    run(0.5);
    EXPECT_EQ(owner.calls, (std::vector<std::string>{"playon", "giveup"}));
}

TEST_F(GameOverPopupLayerTest, WithoutAGameLayerAChoiceOnlyClosesIt) {
    popup->setGameLayer(nullptr);
    showAndSettle();
    // An empty stock sends the play-on button towards the offer instead of the exit, which is the
    // path that needs an owner.
    setLasers(0);
    tap(popup->playOnButton());  // nobody to open the offer
    EXPECT_TRUE(shown());
    tap(popup->giveUpButton());
    run(0.5);
    EXPECT_FALSE(shown());
    EXPECT_TRUE(owner.calls.empty());
}

TEST_F(GameOverPopupLayerTest, CanBeBuiltByDefaultConstructionAndInitialisation) {
    auto* built = new GameOverPopupLayer();
    ASSERT_TRUE(built->init());
    EXPECT_NE(built->playOnButton(), nullptr);
    EXPECT_EQ(built->menu()->getTouchPriority(), -1001);
    // The test owns what it made with new, so it gives up that reference itself.
    built->release();
}

}  // namespace
