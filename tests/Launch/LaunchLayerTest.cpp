// The level map built from the shipped data: its layers, the buttons and their locks, the
// current level, the opening scroll, the sky decorations and the host message.
#include "BaseGarnish.h"
#include "CloudGenerator.h"
#include "LaunchLayerTestStage.h"
#include "LifeSprite.h"
#include "SettingLayer.h"
#include "UserElementProvider.h"

#include <algorithm>
#include <random>

using maptest::kH;
using maptest::kW;
using maptest::MapStage;

using LevelMap = MapStage;

namespace {
// Texture paths are whole paths; the game names them from the resource folder.
bool shows(const fe::Sprite* s, const std::string& file) {
    // The conditional makes a temporary string, which the reference keeps alive to the end of the
    // function. A sprite without a texture gets an empty path and so matches no real name.
    const std::string& path = s->getTexture() ? s->getTexture()->getPath() : std::string();
    // The length test has to come first: the sizes are unsigned, so a path shorter than the name
    // would wrap the subtraction round to a huge start position and make compare throw.
    return path.size() >= file.size() &&
           path.compare(path.size() - file.size(), file.size(), file) == 0;
}
}  // namespace

TEST_F(LevelMap, TheFarAndNearPicturesStandAtTheirScalesAndPlaces) {
    openMap();
    EXPECT_EQ(map->getContentSize(), fe::Size(kW, kH));
    fe::Node* back = map->backgroundLayer();
    fe::Node* content = map->contentLayer();
    EXPECT_FLOAT_EQ(back->getScale(), 0.7f);
    EXPECT_EQ(back->getAnchorPoint(), fe::Point(0.5f, 0));
    EXPECT_FLOAT_EQ(back->getPositionX(), kW / 2 - 15);
    EXPECT_FLOAT_EQ(content->getScale(), 0.65f);
    EXPECT_EQ(content->getAnchorPoint(), fe::Point(0.5f, 0));
    EXPECT_FLOAT_EQ(content->getPositionX(), kW / 2);
    EXPECT_EQ(content->getContentSize(), fe::Size(kW, 41190));

    // The bottom picture and 38 tiles, stacked with a 2-point overlap at the first seam;
    // the sky's stars and meteors come after them.
    std::vector<fe::Sprite*> tiles;
    // Only the first 39 children of order 0 are taken, so the sky's sprites, added later, stay out
    // of the list and the static_cast meets nothing but the stacked pictures.
    for (fe::Node* child : back->getChildren())
        if (child->getLocalZOrder() == 0 && tiles.size() < 39)
            tiles.push_back(static_cast<fe::Sprite*>(child));
    ASSERT_EQ(tiles.size(), 39u);
    EXPECT_TRUE(shows(tiles[0], "launch/launch-bottom-back.png"));
    // The 2 points come off once, here. After that each tile adds its full height, so y is the
    // foot of the next tile and, when the loop ends, the height the whole layer must have.
    float y = tiles[0]->getContentSize().height - 2;
    for (size_t i = 1; i < tiles.size(); ++i) {
        // Tiles 1 to 5 each have a picture of their own; from tile 6 up to 38 the sixth one
        // repeats.
        const int kind = std::min<int>(static_cast<int>(i), 6);
        char name[48];
        std::snprintf(name, sizeof name, "launch/background/launch-bg-%02d.png", kind);
        EXPECT_TRUE(shows(tiles[i], name)) << i;
        EXPECT_EQ(tiles[i]->getPosition(), fe::Point(kW / 2 + 15, y)) << i;
        y += tiles[i]->getContentSize().height;
    }
    EXPECT_EQ(back->getContentSize(), fe::Size(kW, y));

    int racks = 0;
    for (fe::Node* child : content->getChildren()) {
        auto* s = dynamic_cast<fe::Sprite*>(child);
        // Buttons and decorations share this layer, so racks are told apart by their picture.
        if (!s || !shows(s, "launch/launch-rack.png")) continue;
        // The count so far doubles as the expected index, so racks must come in child order from
        // the bottom up. The last, index 18, stands at 100 + 2210 * 18 = 39880.
        EXPECT_EQ(s->getLocalZOrder(), racks);
        EXPECT_EQ(s->getPosition(), fe::Point(kW / 2, 100 + 2210.f * static_cast<float>(racks)));
        ++racks;
    }
    EXPECT_EQ(racks, 19);
    // The top cloud closes the picture, above everything on it.
    fe::Node* top = content->getChildren().at(content->getChildrenCount() - 1);
    // Racks have orders 0 to 18 and buttons 100, so 1000 keeps the cloud in front of them and last
    // in the child list.
    EXPECT_EQ(top->getLocalZOrder(), 1000);
    EXPECT_EQ(top->getAnchorPoint(), fe::Point(0.5f, 1));
    EXPECT_EQ(top->getPosition(), fe::Point(kW / 2, 41190 + 40));
    ASSERT_EQ(top->getChildrenCount(), 1u);
    EXPECT_EQ(top->getChildren().at(0)->getPosition(),
              fe::Point(top->getContentSize().width / 2, top->getContentSize().height / 2));

    // The bounds leave 5 points at the bottom and 195 at the top.
    EXPECT_EQ(map->scrollBounds(), fe::Rect(0, 5, kW, 0.65f * 41190 - kH - 200));
    // Comparing the whole list also proves that opening the map sends this message once and no
    // other.
    EXPECT_EQ(hostMessages, std::vector<std::string>{"startChartboost"});
}

