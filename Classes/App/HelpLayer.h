#pragma once
#include "Layer.h"
#include "RefVector.h"
#include "ScrollView.h"
#include "ScrollViewDelegate.h"
#include "Sprite.h"

#include <string>

namespace fe {
class LayerColor;
class Menu;
class Touch;
}  // namespace fe
class BaseButton;

// Three illustrated help pages over a dimmed screen, swiped through one page at a time,
// with a dot per page and a close button. While it is shown it takes every touch, so
// nothing beneath reacts; only the close button closes it. The opener adds it at z-order
// 10.
class HelpLayer : public fe::Layer, public fe::ScrollViewDelegate {
public:
    static constexpr int kPageCount = 3;
    // A drag must pass this many points to turn the page.
    static constexpr float kPageTurnDistance = 30;

    // Returns an autoreleased layer the size of the window on page 0, or nullptr when its
    // pictures are missing (logged).
    static HelpLayer* create();
    bool init() override;
    std::string getClassName() const override { return "HelpLayer"; }

    // The pages grow in from nothing over 0.3 s.
    void appear();
    // The pages shrink away over 0.25 s, then the layer leaves its parent.
    void btnCloseSelected();
    void disappearDidFinished();

    // After a drag ends, turns at most one page and snaps onto it.
    void scrollViewDidScroll(fe::ScrollView* view) override;
    void scrollViewDidZoom(fe::ScrollView* view) override {}

    int getCurrentPage() const { return _currentPage; }
    fe::ScrollView* getScrollView() const { return _scrollView; }
    fe::Sprite* getHighlightDot() const { return _highlightDot; }
    const fe::RefVector<fe::Sprite>& getDots() const { return _dots; }
    const fe::RefVector<fe::Sprite>& getPages() const { return _pages; }
    BaseButton* getCloseButton() const { return _closeButton; }

    // Claims every touch the pages and the close button leave.
    bool onTouchBegan(fe::Touch* touch) override { return true; }
    void onEnter() override;
    void onExit() override;

protected:
    HelpLayer() = default;

private:
    // Looks at each touch before the pages take it, without claiming it: a finger laid
    // down while a page still slides into place would stop the slide halfway.
    class SnapWatcher : public fe::TouchDelegate {
    public:
        explicit SnapWatcher(HelpLayer& help) : _help(help) {}
        bool onTouchBegan(fe::Touch* touch) override;

    private:
        HelpLayer& _help;
    };

    bool addPages();
    void addDots();
    void finishSnap();

    fe::LayerColor* _dim = nullptr;  // children of the layer
    fe::ScrollView* _scrollView = nullptr;
    fe::RefVector<fe::Sprite> _dots;
    fe::Sprite* _highlightDot = nullptr;
    fe::RefVector<fe::Sprite> _pages;
    bool _dragging = false;
    int _currentPage = 0;
    fe::Menu* _menu = nullptr;
    BaseButton* _closeButton = nullptr;
    SnapWatcher _snapWatcher{*this};
};
