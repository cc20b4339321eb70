/*
 * Checks the plain popup that other popups build on: where its parts stand, how it closes and how
 * it is attached to a layer. Each test shows a popup in the stage's host layer, taps it and looks
 * at its parent, which is null once it has closed. There is no exit animation here, so closing
 * takes effect within the tap. While attached, the popup takes the touches of the whole screen,
 * and those outside the panel close it.
 */
#include "BaseButton.h"
#include "BasePopupLayer.h"
#include "BasePopupLayerDelegate.h"
#include "PopupStage.h"

#include <gtest/gtest.h>

namespace popuptest {
namespace {

// A point of the screen well away from the panel.
const fe::Point kOutside(20, 20);

// The popup is placed at the middle of the screen but not yet shown; each test attaches it where
// it needs it.
class BasePopupLayerTest : public PopupStage {
protected:
    void SetUp() override {
        PopupStage::SetUp();
        popup = BasePopupLayer::create();
        ASSERT_NE(popup, nullptr);
        popup->setPosition(kWidth / 2, kHeight / 2);
    }
    fe::RefPtr<BasePopupLayer> popup;  // kept, as the screens that show popups keep them
};

TEST_F(BasePopupLayerTest, ThePanelAndItsCloseButtonStandAtTheCentreOverADimBackdrop) {
    const fe::Point c(kWidth / 2, kHeight / 2);
    EXPECT_EQ(popup->getContentSize(), fe::Size(kWidth, kHeight));
    EXPECT_EQ(popup->contentLayer()->getPosition(), c);
    EXPECT_EQ(popup->panel()->getPosition(), c);
    const fe::Size panel = popup->panel()->getContentSize();
    ASSERT_GT(panel.width, 0);
    // The button sits inside the panel's upper right corner, 29 left of its right edge and 68
    // below its top, so it follows the size of the panel picture.
    EXPECT_EQ(popup->closeButton()->getPosition(),
              fe::Point(c.x + panel.width / 2 - 29, c.y + panel.height / 2 - 68));
    EXPECT_EQ(popup->closeButton()->getParent(), popup->menu());
    EXPECT_EQ(popup->menu()->getLocalZOrder(), 4);
    EXPECT_EQ(popup->panel()->getLocalZOrder(), 1);
    EXPECT_EQ(popup->backdrop()->getParent(), popup);
    EXPECT_EQ(popup->backdrop()->getLocalZOrder(), -2);
    EXPECT_EQ(popup->backdrop()->getOpacity(), 166);
    EXPECT_EQ(popup->backdrop()->getColor(), fe::Color3B(0, 0, 0));
    EXPECT_FALSE(popup->isAnimating());
    EXPECT_EQ(popup->delegate(), nullptr);
}

TEST_F(BasePopupLayerTest, ATapOutsideThePanelClosesItButATapOnThePanelDoesNot) {
    popup->showInLayer(host);
    run(0);
    tap(centreOf(popup->panel()));
    EXPECT_EQ(popup->getParent(), host);
    tap(kOutside);
    EXPECT_EQ(popup->getParent(), nullptr);
}

TEST_F(BasePopupLayerTest, WhileAnimatingATapOutsideIsIgnored) {
    popup->showInLayer(host);
    run(0);
    // Set by hand because this popup has no animation of its own; the flag alone has to block the
    // tap.
    popup->setAnimating(true);
    tap(kOutside);
    EXPECT_EQ(popup->getParent(), host);
}

TEST_F(BasePopupLayerTest, TheCloseButtonClosesThePopup) {
    popup->showInLayer(host);
    run(0);
    tap(centreOf(popup->closeButton()));
    EXPECT_EQ(popup->getParent(), nullptr);
}

// A layer beneath that would take any touch it were offered.
class Beneath : public fe::Layer {
public:
    static Beneath* create() {
        auto* layer = new Beneath();
        layer->init();
        layer->setTouchEnabled(true);
        return fe::autoreleased(layer);
    }
    bool onTouchBegan(fe::Touch*) override {
        ++touched;
        return true;
    }
    int touched = 0;
};

TEST_F(BasePopupLayerTest, WhileUpItClaimsEveryTouchSoNothingBeneathHearsOne) {
    auto* beneath = Beneath::create();
    host->addChild(beneath);
    run(0);
    popup->showInLayer(host);
    run(0);
    tap(centreOf(popup->panel()));
    EXPECT_EQ(beneath->touched, 0);
    // The tap that closes the popup is used up by it and does not fall through. The next one
    // reaches the layer beneath, which proves that the layer could have heard the earlier ones.
    tap(kOutside);  // closes the popup
    EXPECT_EQ(beneath->touched, 0);
    tap(kOutside);
    EXPECT_EQ(beneath->touched, 1);
}

TEST_F(BasePopupLayerTest, ShowingItWhileAttachedElsewhereMovesItToTheNewLayer) {
    auto* other = fe::Layer::create();
    scene->addChild(other);
    popup->showInLayer(host);
    popup->showInLayer(other);
    EXPECT_EQ(popup->getParent(), other);
    EXPECT_EQ(host->getChildrenCount(), 0u);
    // Showing it where it already is must neither add it twice nor fail for having a parent.
    popup->showInLayer(other);
    EXPECT_EQ(other->getChildrenCount(), 1u);
    run(0);
    tap(kOutside);
    EXPECT_EQ(popup->getParent(), nullptr);
}

TEST_F(BasePopupLayerTest, TheDelegateIsKeptAsGiven) {
    struct Owner : BasePopupLayerDelegate {};
    Owner owner;
    popup->setDelegate(&owner);
    EXPECT_EQ(popup->delegate(), &owner);
}

}  // namespace
}  // namespace popuptest
