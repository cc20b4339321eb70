/*
 * Lays the help pages side by side in a horizontal scroll view and turns free scrolling into page
 * steps. While a finger drags, scroll reports are only noted; the first report after it lifts
 * picks the page, starts the slide and moves the highlighted dot. The current page is changed
 * before the slide begins, so it is also the place where an interrupted slide has to end. Opening
 * and closing scale the scroll view alone, and the layer removes itself once the pages have
 * shrunk.
 */
#include "HelpLayer.h"

#include "Actions.h"
#include "BaseButton.h"
#include "Director.h"
#include "LabelTTF.h"
#include "LayerColor.h"
#include "LocalizedString.h"
#include "Log.h"
#include "Menu.h"
#include "ScrollView.h"
#include "Sprite.h"
#include "SpriteFrameCache.h"
#include "TouchDispatcher.h"

#include <algorithm>
#include <cstdio>

namespace {

const char* const kAtlas = "popup/help/help.plist";
// The pages take a drag before the close button, and both before the layer, which
// swallows what they leave.
constexpr int kLayerPriority = -999;
constexpr int kPagesPriority = -1000;
constexpr int kMenuPriority = -1001;
// Smaller numbers are asked first: the watcher at -1002, the close button's menu at -1001, the
// pages at -1000 and the layer at -999.
constexpr int kSnapWatcherPriority = kMenuPriority - 1;
constexpr float kPageScale = 0.7f;
constexpr float kDotGap = 16;

struct Caption {
    const char* key;
    float y;  // in the page picture, which is centred on it
};
constexpr Caption kCaptions[HelpLayer::kPageCount] = {
    {"g_sUserGuideStep1", 115},
    {"g_sUserGuideStep2", 283},
    {"g_sUserGuideStep3", 198},
};

}  // namespace

HelpLayer* HelpLayer::create() {
    auto* layer = new HelpLayer();
    if (layer->init()) return fe::autoreleased(layer);
    layer->release();
    return nullptr;
}

// Stops at the first missing picture and returns false, upon which create() releases the
// half-built layer. The atlas is loaded before the sprites that name its frames, and the pages are
// added before the dots, whose height on the screen depends on page 0.
bool HelpLayer::init() {
    if (!fe::Layer::init()) return false;
    fe::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(kAtlas);
    setTouchPriority(kLayerPriority);
    setTouchEnabled(true);
    const fe::Size win = getContentSize();

    _dim = fe::LayerColor::create(fe::Color4B(0, 0, 0, 166), win.width, win.height);
    _dim->setPosition(fe::Point());
    addChild(_dim, -1);

    _scrollView = fe::ScrollView::create(win);
    _scrollView->setContentSize(fe::Size(win.width * kPageCount, win.height));
    _scrollView->setDirection(fe::ScrollViewDirection::Horizontal);
    _scrollView->setBounceable(false);
    _scrollView->setTouchPriority(kPagesPriority);
    _scrollView->setIgnoreAnchorPointForPosition(false);
    // Anchored at its centre so that the scaling in appear() and on closing grows from and shrinks
    // to the middle of the window.
    _scrollView->setAnchorPoint(fe::Point(0.5f, 0.5f));
    _scrollView->setPosition(win.width / 2, win.height / 2);
    _scrollView->setDelegate(this);
    addChild(_scrollView);
    if (!addPages()) return false;

    _highlightDot = fe::Sprite::createWithSpriteFrameName("help-indication-h.png");
    if (!_highlightDot) return false;
    addDots();
    // addDots() returns nothing and stops early when its picture is missing, so a short list is
    // the sign of failure.
    if (_dots.size() != kPageCount) return false;
    _highlightDot->setPosition(_dots.at(0)->getPosition());
    // Added after the plain dots, so it is drawn over the one it marks.
    addChild(_highlightDot);

    _closeButton = BaseButton::createWithSpriteFrameName("popup-btn-close.png");
    if (!_closeButton) return false;
    _closeButton->setPosition(win.width / 2 + 260, win.height / 2 + 160);
    _closeButton->setCallback([this](fe::Ref*) { btnCloseSelected(); });
    _menu = fe::Menu::create({_closeButton});
    _menu->setTouchPriority(kMenuPriority);
    _menu->setIgnoreAnchorPointForPosition(false);
    addChild(_menu);
    return true;
}