TEST_F(LevelMap, ButtonsStandOnTheirPlacesAndOnlyTheNextUnwonLevelIsOpen) {
    winLevels(6);
    openMap();
    ASSERT_EQ(map->levelSprites().size(), 400u);
    // The sample takes won levels, the open one (7), its first locked neighbour (8), one further
    // up and the last.
    for (int level : {1, 2, 7, 8, 23, 400}) {
        LevelSprite* b = map->findLevelSprite(level);
        ASSERT_TRUE(b) << level;
        const fe::Point place = record(level)->levelModel()->position();
        // Stored places count from the middle of the screen's width and from 100 points above the
        // layer's foot, the height of the first rack.
        EXPECT_EQ(b->getPosition(), fe::Point(kW / 2 + place.x, place.y + 100)) << level;
        EXPECT_EQ(b->getParent(), map->contentLayer());
        EXPECT_EQ(b->getLocalZOrder(), 100);
        EXPECT_EQ(b->isLocked(), level > 7) << level;
        EXPECT_EQ(b->starCount(), level <= 6 ? 3 : 0) << level;
    }
    EXPECT_FALSE(map->findLevelSprite(401));
}

TEST_F(LevelMap, TheCurrentLevelIsTheHighestUnlockedOneWhateverTheRecordsOrder) {
    winLevels(11);
    // A stray win further up opens the level after it too.
    record(30)->setIsChallenged(true);
    LevelRecordInfo* info = player()->getLevelRecordInfo();
    // The copy holds counted references, so the records outlive their removal from the player's
    // list until they are added again in the new order.
    std::vector<fe::RefPtr<UserElement>> order(info->elements().begin(), info->elements().end());
    // A fixed seed gives the same order on each run with the same standard library, so a failure
    // can be repeated.
    std::mt19937 shuffle(7);
    std::shuffle(order.begin(), order.end(), shuffle);
    for (auto& e : order) info->removeElement(e.get());
    for (auto& e : order) info->addElement(e.get());
    // Guards the test itself: had level 1 stayed in front, the shuffle might have proved little.
    ASSERT_NE(dynamic_cast<LevelRecord*>(info->elements().at(0))->eid(), 1);

    openMap();
    ASSERT_TRUE(map->currentLevel());
    // Winning 30 opens 31, and that beats 12, which the unbroken run of wins opened. Level 13
    // stays locked, so the gap between them is not filled in.
    EXPECT_EQ(map->currentLevel()->getTag(), 31);
    EXPECT_FALSE(map->findLevelSprite(12)->isLocked());
    EXPECT_TRUE(map->findLevelSprite(13)->isLocked());
    EXPECT_FALSE(map->findLevelSprite(31)->isLocked());
    int highlighted = 0;
    for (LevelSprite* b : map->levelSprites()) highlighted += b->isHighlighted();
    EXPECT_EQ(highlighted, 1);
    EXPECT_TRUE(map->currentLevel()->isHighlighted());
}

