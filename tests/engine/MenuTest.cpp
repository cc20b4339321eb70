/*
 * Checks how a menu turns touches into item activations, how it lays out its items and how the
 * different kinds of item show their state. The fixture puts one sprite item on stage, and the
 * tests send presses, moves and releases to the dispatcher, then look at the item's selection and
 * at the senders its owner recorded. An item is selected while pressed and activated on release,
 * provided the touch is then still on it and it is still enabled. Later tests cover label items
 * and items whose pictures come from files or sprite frames.
 */
#include "EngineTestSupport.h"
#include "LabelTTF.h"
#include "LayerColor.h"
#include "Menu.h"
#include "MenuItemImage.h"
#include "MenuItemLabel.h"
#include "MenuItemSprite.h"
#include "PictureBytes.h"
#include "SpriteFrameCache.h"
#include "StageResourceTest.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace fe;
using fe::test::StageTest;

namespace {
// Stands in for the object that handles clicks, and keeps each sender in order so that tests can
// check both the count and the item.
class Owner : public Ref {
public:
    void itemClicked(Ref* sender) { clicked.push_back(sender); }
    std::vector<Ref*> clicked;
};

Node* image(float w, float h) {
    return LayerColor::create(Color4B(255, 255, 255, 255), w, h);
}

class MenuTouches : public StageTest {
protected:
    void SetUp() override {
        StageTest::SetUp();
        // The three pictures are normal, selected and disabled; each is a node of its own, since
        // the item shows one and hides the others.
        item = MenuItemSprite::create(image(100, 50), image(100, 50), image(100, 50), &owner,
                                      static_cast<SEL_MenuHandler>(&Owner::itemClicked));
        menu = Menu::create({item});
        // With the menu at the origin, item positions can be read as stage positions.
        menu->setPosition(0, 0);
        item->setPosition(200, 200);  // covers (150..250, 175..225)
        scene->addChild(menu);
    }
    void press(Point p) { touches().handleTouchBegan(1, p); }
    void move(Point p) { touches().handleTouchMoved(1, p); }
    void release(Point p) { touches().handleTouchEnded(1, p); }

    Owner owner;
    MenuItemSprite* item = nullptr;
    Menu* menu = nullptr;
};
}  // namespace

TEST_F(MenuTouches, ATapOnAnItemActivatesItOnRelease) {
    press(Point(200, 200));
    EXPECT_TRUE(item->isSelected());
    EXPECT_TRUE(item->getSelectedImage()->isVisible());
    EXPECT_FALSE(item->getNormalImage()->isVisible());
    // A press only selects; the handler must not have run before the release.
    EXPECT_TRUE(owner.clicked.empty());
    release(Point(200, 200));
    EXPECT_FALSE(item->isSelected());
    EXPECT_TRUE(item->getNormalImage()->isVisible());
    EXPECT_EQ(owner.clicked, (std::vector<Ref*>{item}));
}

TEST_F(MenuTouches, MovingOffBeforeReleaseActivatesNothing) {
    press(Point(200, 200));
    // x = 400 lies beyond the item's right edge at 250, so the selection drops while the touch is
    // still down.
    move(Point(400, 200));
    EXPECT_FALSE(item->isSelected());
    release(Point(400, 200));
    EXPECT_TRUE(owner.clicked.empty());
}

TEST_F(MenuTouches, MovingBackOnSelectsAgain) {
    press(Point(200, 200));
    move(Point(400, 200));
    move(Point(210, 210));
    EXPECT_TRUE(item->isSelected());
    release(Point(210, 210));
    EXPECT_EQ(owner.clicked.size(), 1u);
}

TEST_F(MenuTouches, DisabledItemsHiddenMenusAndDisabledMenusIgnoreTouches) {
    // Three reasons to ignore a tap are tried in turn, and the first two are undone before the
    // next, so each tap has a single cause to fail.
    item->setEnabled(false);
    EXPECT_TRUE(item->getDisabledImage()->isVisible());
    press(Point(200, 200));
    release(Point(200, 200));
    item->setEnabled(true);
    menu->setEnabled(false);
    press(Point(200, 200));
    release(Point(200, 200));
    menu->setEnabled(true);
    // Hides the scene and not the menu itself: a hidden ancestor must be enough to stop touches.
    scene->setVisible(false);
    press(Point(200, 200));
    release(Point(200, 200));
    EXPECT_TRUE(owner.clicked.empty());
    EXPECT_FALSE(item->isSelected());
}

