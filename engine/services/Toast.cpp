/*
 * Builds a label on a dark plate, adds it to the running scene and lets an action sequence fade it
 * in, hold it and remove it.
 */
#include "Toast.h"

#include "Actions.h"
#include "Director.h"
#include "LabelTTF.h"
#include "LayerColor.h"
#include "Scene.h"

namespace fe {

Toast* Toast::show(const std::string& text) {
    Scene* scene = Director::getInstance().getRunningScene();
    if (!scene) return nullptr;
    // The tag is how a toast still on screen is found, so at most one shows at a time.
    if (Node* old = scene->getChildByTag(kTag)) old->removeFromParentAndCleanup(true);
    auto* toast = new Toast();
    if (!toast->initWithText(text)) {
        delete toast;
        return nullptr;
    }
    // Only a toast that initialised is autoreleased; the failure path above deletes it directly.
    // From here the scene's reference keeps it alive.
    autoreleased(toast);
    scene->addChild(toast, kZOrder, kTag);
    return toast;
}

bool Toast::initWithText(const std::string& text) {
    if (!Node::init()) return false;
    _text = text;
    LabelTTF* label = LabelTTF::create(text, "Arial", 30);
    if (!label) return false;
    const Size win = Director::getInstance().getWinSize();
    // Leaves 24 units either side of the text and 12 above and below.
    const Size box(label->getContentSize().width + 48, label->getContentSize().height + 24);
    LayerColor* plate = LayerColor::create(Color4B(20, 20, 28, 210), box.width, box.height);
    if (!plate) return false;
    setContentSize(box);
    setAnchorPoint(Point(0.5f, 0.5f));
    setPosition(Point(win.width / 2, win.height * 0.12f));
    addChild(plate);
    label->setAnchorPoint(Point(0.5f, 0.5f));
    label->setPosition(Point(box.width / 2, box.height / 2));
    addChild(label, 1);
    // Fading acts on this node alone; cascading carries its opacity to the plate and label.
    setCascadeOpacityEnabled(true);
    setOpacity(0);
    // Runs 0.15 + 1.5 + 0.3 = 1.95 seconds, then takes the toast off the scene.
    runAction(Sequence::create({FadeIn::create(0.15f), DelayTime::create(kShownSeconds),
                                FadeOut::create(0.3f), RemoveSelf::create()}));
    return true;
}

}  // namespace fe
