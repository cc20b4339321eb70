/*
 * Builds the whole picture in init as children of the layer, placed by fractions of the window
 * size; the repeating actions started there then keep it moving. Two inputs come back later: a tap
 * on the menu item, which rewrites the label init kept in _counter, and the back key.
 */
#include "DemoLayer.h"

#include "Actions.h"
#include "Application.h"
#include "Director.h"
#include "LabelTTF.h"
#include "LayerColor.h"
#include "Log.h"
#include "Menu.h"
#include "MenuItemLabel.h"
#include "ParticleSystemQuad.h"
#include "Sprite.h"
#include "SpriteFrameCache.h"

using namespace fe;

DemoLayer* DemoLayer::create() {
    auto* layer = new DemoLayer();
    if (layer->init()) return autoreleased(layer);
    delete layer;
    return nullptr;
}

bool DemoLayer::init() {
    if (!Layer::init()) return false;
    const Size win = Director::getInstance().getWinSize();
    addChild(LayerColor::create(Color4B(24, 32, 64, 255)), -1);

    SpriteFrameCache::getInstance()->addSpriteFramesWithFile("game/game.plist");
    // A missing atlas still leaves a picture on screen.
    Sprite* gem = Sprite::createWithSpriteFrameName("block_01.png");
    if (!gem) gem = Sprite::create("block.png");
    if (gem) {
        gem->setPosition(win.width / 2, win.height * 0.6f);
        gem->setScale(2);
        // 360 degrees in 4 s is 90 degrees a second, and each round ends at the angle it began
        // with, so the repeat shows no jump.
        gem->runAction(RepeatForever::create(RotateBy::create(4, 360)));
        addChild(gem, 1, 1);
    }

    LabelTTF* title = LabelTTF::create("Fondelia  关卡 ★ 12", "Marker Felt", 44);
    title->setPosition(win.width / 2, win.height * 0.85f);
    title->setColor(Color3B(255, 220, 120));
    addChild(title, 1, 2);

    if (ParticleSystemQuad* trail = ParticleSystemQuad::create("particle/score.plist")) {
        trail->setPosition(win.width / 2, win.height * 0.35f);
        // The offsets cancel (180 - 360 + 180 = 0), so the trail doesn't drift from round to
        // round, and each leg runs at 120 points a second.
        trail->runAction(RepeatForever::create(Sequence::create(
            {MoveBy::create(1.5f, Point(180, 0)), MoveBy::create(3, Point(-360, 0)),
             MoveBy::create(1.5f, Point(180, 0))})));
        addChild(trail, 2, 3);
    }

    _counter = LabelTTF::create("Tap me", "Arial", 36);
    // The call-back holds the layer as a plain pointer, so the button must not outlive the layer
    // it sits in.
    MenuItemLabel* button =
        MenuItemLabel::create(_counter, [this](Ref* sender) { btnTapSelected(sender); });
    Menu* menu = Menu::create({button});
    menu->setPosition(win.width / 2, win.height * 0.2f);
    addChild(menu, 3, 4);

    setKeypadEnabled(true);
    return true;
}

void DemoLayer::btnTapSelected(Ref*) {
    ++_taps;
    log("Demo: tapped %d", _taps);
    _counter->setString("Tapped " + std::to_string(_taps));
}

void DemoLayer::keyBackClicked() {
    log("Demo: back key, quitting");
    if (Application* app = Application::getInstance()) app->quit();
}
