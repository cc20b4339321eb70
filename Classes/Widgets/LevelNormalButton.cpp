/*
 * Assembles a button from a stretchable back and a fixed-size front, both anchored at their
 * middle. Creation by name looks up the two frames and passes them to create, which runs
 * initWithFrames; the button starts at the back's own size. Later size and colour changes go
 * through the overrides, which update the base button first and then the two pictures.
 */
#include "LevelNormalButton.h"

#include "Log.h"
#include "SpriteFrameCache.h"

LevelNormalButton* LevelNormalButton::create(fe::SpriteFrame* back, fe::SpriteFrame* front) {
    auto* button = new LevelNormalButton();
    if (button->initWithFrames(back, front)) return fe::autoreleased(button);
    button->release();
    return nullptr;
}

LevelNormalButton* LevelNormalButton::createWithSpriteFrameNames(const std::string& back,
                                                                 const std::string& front) {
    auto* cache = fe::SpriteFrameCache::getInstance();
    fe::SpriteFrame* backFrame = cache->getSpriteFrameByName(back);
    fe::SpriteFrame* frontFrame = cache->getSpriteFrameByName(front);
    if (!backFrame || !frontFrame) {
        // Only one name is logged: when both frames are missing, it is the back's.
        fe::log("LevelNormalButton: no sprite frame named %s", (backFrame ? front : back).c_str());
        return nullptr;
    }
    return create(backFrame, frontFrame);
}

bool LevelNormalButton::initWithFrames(fe::SpriteFrame* back, fe::SpriteFrame* front) {
    if (!back || !front) {
        fe::log("LevelNormalButton: a button needs both its back and its front frame");
        return false;
    }
    if (!initButton()) return false;
    // Across, only the 80 points after the back's 60-point left end stretch, so both
    // rounded ends keep their width; up and down, the top half keeps its height and the
    // rest (the centre reaches past the bottom and is cut there) takes up the difference.
    const float h = back->getRect().size.height;
    // For a back 200 wide and 80 high the centre is x 60 to 140 and y 40 to 81, which leaves 60
    // points at each end.
    _back = fe::Scale9Sprite::createWithSpriteFrame(back, fe::Rect(60, h / 2, 80, h / 2 + 1));
    _front = fe::Sprite::createWithSpriteFrame(front);
    if (!_back || !_front) return false;
    _back->setAnchorPoint(fe::Point(0.5f, 0.5f));
    const fe::Size size = _back->getContentSize();
    _back->setPosition(fe::Point(size.width / 2, size.height / 2));
    addChild(_back.get());
    // The qualified call sets only the button's own size; the override would also resize and place
    // the back, which already has this size.
    BaseButton::setContentSize(size);
    _front->setAnchorPoint(fe::Point(0.5f, 0.5f));
    _front->setPosition(fe::Point(size.width / 2, size.height / 2));
    addChild(_front.get());
    return true;
}

void LevelNormalButton::setColor(const fe::Color3B& color) {
    BaseButton::setColor(color);
    if (_back) _back->setColor(color);
    if (_front) _front->setColor(color);
}

void LevelNormalButton::setContentSize(const fe::Size& size) {
    BaseButton::setContentSize(size);
    const fe::Point centre(size.width / 2, size.height / 2);
    // The checks let a size be set before initWithFrames has made the pictures.
    if (_back) {
        _back->setContentSize(size);
        _back->setPosition(centre);
    }
    // The front is moved but not resized, so its word or icon is not distorted: at 300 by 80 its
    // middle goes to (150, 40).
    if (_front) _front->setPosition(centre);
}
