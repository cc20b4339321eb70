/*
 * Scrolls a container node inside a window of fixed size; the content offset is simply the
 * container's position. A drag adds the finger's movement to the offset, and lifting the finger
 * after a move starts decelerate(), which goes on with the last movement until it has faded and
 * then lets relocate() bring the content back into range. Drag, glide and animation all move the
 * container through moveTo(), which tells the delegate. A new touch stops both glide and
 * animation, so the finger takes over from where the content is.
 */
#include "ScrollView.h"

#include "Director.h"
#include "Log.h"
#include "Renderer.h"
#include "Scheduler.h"
#include "Touch.h"

#include <algorithm>
#include <cmath>

namespace fe {

namespace {
// The keys under which the two per-frame call-backs are scheduled; cancelling them and asking
// whether they run use the same keys.
const char* const kDecelerateKey = "fe.scrollview.decelerate";
const char* const kAnimateKey = "fe.scrollview.animate";
// Per 1/60 s: the glide keeps 95 % of its speed, and stops below a point a frame.
constexpr float kDecelerationPerFrame = 0.95f;
constexpr float kStopSpeed = 1.0f;

bool visibleUpToRoot(const Node* n) {
    for (; n; n = n->getParent())
        if (!n->isVisible()) return false;
    return true;
}
}  // namespace

ScrollView* ScrollView::create() {
    ScrollView* v = new ScrollView();
    if (v->init()) return autoreleased(v);
    delete v;
    return nullptr;
}

ScrollView* ScrollView::create(const Size& viewSize, Node* container) {
    ScrollView* v = new ScrollView();
    if (v->initWithViewSize(viewSize, container)) return autoreleased(v);
    delete v;
    return nullptr;
}

bool ScrollView::init() {
    return initWithViewSize(Size(200, 200), nullptr);
}

bool ScrollView::initWithViewSize(const Size& viewSize, Node* container) {
    if (!Layer::init()) return false;
    setContainer(container ? container : Node::create());
    setViewSize(viewSize);
    setTouchEnabled(true);
    return true;
}

void ScrollView::setContainer(Node* container) {
    FE_ASSERT(container, "ScrollView::setContainer: null container");
    if (!container || container == _container.get()) return;
    if (_container) Node::removeChild(_container.get(), true);
    _container = container;
    // With the anchor at the bottom-left corner and not ignored, the container's position is the
    // offset of its bottom-left corner, as the range calculation expects.
    _container->setIgnoreAnchorPointForPosition(false);
    _container->setAnchorPoint(Point());
    _container->setPosition(Point());
    Node::addChild(_container.get(), 0, _container->getTag());
}

void ScrollView::setViewSize(const Size& size) {
    _viewSize = size;
    // Calls Node's version because this class's own setContentSize() resizes the container, not
    // the window.
    Node::setContentSize(size);
}

void ScrollView::setContentSize(const Size& size) {
    if (_container) _container->setContentSize(size);
    // Sets the present offset again, so that a view without bounce is clamped to the range of the
    // new size.
    setContentOffset(getContentOffset());
}

const Size& ScrollView::getContentSize() const {
    return _container ? _container->getContentSize() : _contentSize;
}

void ScrollView::addChild(Node* child, int zOrder, int tag) {
    // The container itself belongs under this node; sent down the other path it would be added to
    // itself. Other children go into the container and scroll with it.
    if (child && child == _container.get()) {
        Node::addChild(child, zOrder, tag);
        return;
    }
    if (_container)
        _container->addChild(child, zOrder, tag);
    else
        Node::addChild(child, zOrder, tag);
}

Point ScrollView::minContainerOffset() const {
    if (!_container) return Point();
    const Size s = _container->getContentSize();
    // The offset at which the content's top-right corner meets the window's. Content 500 wide in a
    // window 200 wide gives -300, and at scale 2 gives -800.
    return Point(_viewSize.width - s.width * _container->getScaleX(),
                 _viewSize.height - s.height * _container->getScaleY());
}

Point ScrollView::clamp(Point offset) const {
    const Point lo = minContainerOffset(), hi = maxContainerOffset();
    // Content smaller than the view rests at the top-left.
    offset.x = std::max(lo.x, std::min(hi.x, offset.x));
    // The lower bound is applied last and so wins when the two bounds cross.
    offset.y = std::max(lo.y, std::min(hi.y, offset.y));
    return offset;
}

bool ScrollView::isOutOfBounds(Point offset) const {
    // The tolerance keeps rounding errors from counting as out of bounds.
    return !clamp(offset).fuzzyEquals(offset, 1e-3f);
}

Point ScrollView::getContentOffset() const {
    return _container ? _container->getPosition() : Point();
}

void ScrollView::moveTo(Point offset) {
    if (!_container) return;
    _container->setPosition(offset);
    notifyScrolled();
}

void ScrollView::notifyScrolled() {
    if (!_delegate) return;
    // The delegate may release the view from inside its call, so a reference is held until it
    // returns.
    RefPtr<ScrollView> keepAlive(this);
    _delegate->scrollViewDidScroll(this);
}

void ScrollView::setContentOffset(Point offset, bool animated) {
    if (animated) {
        setContentOffsetInDuration(offset, kAnimationDuration);
        return;
    }
    // A bouncing view takes offsets outside the range as they are; relocate() pulls them back
    // after a glide.
    if (!_bounceable) offset = clamp(offset);
    moveTo(offset);
}

void ScrollView::setContentOffsetInDuration(Point offset, float duration) {
    if (!_bounceable) offset = clamp(offset);
    // A zero duration moves at once, which also keeps animate() from dividing by zero.
    if (duration <= 0) {
        moveTo(offset);
        return;
    }
    _animFrom = getContentOffset();
    _animTo = offset;
    _animDuration = duration;
    _animElapsed = 0;
    scheduleCallback([this](float dt) { animate(dt); }, kAnimateKey);
}

void ScrollView::animate(float dt) {
    // Capping the time makes the last step land exactly on the target: with a duration of 0.15,
    // 0.14 plus 0.016 becomes 0.15 and t is 1.
    _animElapsed = std::min(_animDuration, _animElapsed + dt);
    const float t = _animElapsed / _animDuration;
    // Unscheduled before the move, so the delegate no longer finds this animation running when
    // told of the last step, and one it starts there is not cancelled afterwards.
    if (t >= 1) unscheduleCallback(kAnimateKey);
    moveTo(_animFrom + (_animTo - _animFrom) * t);
}

bool ScrollView::isAnimating() const {
    return Director::getInstance().getScheduler()->isScheduled(kAnimateKey, this);
}

void ScrollView::stopDeceleration() {
    unscheduleCallback(kDecelerateKey);
    _scrollDistance = Point();
}

bool ScrollView::isDecelerating() const {
    return Director::getInstance().getScheduler()->isScheduled(kDecelerateKey, this);
}

void ScrollView::decelerate(float dt) {
    if (_dragging) {
        stopDeceleration();
        return;
    }
    Point next = getContentOffset() + _scrollDistance;
    if (!_bounceable) next = clamp(next);
    // Out of bounds the glide brakes hard, then springs back.
    const float keep = isOutOfBounds(next) ? 0.5f : kDecelerationPerFrame;
    // The exponent ties the braking to elapsed time. A distance of 20 becomes 19 after 1/60 s, and
    // 18.05 after a single step of 1/30 s.
    _scrollDistance = _scrollDistance * std::pow(keep, dt * 60);
    // Has to be worked out before moveTo(), after which the offset would equal next in any case.
    // Without bounce, a step that changes nothing means the edge is reached, so the glide ends
    // without waiting for the speed to fade.
    const bool stuckAtEdge = !_bounceable && next.fuzzyEquals(getContentOffset(), 1e-3f);
    moveTo(next);
    if (stuckAtEdge ||
        (std::fabs(_scrollDistance.x) < kStopSpeed && std::fabs(_scrollDistance.y) < kStopSpeed)) {
        // The glide ends before relocate() may start the animation back, so the two don't move the
        // container at once.
        stopDeceleration();
        relocate();
    }
}

void ScrollView::relocate() {
    const Point offset = getContentOffset();
    const Point inside = clamp(offset);
    if (!inside.fuzzyEquals(offset, 1e-3f)) setContentOffset(inside, true);
}

bool ScrollView::onTouchBegan(Touch* touch) {
    if (!visibleUpToRoot(this) || _dragging) return false;
    const Point local = convertTouchToNodeSpace(touch);
    // Tests against the window, not the content, so parts scrolled out of it take no touches.
    if (!Rect(Point(), _viewSize).containsPoint(local)) return false;
    stopDeceleration();
    unscheduleCallback(kAnimateKey);
    _dragging = true;
    _touchMoved = false;
    _scrollDistance = Point();
    return true;
}

void ScrollView::onTouchMoved(Touch* touch) {
    if (!_dragging) return;
    // Both points are converted to the view's space, so the content keeps up with the finger in a
    // scaled view: at scale 2, 20 points on screen are a delta of 10.
    Point delta =
        convertToNodeSpace(touch->getLocation()) - convertToNodeSpace(touch->getPreviousLocation());
    if (_direction == ScrollViewDirection::Horizontal) delta.y = 0;
    if (_direction == ScrollViewDirection::Vertical) delta.x = 0;
    _touchMoved = true;
    // The last delta is kept as the starting speed of the glide, already limited to the scroll
    // direction.
    _scrollDistance = delta;
    setContentOffset(getContentOffset() + delta);
}

void ScrollView::endDrag() {
    if (!_dragging) return;
    // Copied because the flag is reset before it is used; a touch that never moved starts no glide
    // and sends no notice.
    const bool moved = _touchMoved;
    _dragging = false;
    _touchMoved = false;
    if (!moved) return;
    scheduleCallback([this](float dt) { decelerate(dt); }, kDecelerateKey);
    // A pager decides on the offset where the finger lifted, before any glide adds to
    // it; it may stop the glide from inside this call.
    notifyScrolled();
}

void ScrollView::onTouchEnded(Touch* touch) {
    endDrag();
}

void ScrollView::onTouchCancelled(Touch* touch) {
    endDrag();
}

void ScrollView::onExit() {
    // Off stage the touch's end never arrives.
    _dragging = false;
    _touchMoved = false;
    Layer::onExit();
}

void ScrollView::visit(Renderer& renderer, const AffineTransform& parentToWorld, bool parentDirty) {
    if (!_visible) return;
    if (!_clipping) {
        Layer::visit(renderer, parentToWorld, parentDirty);
        return;
    }
    const AffineTransform world = getNodeToParentTransform().concat(parentToWorld);
    ClipInfo clip;
    clip.kind = ClipInfo::Kind::Scissor;
    clip.node = this;
    // The window's corners go through the world transform, so the clip follows the view's position
    // and scale.
    const Quad q = Quad::fromRect(world, Rect(Point(), _viewSize), Color4B());
    std::copy(std::begin(q.corners), std::end(q.corners), clip.corners);
    // Pushed before the children are drawn and popped right after; the early returns above come
    // before the push, which keeps the two paired.
    renderer.pushClip(clip);
    Layer::visit(renderer, parentToWorld, parentDirty);
    renderer.popClip();
}

}  // namespace fe
