/*
 * Builds a popup's node tree and decides when it goes away. The dim layer hangs from the popup
 * itself, while panel, menu and close button hang from the content layer, so an animation can move
 * the panel and leave the dimming still. init() sets the size before anything is placed, because
 * the centre is worked out from it. The close button and a tap outside the panel both end in the
 * virtual removeFromLayer(), which a subclass can turn into an animation.
 */
#include "BasePopupLayer.h"

#include "BaseButton.h"
#include "Director.h"
#include "Log.h"
#include "SpriteFrameCache.h"
#include "Touch.h"

namespace {

constexpr const char* kSheet = "popup/popup.plist";
constexpr const char* kPanelFrame = "popup-bg-front.png";
constexpr const char* kCloseFrame = "popup-btn-close.png";
// The close button sits in the panel's top-right corner, this far in from it.
const fe::Point kCloseInset(29, 68);

}  // namespace

BasePopupLayer* BasePopupLayer::create() {
    auto* popup = new BasePopupLayer();
    if (popup->init()) return fe::autoreleased(popup);
    popup->release();
    return nullptr;
}

BasePopupLayer::~BasePopupLayer() = default;

bool BasePopupLayer::init() {
    if (!fe::Layer::init()) return false;
    fe::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(kSheet);

    const fe::Size screen = fe::Director::getInstance().getVisibleSize();
    setIgnoreAnchorPointForPosition(false);
    setAnchorPoint(fe::Point(0.5f, 0.5f));
    setContentSize(screen);
    setTouchMode(fe::TouchMode::OneByOne);
    setTouchPriority(kTouchPriority);
    setTouchEnabled(true);

    // As large as the popup and resting on its centre, the content layer has the same coordinates
    // as the popup, so contentCentre() serves for its own position and for its children alike.
    _contentLayer = fe::Node::create();
    _contentLayer->setContentSize(screen);
    _contentLayer->setAnchorPoint(fe::Point(0.5f, 0.5f));
    _contentLayer->setPosition(contentCentre());
    addChild(_contentLayer);

    initContents();
    initBackground();
    // The builders return nothing, so a missing frame shows up here as an empty _closeButton.
    if (!_closeButton) {
        fe::log("BasePopupLayer: the popup sheet %s has no frame %s", kSheet, kCloseFrame);
        return false;
    }
    return true;
}

void BasePopupLayer::initBackground() {
    const fe::Size size = getContentSize();
    _backdrop =
        fe::LayerColor::create(fe::Color4B(0, 0, 0, kBackdropOpacity), size.width, size.height);
    addChild(_backdrop, kBackdropZOrder);
}

void BasePopupLayer::initContents() {
    const fe::Point c = contentCentre();
    _panel = spriteWithFrameName(kPanelFrame);
    _panel->setPosition(c);
    _contentLayer->addChild(_panel, kPanelZOrder);

    _menu = fe::Menu::create();
    _menu->setPosition(fe::Point());
    _menu->setTouchPriority(kTouchPriority);
    _contentLayer->addChild(_menu, kMenuZOrder);

    _closeButton = BaseButton::createWithSpriteFrameName(kCloseFrame);
    if (!_closeButton) return;
    const fe::Size panel = _panel->getContentSize();
    // For a panel of 500 by 600 the button lands 221 right of and 232 above the centre (250 - 29
    // and 300 - 68).
    _closeButton->setPosition(c.x + panel.width / 2 - kCloseInset.x,
                              c.y + panel.height / 2 - kCloseInset.y);
    _closeButton->setCallback(handler(this, &BasePopupLayer::btnCloseSelected));
    _menu->addChild(_closeButton);
}

void BasePopupLayer::showInLayer(fe::Node* node) {
    // Detaching directly, not through the virtual removeFromLayer(), keeps a subclass's exit
    // animation from starting just as the popup is shown again.
    if (getParent()) getParent()->removeChild(this, true);
    _animating = false;
    if (node) node->addChild(this, 0);
}

void BasePopupLayer::removeFromLayer() {
    if (getParent()) getParent()->removeChild(this, true);
}

void BasePopupLayer::btnCloseSelected() {
    removeFromLayer();
}

bool BasePopupLayer::onTouchBegan(fe::Touch*) {
    return true;
}

void BasePopupLayer::onTouchEnded(fe::Touch* touch) {
    if (_animating) return;
    if (isTouchEnabled() && !isTouchOnPanel(touch)) removeFromLayer();
}

fe::Point BasePopupLayer::contentCentre() const {
    const fe::Size size = getContentSize();
    return fe::Point(size.width / 2, size.height / 2);
}

bool BasePopupLayer::isTouchOnPanel(const fe::Touch* touch) const {
    if (!_panel) return false;
    // Measured in the content layer's own space, the test holds wherever that layer has been
    // moved.
    const fe::Point p = _contentLayer->convertTouchToNodeSpace(touch);
    return _panel->getBoundingBox().containsPoint(p);
}

fe::Sprite* BasePopupLayer::spriteWithFrameName(const std::string& frameName) {
    if (fe::SpriteFrameCache::getInstance()->getSpriteFrameByName(frameName))
        return fe::Sprite::createWithSpriteFrameName(frameName);
    fe::log("BasePopupLayer: no sprite frame named %s, left blank", frameName.c_str());
    return fe::Sprite::create();
}
