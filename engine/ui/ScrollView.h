#pragma once
#include "Layer.h"
#include "ScrollViewDelegate.h"

namespace fe {

enum class ScrollViewDirection { Horizontal, Vertical, Both };

// A window (the view, of view size) onto a larger container that the finger drags.
//
// Children added to the scroll view go into the container. The content offset is the
// container's position: 0 shows the container's bottom-left corner at the view's; it
// ranges from minContainerOffset() (view size minus content size) to 0. Without bounce
// the offset never leaves that range; with bounce, a drag may pull past it and the
// container springs back when the finger lifts. After a drag the container glides on
// and slows down (deceleration) until stopDeceleration() or a new touch.
// The delegate hears every movement, and once more when the finger lifts after a drag
// (isDragging() false by then), so it sees the offset of the release.
// The view claims a touch that starts inside it while it and its ancestors are visible.
class ScrollView : public Layer {
public:
    static ScrollView* create();
    static ScrollView* create(const Size& viewSize, Node* container = nullptr);
    bool init() override;
    bool initWithViewSize(const Size& viewSize, Node* container);
    std::string getClassName() const override { return "ScrollView"; }

    void setViewSize(const Size& size);
    const Size& getViewSize() const { return _viewSize; }
    // The content size is the container's.
    void setContentSize(const Size& size) override;
    const Size& getContentSize() const;
    Node* getContainer() const { return _container.get(); }
    void setContainer(Node* container);

    void setDirection(ScrollViewDirection d) { _direction = d; }
    ScrollViewDirection getDirection() const { return _direction; }
    void setBounceable(bool on) { _bounceable = on; }
    bool isBounceable() const { return _bounceable; }
    void setClippingToBounds(bool on) { _clipping = on; }
    bool isClippingToBounds() const { return _clipping; }
    void setDelegate(ScrollViewDelegate* delegate) { _delegate = delegate; }
    ScrollViewDelegate* getDelegate() const { return _delegate; }

    // Animated moves take kAnimationDuration and report every step to the delegate.
    void setContentOffset(Point offset, bool animated = false);
    void setContentOffsetInDuration(Point offset, float duration);
    Point getContentOffset() const;
    Point minContainerOffset() const;
    Point maxContainerOffset() const { return Point(); }
    void stopDeceleration();
    bool isDecelerating() const;
    bool isAnimating() const;

    // True from a touch's start until it lifts.
    bool isDragging() const { return _dragging; }
    bool isTouchMoved() const { return _touchMoved; }

    void addChild(Node* child, int zOrder, int tag) override;
    using Layer::addChild;

    bool onTouchBegan(Touch* touch) override;
    void onTouchMoved(Touch* touch) override;
    void onTouchEnded(Touch* touch) override;
    void onTouchCancelled(Touch* touch) override;
    void onExit() override;

    void visit(Renderer& renderer, const AffineTransform& parentToWorld, bool parentDirty) override;

    static constexpr float kAnimationDuration = 0.15f;

protected:
    ScrollView() = default;
    Point clamp(Point offset) const;
    bool isOutOfBounds(Point offset) const;
    void moveTo(Point offset);
    void notifyScrolled();
    void decelerate(float dt);
    void animate(float dt);
    void relocate();
    void endDrag();

    RefPtr<Node> _container;
    Size _viewSize;
    ScrollViewDirection _direction = ScrollViewDirection::Both;
    bool _bounceable = true;
    bool _clipping = true;
    ScrollViewDelegate* _delegate = nullptr;  // not owned
    bool _dragging = false, _touchMoved = false;
    Point _scrollDistance;
    Point _animFrom, _animTo;
    float _animDuration = 0, _animElapsed = 0;
};

}  // namespace fe