TEST_F(LevelMap, OpensCentredOnTheStoredLevelOnceTheOpeningScrollEnds) {
    winLevels(60);
    GameData::getInstance()->setCurrentLevel(50);
    // The map is staged by hand because openMap also runs a frame, and that would end the waiting
    // state checked below.
    map = LaunchLayer::create();
    map->setIgnoreAnchorPointForPosition(false);
    map->setAnchorPoint(fe::Point(0.5f, 0));
    map->setPosition(fe::Point(kW / 2, 0));
    scene->addChild(map.get());
    // Until the opening scroll's call-back the map takes no touches.
    EXPECT_FALSE(map->isEntered());
    EXPECT_FALSE(map->isTouchEnabled());
    LevelSprite* fifty = map->findLevelSprite(50);
    // The half height is added in screen points, without the content layer's scale of 0.65; the
    // map centres on exactly this point, not on the button's drawn middle.
    const float y = map->contentLayer()->convertToWorldSpace(fifty->getPosition()).y +
                    fifty->getContentSize().height * 0.5f;
    // Already moved: the scroll itself is not animated, only its call-back waits.
    EXPECT_NEAR(y, kH / 2, 0.01);
    EXPECT_FLOAT_EQ(contentY(), -map->scrollOffset().y);
    // The far layer follows at 0.52 of the near one's pace: an offset of 1000 puts the content at
    // -1000 and the background at -520.
    EXPECT_FLOAT_EQ(map->backgroundLayer()->getPositionY(), -0.52f * map->scrollOffset().y);
    frame();
    EXPECT_TRUE(map->isEntered());
    EXPECT_TRUE(map->isTouchEnabled());
}

TEST_F(LevelMap, AStoredLevelWithoutAButtonOpensOnTheHighestUnlockedLevel) {
    // The list has to be swapped before any record is touched or the map is built, since both draw
    // on it.
    useShortLevelList();
    winLevels(2);
    GameData::getInstance()->setCurrentLevel(250);
    openMap();
    ASSERT_EQ(map->levelSprites().size(), 5u);
    // 250 is outside the five-level list, so the map falls back on level 3, opened by the win on
    // level 2.
    EXPECT_EQ(map->currentLevel()->getTag(), 3);
    EXPECT_TRUE(map->isEntered());
    // Level 3 is low on the picture, so the map stays on its bottom end.
    EXPECT_FLOAT_EQ(map->scrollOffset().y, 0);

    // The same fallback high up the full map.
    map->removeFromParent();
    map = nullptr;
    // The player and the level list are dropped along with the old map, and the shipped search
    // paths return before winLevels runs, so the second half works on the full list. Wins up to 80
    // make 81 the fallback.
    GameScene::purgeSingleton();
    fe::FileUtils::getInstance()->setSearchPaths({"res/g", "res"});
    GameDataHelper::defaultHelper()->purgeLevelList();
    winLevels(80);
    GameData::getInstance()->setCurrentLevel(999);
    openMap();
    LevelSprite* current = map->currentLevel();
    ASSERT_EQ(current->getTag(), 81);
    EXPECT_NEAR(map->contentLayer()->convertToWorldSpace(current->getPosition()).y +
                    current->getContentSize().height / 2,
                kH / 2, 0.01);
}

TEST_F(LevelMap, TextPicturesComeFromTheChineseSheetOnlyForChinesePlayers) {
    struct Case {
        const char* language;
        const char* sheet;
    };
    for (Case c : {Case{"zh", "/text-ch.png"}, Case{"en", "/text-en.png"}}) {
        // Both sheets hold a frame of the same name, so frames left from the previous round could
        // answer the look-up below and hide a wrong choice.
        fe::SpriteFrameCache::getInstance()->removeSpriteFrames();
        // The language must be set before the map is built, because building it loads the sheet.
        fe::setLanguageOverride(c.language);
        openMap();
        fe::SpriteFrame* tip =
            fe::SpriteFrameCache::getInstance()->getSpriteFrameByName("launch-top-tip.png");
        ASSERT_TRUE(tip) << c.language;
        EXPECT_TRUE(tip->getTexture()->getPath().ends_with(c.sheet)) << c.language;
        EXPECT_TRUE(fe::Image::getPVRImagesHavePremultipliedAlpha());
        map->removeFromParent();
    }
}

