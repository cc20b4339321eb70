/*
 * A scene takes the window size once, when init() runs, and its centre anchor does not shift where
 * it is placed.
 */
#include "Scene.h"

#include "Director.h"

namespace fe {

Scene* Scene::create() {
    Scene* s = new Scene();
    if (s->init()) return autoreleased(s);
    delete s;
    return nullptr;
}

bool Scene::init() {
    if (!Node::init()) return false;
    setIgnoreAnchorPointForPosition(true);
    setAnchorPoint(Point(0.5f, 0.5f));
    setContentSize(Director::getInstance().getWinSize());
    return true;
}

}  // namespace fe