bool HelpLayer::addPages() {
    const fe::Size win = getContentSize();
    for (int i = 0; i < kPageCount; ++i) {
        char frame[16];
        std::snprintf(frame, sizeof frame, "help-%d.png", i + 1);
        fe::Sprite* page = fe::Sprite::createWithSpriteFrameName(frame);
        if (!page) {
            fe::log("HelpLayer: the atlas %s has no page %s", kAtlas, frame);
            return false;
        }
        page->setScale(kPageScale);
        // The centre of page i's own window-wide slot: 320, 960 and 1600 for a window 640 wide.
        page->setPosition(win.width * (i + 0.5f), win.height / 2);
        const float pageWidth = page->getContentSize().width;
        fe::LabelTTF* caption = fe::LabelTTF::create(
            LocalizedString(kCaptions[i].key, nullptr), "Marker Felt", 28, fe::Size(360, 80),
            fe::TextHAlignment::Center, fe::TextVAlignment::Center);
        caption->setPosition(pageWidth / 2, kCaptions[i].y);
        page->addChild(caption);
        _scrollView->addChild(page);
        _pages.pushBack(page);
    }
    return true;
}

void HelpLayer::addDots() {
    const fe::Size win = getContentSize();
    // The content size leaves out the scale, so it is applied here to find the page's visible
    // lower edge; the dots sit 20 points below that.
    const float pageHeight = _pages.at(0)->getContentSize().height * kPageScale;
    for (int i = 0; i < kPageCount; ++i) {
        fe::Sprite* dot = fe::Sprite::createWithSpriteFrameName("help-indication-n.png");
        if (!dot) return;
        const float w = dot->getContentSize().width;
        // Neighbouring dots are one dot width plus the gap apart, so 26 points for a dot 10 wide.
        // The 2 is the number of gaps between three dots and depends on the page count.
        dot->setPosition(win.width / 2 - (kPageCount * w + 2 * kDotGap) / 2 + (w + kDotGap) * i,
                         win.height / 2 - pageHeight / 2 - 20);
        addChild(dot);
        _dots.pushBack(dot);
    }
}

void HelpLayer::appear() {
    // Drops a scale action still running, so that two of them do not set the scale at once.
    _scrollView->stopAllActions();
    _scrollView->setScale(0);
    _scrollView->runAction(fe::EaseBackOut::create(fe::ScaleTo::create(0.3f, 1.0f)));
}

void HelpLayer::btnCloseSelected() {
    // One close is enough; a second tap while the pages shrink changes nothing.
    _menu->setEnabled(false);
    // Closing during the opening animation ends the growth, and the pages shrink from the size
    // they have reached.
    _scrollView->stopAllActions();
    _scrollView->runAction(fe::Sequence::create({
        fe::EaseBackIn::create(fe::ScaleTo::create(0.25f, 0.0f)),
        fe::CallFunc::create(this, &HelpLayer::disappearDidFinished),
    }));
}

void HelpLayer::disappearDidFinished() {
    // May drop the last reference to the layer, so no member may be used after it.
    removeFromParent();
}

void HelpLayer::onEnter() {
    fe::Layer::onEnter();
    // Registered just while the layer is on the stage. The watcher is a member of the layer, so
    // onExit() must take it out of the dispatcher before the layer can be destroyed.
    fe::Director::getInstance().getTouchDispatcher()->addTargetedDelegate(
        &_snapWatcher, kSnapWatcherPriority, false);
}

void HelpLayer::onExit() {
    fe::Director::getInstance().getTouchDispatcher()->removeDelegate(&_snapWatcher);
    fe::Layer::onExit();
}

bool HelpLayer::SnapWatcher::onTouchBegan(fe::Touch*) {
    _help.finishSnap();
    return false;
}

// Jumps to the end of a slide still under way, so the new touch starts from a whole page. For page
// 2 of a 640-wide view the offset is -1280.
void HelpLayer::finishSnap() {
    if (!_scrollView->isAnimating()) return;
    const float w = _scrollView->getViewSize().width;
    _scrollView->setContentOffset(fe::Point(-_currentPage * w, _scrollView->getContentOffset().y),
                                  false);
}

void HelpLayer::scrollViewDidScroll(fe::ScrollView* view) {
    if (view->isDragging()) {
        _dragging = true;
        return;
    }
    // Only the report of the finger lifting decides; the snap's own steps come after it.
    if (!_dragging) return;
    // Cleared before the snap starts, so the scroll reports that the slide itself causes return
    // above and do not choose a page again.
    _dragging = false;
    const float x = view->getContentOffset().x;
    const float w = view->getViewSize().width;
    int page = _currentPage;
    // The offset runs negative as the pages move left. On page 1 of a 640-wide view, an offset of
    // -680 passes 670 and turns to page 2, -600 falls short of 610 and turns to page 0, and -660
    // slides back to page 1.
    if (-x < page * w - kPageTurnDistance)
        --page;
    else if (-x > page * w + kPageTurnDistance)
        ++page;
    // A turn past the first or last page stays on it, which also keeps the index valid for the
    // dots.
    page = std::clamp(page, 0, kPageCount - 1);
    // The momentum left from the drag would otherwise pull against the slide.
    view->stopDeceleration();
    _currentPage = page;
    view->setContentOffset(fe::Point(-page * w, view->getContentOffset().y), true);
    _highlightDot->setPosition(_dots.at(static_cast<size_t>(page))->getPosition());
}