TEST_F(LevelMap, TheSunAndTheSecondSkyPictureShowOnlyInsideTheirWindows) {
    openMap();
    BaseGarnish* sun = map->sun();
    BaseGarnish* sky = map->skyDecoration();
    ASSERT_TRUE(sun);
    ASSERT_TRUE(sky);
    EXPECT_EQ(sun->getParent(), map->backgroundLayer());
    EXPECT_EQ(sun->getLocalZOrder(), 50);
    struct Case {
        float offset;
        bool sun, sky;
    };
    // Both windows leave out their ends: the sun shows for offsets strictly between 1200 and 3500,
    // the second picture strictly between 4200 and 6500. Each end is tried with a value just
    // inside it.
    for (Case c : {Case{1200, false, false}, Case{1201, true, false}, Case{2350, true, false},
                   Case{3499, true, false}, Case{3500, false, false}, Case{4200, false, false},
                   Case{4201, false, true}, Case{6499, false, true}, Case{6500, false, false}}) {
        // scrollLayer takes a movement, and a negative y raises the offset. Passing the current
        // offset less the wanted one lands on the wanted one: from 1200 to 1201 the movement is
        // -1.
        map->scrollLayer(fe::Point(0, map->scrollOffset().y - c.offset));
        ASSERT_FLOAT_EQ(map->scrollOffset().y, c.offset);
        EXPECT_EQ(sun->isVisible(), c.sun) << c.offset;
        EXPECT_EQ(sky->isVisible(), c.sky) << c.offset;
    }
    // Half-way the sun stands at the top of its arch, in the middle of the sky.
    map->scrollLayer(fe::Point(0, map->scrollOffset().y - 2350));
    const fe::Size s = sun->getContentSize();
    // The path is the screen plus one sun width, starting half a width off the left edge, so half
    // of it gives x = 320 whatever the picture's size. The height is 1136 + 1222 = 2358 less half
    // the sun.
    EXPECT_NEAR(sun->getPositionX(), (kW + s.width) * 0.5f - s.width / 2, 0.01);
    EXPECT_NEAR(sun->getPositionY(), kH + 0.52f * 2350 - s.height / 2, 0.01);
    // A quarter of the second one's way: from the left, a quarter of its height lower.
    map->scrollLayer(fe::Point(0, map->scrollOffset().y - (4200 + 2300 * 0.25f)));
    const fe::Size k = sky->getContentSize();
    // The window is 2300 long, so a quarter is 575 and the offset 4775. That gives x = 160 less a
    // quarter width, and y = 1136 + 2483 = 3619 less three quarters of the height.
    EXPECT_NEAR(sky->getPositionX(), -k.width / 2 + (kW + k.width) * 0.25f, 0.01);
    EXPECT_NEAR(sky->getPositionY(), kH + 0.52f * (4200 + 575) - k.height / 2 - 0.25f * k.height,
                0.01);
}

TEST_F(LevelMap, TheExitButtonEndsTheGameAndTheBackKeyDoesNothing) {
    openMap();
    // The back key goes first: once the exit button has asked for the end, the request stays set
    // and would hide what the key did.
    touches().handleBackKey();
    EXPECT_FALSE(fe::Director::getInstance().isEndRequested());
    map->btnExitSelected();
    EXPECT_TRUE(fe::Director::getInstance().isEndRequested());
}

TEST_F(LevelMap, AFreshMapLeaksNothingWhenDropped) {
    const long before = fe::Ref::liveCount();
    openMap();
    map->removeFromParent();
    map = nullptr;
    GameScene::purgeSingleton();
    // The order matters: owners go first, then the pool lets go of what they left, then the
    // caches. Resetting the director can release more into the pool, hence the second drain.
    fe::AutoreleasePool::current().drain();
    fe::TextureCache::getInstance()->removeAllTextures();
    fe::SpriteFrameCache::getInstance()->removeSpriteFrames();
    fe::AnimationCache::getInstance()->removeAllAnimations();
    fe::Director::getInstance().reset();
    fe::AutoreleasePool::current().drain();
    // Not an equality, because the clean-up also frees objects that were alive at the first count,
    // such as the scene from SetUp.
    EXPECT_LE(fe::Ref::liveCount(), before);
}