TEST_F(MenuTouches, AnItemDisabledWhilePressedDoesNotFire) {
    press(Point(200, 200));
    item->setEnabled(false);
    release(Point(200, 200));
    EXPECT_TRUE(owner.clicked.empty());
}

TEST_F(MenuTouches, ATouchOutsideEveryItemFallsThroughToLayersBelow) {
    struct Catcher : Layer {
        // Counts the touch and then claims it; the comma makes true the returned value.
        bool onTouchBegan(Touch*) override { return ++caught, true; }
        int caught = 0;
    };
    RefPtr<Catcher> below = autoreleased(new Catcher());
    below->init();
    below->setTouchEnabled(true);
    scene->addChild(below);
    press(Point(10, 10));
    release(Point(10, 10));
    press(Point(200, 200));  // the menu's priority is lower: it claims first
    release(Point(200, 200));
    // Only the press at (10, 10) got past the menu. The layer was added later, but that does not
    // put it ahead of the menu's priority.
    EXPECT_EQ(below->caught, 1);
}

TEST_F(MenuTouches, AnItemMayRemoveItsMenuFromItsOwnCallback) {
    // The menu leaves the scene while its own release is still being handled, so the menu and item
    // must survive until that handling returns.
    item->setCallback([this](Ref*) { menu->removeFromParent(); });
    press(Point(200, 200));
    release(Point(200, 200));
    director().stepFrame(1.0f / 60);
    EXPECT_EQ(scene->getChildrenCount(), 0u);
    EXPECT_EQ(owner.clicked.size(), 1u);
}

TEST_F(MenuTouches, LeavingTheStageMidPressUnselects) {
    press(Point(200, 200));
    // The scene gives up its reference, but the one left in the pool by create still keeps the
    // menu alive, as no frame has drained the pool yet.
    menu->removeFromParentAndCleanup(false);
    EXPECT_FALSE(item->isSelected());
    scene->addChild(menu);
    release(Point(200, 200));  // the old touch ended off stage: no activation
    EXPECT_TRUE(owner.clicked.empty());
    press(Point(200, 200));
    release(Point(200, 200));
    EXPECT_EQ(owner.clicked.size(), 1u);
}

TEST_F(MenuTouches, TheHitAreaFollowsTheItemsTransform) {
    item->setScale(2);  // now (100..300, 150..250)
    // This point is outside the unscaled item, whose edges are at 250 and 225, and inside the
    // doubled one.
    press(Point(290, 240));
    release(Point(290, 240));
    EXPECT_EQ(owner.clicked.size(), 1u);
}

TEST_F(MenuTouches, AnItemFlattenedToNothingCoversNoPoint) {
    // Scaled to nothing, on its own or through its menu, the item's transform has no
    // inverse; the box of its size at the screen's corner must not take the tap.
    for (Node* flattened : {static_cast<Node*>(item), static_cast<Node*>(menu)}) {
        flattened->setScale(0);
        // The first point would fall into a 100 by 50 box at the corner, the second is the item's
        // usual centre; neither may hit.
        for (Point p : {Point(10, 10), Point(200, 200)}) {
            press(p);
            release(p);
        }
        flattened->setScale(1);
    }
    EXPECT_TRUE(owner.clicked.empty());
    // With the scale back at 1 the same item must work again, so the earlier silence came from the
    // flattening alone.
    press(Point(200, 200));
    release(Point(200, 200));
    EXPECT_EQ(owner.clicked.size(), 1u);
}

TEST(MenuLayout, AlignsItemsThroughItsOrigin) {
    MenuItemSprite* a = MenuItemSprite::create(image(100, 40), nullptr);
    MenuItemSprite* b = MenuItemSprite::create(image(60, 20), nullptr);
    Menu* m = Menu::create({a, b});
    // The column is 40 + 10 + 20 = 70 high and centred, so its top is at 35. The centre of a is 35
    // - 20 = 15, and that of b is 35 - 40 - 10 - 10 = -25.
    m->alignItemsVertically(10);
    EXPECT_EQ(a->getPosition(), Point(0, 15));
    EXPECT_EQ(b->getPosition(), Point(0, -25));
    // The row is 100 + 60 = 160 wide and starts at -80, which puts a at -80 + 50 = -30 and b at
    // -80 + 100 + 30 = 50.
    m->alignItemsHorizontally(0);
    EXPECT_EQ(a->getPosition(), Point(-30, 0));
    EXPECT_EQ(b->getPosition(), Point(50, 0));
    // This test has no fixture to drain the pool for it, so it does so itself.
    AutoreleasePool::current().drain();
}

using MenuLabels = StageTest;

