/*
 * Implements the scene tree: placement, child order, cascading colour, stage events, timers and
 * drawing. Setters only mark the cached transform stale, and it is rebuilt when next read.
 * Children are kept sorted by z, which lets visit() draw the negative ones, then the node, then
 * the rest in one pass. _running is the state that ties the parts together: addChild and
 * removeChild use it to decide whether a child enters or exits, and new timers and actions start
 * paused while it is false. onEnter resumes them, onExit pauses them, and cleanup removes them.
 */
#include "Node.h"

#include "ActionManager.h"
#include "Director.h"
#include "Log.h"
#include "Renderer.h"
#include "Scheduler.h"
#include "Touch.h"

#include <algorithm>
#include <cmath>

namespace fe {

namespace {
Scheduler& scheduler() {
    return *Director::getInstance().getScheduler();
}
ActionManager& actionManager() {
    return *Director::getInstance().getActionManager();
}
}  // namespace

Node::Node() = default;

Node::~Node() {
    // Someone else may still hold a child, so its back pointer must not outlive this node.
    for (const auto& child : _children) child->_parent = nullptr;
    // A node may die with timers or actions left if it never left the stage through
    // removeChild (a test's local tree); they must not call into freed memory.
    scheduler().unscheduleAllForTarget(this);
    actionManager().removeAllActionsFromTarget(this);
}

Node* Node::create() {
    Node* n = new Node();
    if (n->init()) return autoreleased(n);
    delete n;
    return nullptr;
}

bool Node::init() {
    return true;
}

// --- placement

void Node::setPosition(const Point& p) {
    _position = p;
    markTransformDirty();
}

void Node::setAnchorPoint(const Point& anchor) {
    _anchorPoint = anchor;
    markTransformDirty();
}

Point Node::getAnchorPointInPoints() const {
    return Point(_anchorPoint.x * _contentSize.width, _anchorPoint.y * _contentSize.height);
}

void Node::setIgnoreAnchorPointForPosition(bool ignore) {
    _ignoreAnchorPointForPosition = ignore;
    markTransformDirty();
}

void Node::setContentSize(const Size& size) {
    _contentSize = size;
    markTransformDirty();
}

void Node::setScale(float s) {
    _scaleX = _scaleY = s;
    markTransformDirty();
}

void Node::setScale(float sx, float sy) {
    _scaleX = sx;
    _scaleY = sy;
    markTransformDirty();
}

void Node::setScaleX(float s) {
    _scaleX = s;
    markTransformDirty();
}

void Node::setScaleY(float s) {
    _scaleY = s;
    markTransformDirty();
}

void Node::setRotation(float degrees) {
    _rotation = degrees;
    markTransformDirty();
}

void Node::setSkewX(float degrees) {
    _skewX = degrees;
    markTransformDirty();
}

void Node::setSkewY(float degrees) {
    _skewY = degrees;
    markTransformDirty();
}

void Node::markTransformDirty() {
    // There are two flags because the transform and the parent-space bounds are cached separately,
    // each clearing its own when it is next read.
    _transformDirty = true;
    _subtreeBoundsDirty = true;
}

// --- ordering

void Node::setLocalZOrder(int z) {
    // With a parent the change must go through reorderChild, because writing the field alone would
    // leave the parent's list unsorted.
    if (_parent)
        _parent->reorderChild(this, z);
    else
        _localZOrder = z;
}

namespace {
// Where a child of this z goes: after every sibling of lower or equal z.
size_t insertionIndex(const RefVector<Node>& children, int z) {
    // Scans from the back and relies on the list being sorted already. With siblings at z 0, 0 and
    // 5, a new z of 0 gives index 2: behind its equals, before the 5.
    size_t i = children.size();
    while (i > 0 && children.at(i - 1)->getLocalZOrder() > z) --i;
    return i;
}
}  // namespace

// --- opacity and colour

void Node::setOpacity(unsigned char opacity) {
    _opacity = opacity;
    unsigned char parentOpacity = 255;
    // The parent's displayed opacity already includes its own ancestors, so looking one level up
    // is enough.
    if (_parent && _parent->isCascadeOpacityEnabled())
        parentOpacity = _parent->getDisplayedOpacity();
    updateDisplayedOpacity(parentOpacity);
}

void Node::setColor(const Color3B& color) {
    _color = color;
    Color3B parentColor = Color3B::WHITE;
    if (_parent && _parent->isCascadeColorEnabled()) parentColor = _parent->getDisplayedColor();
    updateDisplayedColor(parentColor);
}

void Node::updateDisplayedOpacity(unsigned char parentOpacity) {
    // Opacity 200 under a parent at 128 gives 25600 / 255, cut down to 100. A parent value of 255
    // leaves the node's own opacity unchanged, which is why 255 stands for no cascade throughout.
    _displayedOpacity = static_cast<unsigned char>(_opacity * parentOpacity / 255);
    if (_cascadeOpacity)
        for (const auto& child : _children) child->updateDisplayedOpacity(_displayedOpacity);
}

// Works per channel like the opacity, with white as the value that changes nothing. Recursion
// stops at a node whose cascade is off, since its children do not depend on it.
void Node::updateDisplayedColor(const Color3B& parentColor) {
    _displayedColor.r = static_cast<unsigned char>(_color.r * parentColor.r / 255);
    _displayedColor.g = static_cast<unsigned char>(_color.g * parentColor.g / 255);
    _displayedColor.b = static_cast<unsigned char>(_color.b * parentColor.b / 255);
    if (_cascadeColor)
        for (const auto& child : _children) child->updateDisplayedColor(_displayedColor);
}

void Node::setCascadeOpacityEnabled(bool on) {
    _cascadeOpacity = on;
    // Children fall back to their own opacity when the cascade goes off.
    unsigned char mine = on ? _displayedOpacity : 255;
    for (const auto& child : _children) child->updateDisplayedOpacity(mine);
}

void Node::setCascadeColorEnabled(bool on) {
    _cascadeColor = on;
    Color3B mine = on ? _displayedColor : Color3B::WHITE;
    for (const auto& child : _children) child->updateDisplayedColor(mine);
}

// --- children

void Node::addChild(Node* child) {
    // Keeps the z order and tag the child already carries; a null child is passed on for the full
    // overload to reject.
    addChild(child, child ? child->_localZOrder : 0, child ? child->_tag : -1);
}

void Node::addChild(Node* child, int zOrder) {
    addChild(child, zOrder, child ? child->_tag : -1);
}

void Node::addChild(Node* child, int zOrder, int tag) {
    FE_ASSERT(child, "Node::addChild: null child");
    if (!child) return;
    FE_ASSERT(!child->_parent, "Node::addChild: the child already has a parent");
    // Checked again after the assert, so that a child with a parent is refused even where the
    // assert does not stop the program. A child must leave its old parent first.
    if (child->_parent) return;
    // A cycle would make the walks up the parent chain and down through the children endless.
    for (const Node* n = this; n; n = n->_parent)
        if (n == child) {
            FE_ASSERT(false, "Node::addChild: a node cannot hold itself or an ancestor");
            return;
        }
    child->_localZOrder = zOrder;
    child->_tag = tag;
    child->_parent = this;
    _children.insert(insertionIndex(_children, zOrder), child);

    // Colour and opacity are brought up to date before onEnter, so the child's handler sees its
    // final displayed values.
    child->updateDisplayedOpacity(_cascadeOpacity ? _displayedOpacity : 255);
    child->updateDisplayedColor(_cascadeColor ? _displayedColor : Color3B::WHITE);
    if (_running) child->onEnter();
}

void Node::removeChild(Node* child, bool cleanup) {
    if (!child) {
        FE_ASSERT(false, "Node::removeChild: null child");
        return;
    }
    long index = _children.indexOf(child);
    if (index < 0) {
        // A second removal from inside the child's own onExit is harmless.
        if (child->_parent != this) FE_ASSERT(false, "Node::removeChild: not a child of this node");
        return;
    }
    // Erasing may drop the last reference, and the child is still used until the end of this
    // function.
    RefPtr<Node> keep(child);
    _children.erase(static_cast<size_t>(index));
    if (_running) child->onExit();
    // Without cleanup, the timers and actions that onExit paused stay registered and resume when
    // the node enters a stage again.
    if (cleanup) child->cleanup();
    // Cleared only after onExit and cleanup, so both can still reach the parent. It also lets the
    // check above tell a repeated removal from a call on the wrong parent.
    child->_parent = nullptr;
    child->updateDisplayedOpacity(255);
    child->updateDisplayedColor(Color3B::WHITE);
}

void Node::removeChildByTag(int tag, bool cleanup) {
    Node* child = getChildByTag(tag);
    if (!child) {
        log("Node::removeChildByTag: no child with tag %d", tag);
        return;
    }
    removeChild(child, cleanup);
}

void Node::removeAllChildren(bool cleanup) {
    // Works on a copy because a child's exit handler may change the list; the parent test skips
    // children that such a handler has already removed.
    auto children = _children.copy();
    for (auto& child : children)
        if (child->_parent == this) removeChild(child.get(), cleanup);
}

void Node::removeFromParentAndCleanup(bool cleanup) {
    if (_parent) _parent->removeChild(this, cleanup);
}

void Node::reorderChild(Node* child, int zOrder) {
    FE_ASSERT(child, "Node::reorderChild: null child");
    if (!child) return;
    long index = _children.indexOf(child);
    FE_ASSERT(index >= 0, "Node::reorderChild: not a child of this node");
    if (index < 0) return;
    // The child may be held by this list alone, so it needs a reference between the erase and the
    // insert. It stays on stage: no exit or enter events are sent.
    RefPtr<Node> keep(child);
    _children.erase(static_cast<size_t>(index));
    child->_localZOrder = zOrder;
    // A reordered child counts as arriving now among its new z peers.
    _children.insert(insertionIndex(_children, zOrder), child);
}

Node* Node::getChildByTag(int tag) const {
    // Tags need not be unique; among duplicates the first in drawing order is returned.
    for (const auto& child : _children)
        if (child->_tag == tag) return child.get();
    return nullptr;
}

const RefVector<Node>& Node::getChildren() const {
    return _children;
}

// --- stage events

void Node::onEnter() {
    // Set before the children enter, so a child added by one of their handlers is entered by
    // addChild itself.
    _running = true;
    resumeSchedulerAndActions();
    // The copy allows handlers to change the list. The tests skip a child removed meanwhile, and
    // one that was removed and added again, which is already running and must not enter twice.
    for (auto& child : _children.copy())
        if (child->_parent == this && !child->_running) child->onEnter();
}

void Node::onExit() {
    pauseSchedulerAndActions();
    // Cleared before the children exit, so a child added by one of their exit handlers is not
    // entered into a stage that is being left.
    _running = false;
    for (auto& child : _children.copy())
        if (child->_parent == this && child->_running) child->onExit();
}

void Node::cleanup() {
    // Goes through the whole subtree, whether or not it is on stage, and leaves the parent and
    // child links as they are.
    stopAllActions();
    unscheduleAllSelectors();
    for (auto& child : _children.copy()) child->cleanup();
}

// --- geometry

AffineTransform Node::getNodeToParentTransform() const {
    if (!_transformDirty) return _transform;
    // The anchor is moved to the origin first, so skew, scale and rotation all pivot on it. For a
    // 100x50 node with anchor (0.5, 0.5), the point (50, 25) ends up exactly at the position.
    const Point anchor = getAnchorPointInPoints();
    // Corner at the anchor, then skew, scale, clockwise rotation, and the move to position.
    AffineTransform t = AffineTransform::translation(-anchor.x, -anchor.y);
    if (_skewX != 0 || _skewY != 0) {
        AffineTransform skew{
            1, std::tan(degreesToRadians(_skewY)), std::tan(degreesToRadians(_skewX)), 1, 0, 0};
        t = t.concat(skew);
    }
    if (_scaleX != 1 || _scaleY != 1) t = t.concat(AffineTransform{_scaleX, 0, 0, _scaleY, 0, 0});
    if (_rotation != 0) {
        const float r = degreesToRadians(_rotation);
        const float c = std::cos(r), s = std::sin(r);
        t = t.concat(AffineTransform{c, -s, s, c, 0, 0});
    }
    Point at = _position;
    // Adds back the offset removed at the start: an unscaled, unrotated node then has its
    // lower-left corner at the position, but still pivots on the anchor.
    if (_ignoreAnchorPointForPosition) at += anchor;
    t = t.concat(AffineTransform::translation(at.x, at.y));
    _transform = t;
    _transformDirty = false;
    return t;
}

AffineTransform Node::getParentToNodeTransform() const {
    return getNodeToParentTransform().inverse();
}

AffineTransform Node::getNodeToWorldTransform() const {
    AffineTransform t = getNodeToParentTransform();
    // Applies the innermost transform first and then each ancestor's in turn, so the result is
    // only as current as the tree at the time of the call.
    for (const Node* p = _parent; p; p = p->_parent) t = t.concat(p->getNodeToParentTransform());
    return t;
}

AffineTransform Node::getWorldToNodeTransform() const {
    return getNodeToWorldTransform().inverse();
}

Rect Node::getBoundingBox() const {
    // The box is in the parent's space and covers this node's content size only, not its children.
    return getNodeToParentTransform().apply(Rect(Point(), _contentSize));
}

Point Node::convertToNodeSpace(const Point& worldPoint) const {
    return getWorldToNodeTransform().apply(worldPoint);
}

Point Node::convertToWorldSpace(const Point& nodePoint) const {
    return getNodeToWorldTransform().apply(nodePoint);
}

Point Node::convertToNodeSpaceAR(const Point& worldPoint) const {
    // Measures from the anchor instead of the corner: with a 100x50 node anchored at its centre,
    // node point (60, 30) becomes (10, 5).
    return convertToNodeSpace(worldPoint) - getAnchorPointInPoints();
}

Point Node::convertToWorldSpaceAR(const Point& nodePoint) const {
    return convertToWorldSpace(nodePoint + getAnchorPointInPoints());
}

Point Node::convertTouchToNodeSpace(const Touch* touch) const {
    FE_ASSERT(touch, "Node::convertTouchToNodeSpace: null touch");
    return touch ? convertToNodeSpace(touch->getLocation()) : Point();
}

Point Node::convertTouchToNodeSpaceAR(const Touch* touch) const {
    FE_ASSERT(touch, "Node::convertTouchToNodeSpaceAR: null touch");
    return touch ? convertToNodeSpaceAR(touch->getLocation()) : Point();
}

// --- actions

Action* Node::runAction(Action* action) {
    FE_ASSERT(action, "Node::runAction: null action");
    if (!action) return nullptr;
    // An action started off stage is added paused and begins to run when onEnter resumes this
    // target.
    actionManager().addAction(action, this, !_running);
    return action;
}

void Node::stopAllActions() {
    actionManager().removeAllActionsFromTarget(this);
}

void Node::stopAction(Action* action) {
    if (action) actionManager().removeAction(action);
}

void Node::stopActionByTag(int tag) {
    actionManager().removeActionByTag(tag, this);
}

Action* Node::getActionByTag(int tag) const {
    return actionManager().getActionByTag(tag, this);
}

size_t Node::getNumberOfRunningActions() const {
    return actionManager().getNumberOfRunningActionsInTarget(this);
}

// --- timers

void Node::scheduleUpdate() {
    scheduleUpdateWithPriority(0);
}

void Node::scheduleUpdateWithPriority(int priority) {
    // Held for the call, as member timers are: an update may take the node off the stage
    // and drop its last reference while it still has work to finish.
    scheduler().scheduleUpdate(
        [this](float dt) {
            RefPtr<Node> keep(this);
            update(dt);
        },
        this, priority, !_running);
}

void Node::unscheduleUpdate() {
    scheduler().unscheduleUpdate(this);
}

void Node::scheduleSelector(SEL_SCHEDULE selector, float interval, unsigned repeat, float delay) {
    FE_ASSERT(selector, "Node::schedule: null selector");
    if (!selector) return;
    // Like actions, a timer set off stage waits for onEnter.
    scheduler().schedule(selector, this, interval, repeat, delay, !_running);
}

void Node::unscheduleSelector(SEL_SCHEDULE selector) {
    if (selector) scheduler().unschedule(selector, this);
}

bool Node::isScheduled(SEL_SCHEDULE selector) const {
    return scheduler().isScheduled(selector, this);
}

void Node::scheduleCallback(std::function<void(float)> callback, const std::string& key,
                            float interval, unsigned repeat, float delay) {
    FE_ASSERT(callback, "Node::scheduleCallback: empty callback");
    if (!callback) return;
    scheduler().schedule(
        [this, callback = std::move(callback)](float dt) {
            // Keeps the node alive until the callback returns, even if the callback removes it
            // from its parent.
            RefPtr<Node> keep(this);
            callback(dt);
        },
        this, key, interval, repeat, delay, !_running);
}

void Node::unscheduleCallback(const std::string& key) {
    scheduler().unschedule(key, this);
}

void Node::unscheduleAllSelectors() {
    scheduler().unscheduleAllForTarget(this);
}

void Node::pauseSchedulerAndActions() {
    scheduler().pauseTarget(this);
    actionManager().pauseTarget(this);
}

void Node::resumeSchedulerAndActions() {
    scheduler().resumeTarget(this);
    actionManager().resumeTarget(this);
}

// --- drawing

bool Node::isOutsideView(const Renderer& renderer, const AffineTransform& nodeToWorld) const {
    // A node without a size may still draw something, and its rectangle says nothing about where,
    // so it is never skipped.
    if (_contentSize.width <= 0 && _contentSize.height <= 0) return false;
    return !nodeToWorld.apply(Rect(Point(), _contentSize)).intersectsRect(renderer.getViewRect());
}

void Node::setSubtreeBounds(const Rect& bounds) {
    _subtreeBounds = bounds;
    // An empty rectangle withdraws the promise, and the subtree is then always visited.
    _hasSubtreeBounds = bounds.size.width > 0 && bounds.size.height > 0;
    _subtreeBoundsDirty = true;
}

const Rect& Node::subtreeBoundsInParent() const {
    if (_subtreeBoundsDirty) {
        // Cached so that testing a child that has not moved needs no matrix work; moving the node
        // or setting new bounds marks it stale.
        _subtreeBoundsInParent = getNodeToParentTransform().apply(_subtreeBounds);
        _subtreeBoundsDirty = false;
    }
    return _subtreeBoundsInParent;
}

void Node::visit(Renderer& renderer, const AffineTransform& parentToWorld, bool parentDirty) {
    if (!_visible) return;
    const AffineTransform world = getNodeToParentTransform().concat(parentToWorld);
    // Drops the node together with all its descendants, so the bounds must hold everything the
    // subtree draws.
    if (_hasSubtreeBounds && !world.apply(_subtreeBounds).intersectsRect(renderer.getViewRect()))
        return;
    // Children that promise where they draw are tested in this node's space against the
    // view carried back into it (a rectangle holding the view, so the test errs towards
    // drawing): an off-screen child then costs four comparisons and no visit at all.
    Rect localView;
    // A zero determinant, as with a scale of 0, means the transform has no inverse. Culling by the
    // local view is then off and the children are visited as usual.
    bool haveLocalView = false, canCull = world.a * world.d - world.b * world.c != 0;
    auto culled = [&](const Node* child) {
        if (!child->_hasSubtreeBounds || !canCull) return false;
        // The inverse is worked out at most once per visit, and not at all when no child has
        // bounds.
        if (!haveLocalView) {
            localView = world.inverse().apply(renderer.getViewRect());
            haveLocalView = true;
        }
        return !child->subtreeBoundsInParent().intersectsRect(localView);
    };
    size_t i = 0;
    // Read once and used by both loops, so the child list must not change while the node is being
    // visited.
    const size_t count = _children.size();
    for (; i < count; ++i) {
        Node* child = _children.at(i);
        if (child->_localZOrder >= 0) break;
        if (!culled(child)) child->visit(renderer, world, parentDirty);
    }
    // Comes between the loops, so children with negative z lie behind this node's own picture and
    // the others in front. Being outside the view skips only this draw, since children may reach
    // beyond their parent's content size.
    if (!isOutsideView(renderer, world)) draw(renderer, world);
    for (; i < count; ++i) {
        Node* child = _children.at(i);
        if (!culled(child)) child->visit(renderer, world, parentDirty);
    }
}

}  // namespace fe