TEST_F(LevelMap, TheCornerMenuAndTheLivesShowOnceTheMapIsOpenAndHelpOpensThePages) {
    // Built without openMap, so that the menu and the lives can be seen hidden before the first
    // frame on stage.
    map = LaunchLayer::create();
    SettingLayer* menu = map->settingLayer();
    ASSERT_TRUE(menu);
    EXPECT_EQ(menu->getParent(), map.get());
    EXPECT_FALSE(menu->isVisible());
    EXPECT_TRUE(menu->isNeedBackButton());
    LifeSprite* lives = map->lifeSprite();
    ASSERT_TRUE(lives);
    EXPECT_EQ(lives->getParent(), map.get());
    EXPECT_EQ(lives->getLocalZOrder(), 50);
    EXPECT_FALSE(lives->isVisible());
    // Its upper left corner 10 points in from the screen's.
    const fe::Rect box = lives->getBoundingBox();
    EXPECT_FLOAT_EQ(box.getMinX(), 10);
    // The panel's top edge is at 1136 - 10 = 1126.
    EXPECT_FLOAT_EQ(box.getMaxY(), kH - 10);
    scene->addChild(map.get());
    frame();
    EXPECT_TRUE(menu->isVisible());
    EXPECT_TRUE(lives->isVisible());
    run(1);
    menu->showMenu();
    run(1);
    ASSERT_TRUE(menu->isShow());
    menu->helpSelected();  // the menu hands help to the map
    EXPECT_FALSE(menu->isShow());
    fe::Node* help = nullptr;
    // Help is looked up by class name among the map's own children, which also shows that the map,
    // not the menu, owns the page.
    for (fe::Node* child : map->getChildren())
        if (child->getClassName() == "HelpLayer") help = child;
    ASSERT_TRUE(help);
    EXPECT_EQ(help->getLocalZOrder(), 10);
    menu->exitSelected();
    EXPECT_TRUE(fe::Director::getInstance().isEndRequested());
}

TEST_F(LevelMap, DecorationsStandWhereTheListSaysAndStrangeEntriesAreSkippedWithOneLine) {
    useShortLevelList();
    openMap();
    ASSERT_EQ(map->garnishes().size(), 2u);
    BaseGarnish* still = map->garnishes().at(0);
    EXPECT_EQ(still->getClassName(), "BaseGarnish");
    EXPECT_EQ(still->getParent(), map->contentLayer());
    // List places are shifted like the buttons': -155 becomes x = 165 and 752 becomes y = 852.
    EXPECT_EQ(still->getPosition(), fe::Point(kW / 2 - 155, 752 + 100));
    EXPECT_EQ(still->getLocalZOrder(), 51);
    BaseGarnish* pinwheel = map->garnishes().at(1);
    EXPECT_EQ(pinwheel->getClassName(), "PinWheel");
    EXPECT_EQ(pinwheel->getPosition(), fe::Point(kW / 2 + 285, 1120 + 100));
    EXPECT_EQ(pinwheel->getLocalZOrder(), 52);
    // An unknown kind, a missing frame and an entry without a kind: one line each.
    size_t lines = 0;
    // Only lines that begin with the prefix count. The fixture's log has been listening since
    // before the map was built, so the skipped entries' lines are in it.
    for (const std::string& line : log.lines()) lines += line.find("BaseGarnish:") == 0;
    EXPECT_EQ(lines, 3u);
}

TEST_F(LevelMap, TheShippedSkyIsDecoratedAndItsEmittersRunEveryFrame) {
    openMap();
    // Equal sizes mean that no shipped entry was skipped as unknown or incomplete.
    EXPECT_EQ(map->garnishes().size(),
              GameDataHelper::defaultHelper()->getGarnishesDictionary().size());
    EXPECT_EQ(map->sun()->getClassName(), "Sun");
    EXPECT_EQ(map->skyDecoration()->getClassName(), "BaseGarnish");
    ASSERT_EQ(map->cloudGenerators().size(), 23u);
    // Their first step emitted at once into the background layer.
    for (CloudGenerator* g : map->cloudGenerators()) {
        EXPECT_EQ(g->getNode(), map->backgroundLayer());
        EXPECT_FALSE(g->liveSprites().empty());
    }
    const double before = map->cloudGenerators().at(0)->getElapsed();
    frame(0.25);
    // The gain equals one frame's time, so a generator stepped twice in a frame would show 0.5 and
    // one left out would show 0.
    EXPECT_NEAR(map->cloudGenerators().at(0)->getElapsed(), before + 0.25, 1e-6);
}
