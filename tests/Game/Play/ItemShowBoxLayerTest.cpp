/*
 * Checks the item box on a launched game: where its sprites stand, how they move over time, and
 * what changes when an item is set. Each test gets a new box on the scene from SetUp, then steps
 * virtual time with run() and reads the sprites back. Pictures are compared through the sprite
 * frame cache, which the launch in the base SetUp prepares.
 */
#include "ItemShowBoxLayer.h"
#include "PlayPopupStage.h"

namespace {

using popuptest::makeItem;

class ItemShowBoxLayerTest : public popuptest::PopupStage {
protected:
    void SetUp() override {
        // Must come first: it creates the scene that the box is added to. If the assert below
        // fails, the test body is not run.
        PopupStage::SetUp();
        box = ItemShowBoxLayer::create();
        ASSERT_NE(box, nullptr);
        scene->addChild(box);
    }
    // Not an owning pointer: the scene's reference keeps the box alive, so a test that takes it
    // off must hold its own.
    ItemShowBoxLayer* box = nullptr;
};

TEST_F(ItemShowBoxLayerTest, IsAsLargeAsItsFrameWithLightIconAndNumberAroundTheMiddle) {
    fe::SpriteFrame* frame =
        fe::SpriteFrameCache::getInstance()->getSpriteFrameByName("item-popup-itembox.png");
    ASSERT_NE(frame, nullptr);
    const fe::Size size = box->getContentSize();
    EXPECT_EQ(size, frame->getOriginalSize());
    const fe::Point centre(size.width / 2, size.height / 2);
    EXPECT_EQ(box->lightSprite()->getPosition(), centre);
    EXPECT_EQ(box->iconSprite()->getPosition(), centre + fe::Point(0, -4));
    EXPECT_EQ(box->numberSprite()->getPosition(), centre + fe::Point(100, -70));
    EXPECT_TRUE(showsFrame(box->iconSprite(), "item-bigicon-1.png"));
    // The picture shown before an item is set; setItem replaces it.
    EXPECT_TRUE(showsFrame(box->numberSprite(), "item-popup-num2.png"));
    EXPECT_TRUE(showsFrame(box->lightSprite(), "item-popup-light.png"));
    // The box picture itself lies under the others, centred.
    auto sprites = childrenOf<fe::Sprite>(box);
    ASSERT_EQ(sprites.size(), 4u);
    EXPECT_TRUE(showsFrame(sprites.front(), "item-popup-itembox.png"));
    EXPECT_EQ(sprites.front()->getPosition(), centre);
}

TEST_F(ItemShowBoxLayerTest,
       TheLightTurnsTenDegreesEveryFifthOfASecondAndTheIconBobsOnATwoSecondBeat) {
    const fe::Size size = box->getContentSize();
    const float x = size.width / 2, y = size.height / 2;
    struct Moment {
        double at;
        float rotation, iconY;
    };
    double now = 0;
    // The light turns 10 degrees per 0.2 s, or 50 a second, hence 25 at 0.5 s. The icon sinks 10
    // from its rest at y - 4 in one second and rises in the next: y - 9 halfway, y - 14 at 1 s, y
    // - 4 at 2 s, and low again at 3 s.
    for (const Moment m : {Moment{0.5, 25, y - 9}, Moment{1.0, 50, y - 14}, Moment{1.5, 75, y - 9},
                           Moment{2.0, 100, y - 4}, Moment{3.0, 150, y - 14}}) {
        // Moments count from the start while run() takes a span, so only the difference is
        // stepped.
        run(m.at - now);
        now = m.at;
        SCOPED_TRACE(m.at);
        EXPECT_NEAR(box->lightSprite()->getRotation(), m.rotation, 0.2f);
        EXPECT_NEAR(box->iconSprite()->getPosition().y, m.iconY, 0.2f);
        EXPECT_FLOAT_EQ(box->iconSprite()->getPosition().x, x);
    }
}

TEST_F(ItemShowBoxLayerTest, TakenOffWithCleanUpAndPutBackItMovesAgain) {
    // Without this reference, removal could destroy the box before it is put back.
    fe::RefPtr<ItemShowBoxLayer> held(box);
    run(0.5);
    box->removeFromParent();
    scene->addChild(box);
    const float turned = box->lightSprite()->getRotation();
    const fe::Size size = box->getContentSize();
    // After half a second the icon was at y - 9; it must be back at rest before time runs on, or
    // the next bob would start too low.
    EXPECT_FLOAT_EQ(box->iconSprite()->getPosition().y, size.height / 2 - 4);
    run(1.0);
    // Measured from the angle at re-entry, whatever that is. A second turn running beside the
    // first would give 100 instead of 50.
    EXPECT_NEAR(box->lightSprite()->getRotation() - turned, 50, 0.2f);
    EXPECT_NEAR(box->iconSprite()->getPosition().y, size.height / 2 - 14, 0.2f);
}

TEST_F(ItemShowBoxLayerTest, AnItemShowsItsBigIconAndPackSizeAndTheNumberCanBeHidden) {
    for (int eid : {ItemEidCannon, ItemEidLaser, ItemEidShuffle, ItemEidLifePack}) {
        SCOPED_TRACE(eid);
        fe::RefPtr<ItemModel> item = makeItem(eid);
        box->setItem(item.get());
        EXPECT_EQ(box->item(), item.get());
        EXPECT_TRUE(showsFrame(box->iconSprite(), "item-bigicon-" + std::to_string(eid) + ".png"));
        EXPECT_TRUE(showsFrame(box->numberSprite(), "item-popup-num6.png"));
        EXPECT_TRUE(box->numberSprite()->isVisible());
    }
    box->hideNumber();
    EXPECT_FALSE(box->numberSprite()->isVisible());
}

TEST_F(ItemShowBoxLayerTest, TheBoxKeepsItsItemAliveAfterTheOpenerLetsGo) {
    {
        fe::RefPtr<ItemModel> item = makeItem(ItemEidShuffle);
        box->setItem(item.get());
    }
    // Releases any references still waiting in the pool, so that only the box's own can keep the
    // item alive.
    fe::AutoreleasePool::current().drain();
    ASSERT_NE(box->item(), nullptr);
    EXPECT_EQ(box->item()->eid(), ItemEidShuffle);
}

}  // namespace