TEST_F(MenuLabels, ALabelItemZoomsWhilePressedAndGreysWhenDisabled) {
    LabelTTF* text = LabelTTF::create("Play", "Arial", 30);
    int clicks = 0;
    MenuItemLabel* item = MenuItemLabel::create(text, [&](Ref*) { ++clicks; });
    Menu* menu = Menu::create({item});
    menu->setPosition(320, 500);
    scene->addChild(menu);
    touches().handleTouchBegan(1, Point(320, 500));
    // Twelve frames are enough for the zoom to reach its full 1.2.
    director().step(0.2);
    EXPECT_NEAR(item->getScale(), 1.2f, 1e-3f);
    touches().handleTouchEnded(1, Point(320, 500));
    EXPECT_EQ(clicks, 1);
    // No frame has run since the release, so the size must snap back at once and not by an action.
    EXPECT_FLOAT_EQ(item->getScale(), 1);
    item->setEnabled(false);
    EXPECT_EQ(text->getColor(), (Color3B{126, 126, 126}));
    item->setEnabled(true);
    // Enabling brings back the label's own colour from before it was greyed.
    EXPECT_EQ(text->getColor(), Color3B::WHITE);
}

TEST_F(MenuTouches, ItemsWhosePicturesOrLabelAreTakenAwayByHandForgetThem) {
    item->removeAllChildren();
    // Draining lets the removed pictures really be freed; a pointer the item had kept would now
    // lead to a dead node.
    AutoreleasePool::current().drain();
    EXPECT_EQ(item->getNormalImage(), nullptr);
    EXPECT_EQ(item->getSelectedImage(), nullptr);
    EXPECT_EQ(item->getDisabledImage(), nullptr);
    press(Point(200, 200));  // selects and unselects with no pictures to swap
    release(Point(200, 200));
    item->setEnabled(false);
    EXPECT_EQ(owner.clicked.size(), 1u);

    // This item has no parent, so without the reference the drain below would free it along with
    // its label.
    RefPtr<MenuItemLabel> label = MenuItemLabel::create(LabelTTF::create("Play", "Arial", 30));
    label->getLabel()->removeFromParent();
    AutoreleasePool::current().drain();
    EXPECT_EQ(label->getLabel(), nullptr);
    // Both calls would normally recolour the label and must cope with there being none.
    label->setEnabled(false);
    label->setDisabledColor(Color3B::RED);
}

using MenuImages = fe::test::StageResourceTest;

TEST_F(MenuImages, AnImageItemShowsItsPicturesAndTakesNewOnesFromFrames) {
    put("up.png", fe::test::solidPng(40, 20, 255, 0, 0, 255));
    put("down.png", fe::test::solidPng(40, 20, 0, 255, 0, 255));
    Owner owner;
    MenuItemImage* item = MenuItemImage::create("up.png", "down.png", &owner, &Owner::itemClicked);
    ASSERT_NE(item, nullptr);
    // The item takes its size from the normal picture.
    EXPECT_EQ(item->getContentSize(), Size(40, 20));
    EXPECT_EQ(item->getDisabledImage(), nullptr);
    Menu* menu = Menu::create({item});
    menu->setPosition(0, 0);
    item->setPosition(100, 100);
    scene->addChild(menu);
    touches().handleTouchBegan(1, Point(100, 100));
    EXPECT_TRUE(item->getSelectedImage()->isVisible());
    touches().handleTouchEnded(1, Point(100, 100));
    EXPECT_EQ(owner.clicked.size(), 1u);

    // A button built empty takes its picture from a frame, and its size with it.
    Texture2D* big = TextureCache::getInstance()->addImage("up.png");
    MenuItemImage* button = MenuItemImage::create();
    // The frame covers only part of the 40 by 20 texture, so the button must become 30 by 10, the
    // size of the frame's rectangle.
    button->setNormalSpriteFrame(SpriteFrame::createWithTexture(big, Rect(0, 0, 30, 10)));
    EXPECT_EQ(button->getContentSize(), Size(30, 10));
    button->setSelectedSpriteFrame(nullptr);  // logged, changes nothing
    EXPECT_EQ(button->getSelectedImage(), nullptr);
}

TEST_F(MenuImages, AMissingNormalPictureMakesNoItemAndSaysSoOnce) {
    fe::test::LogRecorder log;
    // The empty selected name is no error of its own, and the missing file must be named once, not
    // again by each step that gives up.
    EXPECT_EQ(MenuItemImage::create("gone.png", "", nullptr, nullptr), nullptr);
    EXPECT_EQ(log.countMentioning("gone.png"), 1u);
}
