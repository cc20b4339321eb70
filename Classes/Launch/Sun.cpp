/*
 * Adds rays behind the sun on its first entry and turns them without end, 30 degrees a second, one
 * full turn in 12 seconds.
 */
#include "Sun.h"

#include "Actions.h"

void Sun::onEnter() {
    BaseGarnish::onEnter();
    if (_started) return;
    _started = true;
    _rays = fe::Sprite::createWithSpriteFrameName(kRaysFrame);
    if (!_rays) return;
    const fe::Size size = getContentSize();
    _rays->setAnchorPoint(fe::Point(0.5f, 0.5f));
    _rays->setPosition(size.width / 2, size.height / 2);
    addChild(_rays.get(), -1);
    _rays->runAction(fe::RepeatForever::create(fe::RotateBy::create(0.5f, 15)));
}
