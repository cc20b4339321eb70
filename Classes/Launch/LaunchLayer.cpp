// The level map is being built; until then it is a bare layer whose operations do
// nothing, so the screens around it can be built and linked against its interface.
#include "LaunchLayer.h"

#include "Director.h"

LaunchLayer* LaunchLayer::create() {
    auto* layer = new LaunchLayer();
    if (layer->init()) return fe::autoreleased(layer);
    layer->release();
    return nullptr;
}

LaunchLayer::~LaunchLayer() = default;

bool LaunchLayer::init() {
    if (!fe::Layer::init()) return false;
    setContentSize(fe::Director::getInstance().getVisibleSize());
    return true;
}

void LaunchLayer::popupLevelDetail(LevelRecord*) {}
void LaunchLayer::popupLevelRecord(LevelRecord*) {}
void LaunchLayer::next(LevelRecord*) {}
void LaunchLayer::retry(LevelRecord*) {}
void LaunchLayer::reloadLevel(LevelRecord*) {}
void LaunchLayer::popupBuyLife() {}
LevelSprite* LaunchLayer::findLevelSprite(int) const {
    return nullptr;
}
void LaunchLayer::scrollLayer(fe::Point delta) {
    scrollLayer(delta, false, nullptr, nullptr);
}
void LaunchLayer::scrollLayer(fe::Point delta, bool animated) {
    scrollLayer(delta, animated, nullptr, nullptr);
}
void LaunchLayer::scrollLayer(fe::Point, bool, fe::Ref*, fe::SEL_CallFunc) {}
void LaunchLayer::btnHelpSelected() {}
void LaunchLayer::btnExitSelected() {}
