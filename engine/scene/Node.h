#pragma once
#include "Geometry.h"
#include "Ref.h"
#include "RefPtr.h"
#include "RefVector.h"

#include <climits>
#include <functional>
#include <string>

namespace fe {

class Action;
class Renderer;
class Touch;

// Timer and call-back selectors: a target object plus one of its member functions.
using SEL_SCHEDULE = void (Ref::*)(float dt);
constexpr unsigned kRepeatForever = UINT_MAX - 1;

// The scene-graph node. Coordinates are design points, y grows upward, rotation is in
// degrees and positive turns clockwise. A parent owns its children.
class Node : public Ref {
public:
    // Returns an autoreleased node, or nullptr when init() fails.
    static Node* create();
    virtual bool init();
    ~Node() override;

    // For the scene dump and diagnostics.
    virtual std::string getClassName() const { return "Node"; }

    // --- placement
    virtual void setPosition(const Point& p);
    void setPosition(float x, float y) { setPosition(Point{x, y}); }
    const Point& getPosition() const { return _position; }
    float getPositionX() const { return _position.x; }
    float getPositionY() const { return _position.y; }
    void setPositionX(float x) { setPosition(Point{x, _position.y}); }
    void setPositionY(float y) { setPosition(Point{_position.x, y}); }
    // Normalised: (0, 0) bottom-left, (0.5, 0.5) centre.
    virtual void setAnchorPoint(const Point& anchor);
    const Point& getAnchorPoint() const { return _anchorPoint; }
    Point getAnchorPointInPoints() const;
    // When set, the node is placed by its bottom-left corner whatever its anchor
    // (the anchor still centres rotation and scale). Layers and scenes start with it set.
    void setIgnoreAnchorPointForPosition(bool ignore);
    bool isIgnoreAnchorPointForPosition() const { return _ignoreAnchorPointForPosition; }
    virtual void setContentSize(const Size& size);
    const Size& getContentSize() const { return _contentSize; }

    virtual void setScale(float s);
    void setScale(float sx, float sy);
    // Only meaningful when both axes agree; returns the x scale.
    float getScale() const { return _scaleX; }
    virtual void setScaleX(float s);
    virtual void setScaleY(float s);
    float getScaleX() const { return _scaleX; }
    float getScaleY() const { return _scaleY; }
    virtual void setRotation(float degrees);
    float getRotation() const { return _rotation; }
    virtual void setSkewX(float degrees);
    virtual void setSkewY(float degrees);
    float getSkewX() const { return _skewX; }
    float getSkewY() const { return _skewY; }

    // --- ordering, identity, visibility
    // Equal z keeps the order of arrival.
    void setLocalZOrder(int z);
    int getLocalZOrder() const { return _localZOrder; }
    int getZOrder() const { return _localZOrder; }
    void setTag(int tag) { _tag = tag; }
    int getTag() const { return _tag; }
    virtual void setVisible(bool visible) { _visible = visible; }
    bool isVisible() const { return _visible; }
    void* getUserData() const { return _userData; }
    void setUserData(void* data) { _userData = data; }
    Ref* getUserObject() const { return _userObject.get(); }
    void setUserObject(Ref* object) { _userObject = object; }

    // --- opacity and colour; with cascading on, children multiply by their parent's
    virtual void setOpacity(unsigned char opacity);
    unsigned char getOpacity() const { return _opacity; }
    unsigned char getDisplayedOpacity() const { return _displayedOpacity; }
    virtual void setColor(const Color3B& color);
    const Color3B& getColor() const { return _color; }
    const Color3B& getDisplayedColor() const { return _displayedColor; }
    void setCascadeOpacityEnabled(bool on);
    bool isCascadeOpacityEnabled() const { return _cascadeOpacity; }
    void setCascadeColorEnabled(bool on);
    bool isCascadeColorEnabled() const { return _cascadeColor; }
    // Recomputes displayed values from the parent's (called down the tree on change).
    virtual void updateDisplayedOpacity(unsigned char parentOpacity);
    virtual void updateDisplayedColor(const Color3B& parentColor);

    // --- children
    virtual void addChild(Node* child);
    virtual void addChild(Node* child, int zOrder);
    virtual void addChild(Node* child, int zOrder, int tag);
    // cleanup = true stops the child's actions and timers for good; false pauses them
    // until the child comes back on stage.
    virtual void removeChild(Node* child, bool cleanup = true);
    void removeChildByTag(int tag, bool cleanup = true);
    virtual void removeAllChildren(bool cleanup = true);
    void removeFromParent() { removeFromParentAndCleanup(true); }
    void removeFromParentAndCleanup(bool cleanup);
    virtual void reorderChild(Node* child, int zOrder);
    // The first child with the tag, or nullptr.
    Node* getChildByTag(int tag) const;
    // Children sorted by z-order, then order of arrival.
    const RefVector<Node>& getChildren() const;
    size_t getChildrenCount() const { return _children.size(); }
    Node* getParent() const { return _parent; }

    // --- stage events
    virtual void onEnter();
    virtual void onExit();
    bool isRunning() const { return _running; }
    // Stops actions and timers of this node and its subtree for good.
    virtual void cleanup();

    // --- geometry
    // The content rectangle in the parent's space (axis-aligned bounds).
    Rect getBoundingBox() const;
    Rect boundingBox() const { return getBoundingBox(); }
    AffineTransform getNodeToParentTransform() const;
    AffineTransform getParentToNodeTransform() const;
    AffineTransform getNodeToWorldTransform() const;
    AffineTransform getWorldToNodeTransform() const;
    Point convertToNodeSpace(const Point& worldPoint) const;
    Point convertToWorldSpace(const Point& nodePoint) const;
    // The same, relative to the anchor point instead of the bottom-left corner.
    Point convertToNodeSpaceAR(const Point& worldPoint) const;
    Point convertToWorldSpaceAR(const Point& nodePoint) const;
    Point convertTouchToNodeSpace(const Touch* touch) const;
    Point convertTouchToNodeSpaceAR(const Touch* touch) const;

    // --- actions (run by the director's action manager; paused while off stage)
    // The node retains the action while it runs; returns the action.
    Action* runAction(Action* action);
    void stopAllActions();
    void stopAction(Action* action);
    void stopActionByTag(int tag);
    Action* getActionByTag(int tag) const;
    size_t getNumberOfRunningActions() const;

    // --- timers (run by the director's scheduler; paused while off stage)
    // Calls update(dt) every frame.
    void scheduleUpdate();
    // Lower priorities update first; the action manager runs before every node.
    void scheduleUpdateWithPriority(int priority);
    void unscheduleUpdate();
    virtual void update(float dt) {}
    // Calls the member function every interval seconds (0 = every frame), repeat + 1
    // times in all (kRepeatForever = forever), the first time after delay.
    template <typename T>
    void schedule(void (T::*selector)(float), float interval = 0, unsigned repeat = kRepeatForever,
                  float delay = 0) {
        scheduleSelector(static_cast<SEL_SCHEDULE>(selector), interval, repeat, delay);
    }
    template <typename T>
    void scheduleOnce(void (T::*selector)(float), float delay) {
        scheduleSelector(static_cast<SEL_SCHEDULE>(selector), 0, 0, delay);
    }
    template <typename T>
    void unschedule(void (T::*selector)(float)) {
        unscheduleSelector(static_cast<SEL_SCHEDULE>(selector));
    }
    void scheduleSelector(SEL_SCHEDULE selector, float interval, unsigned repeat, float delay);
    void unscheduleSelector(SEL_SCHEDULE selector);
    bool isScheduled(SEL_SCHEDULE selector) const;
    // A function timer keyed by a text unique for this node (engine internals).
    void scheduleCallback(std::function<void(float)> callback, const std::string& key,
                          float interval = 0, unsigned repeat = kRepeatForever, float delay = 0);
    void unscheduleCallback(const std::string& key);
    void unscheduleAllSelectors();
    void pauseSchedulerAndActions();
    void resumeSchedulerAndActions();

    // --- drawing
    // Walks the subtree in z-order: negative z children, this node's draw(), the rest.
    virtual void visit(Renderer& renderer, const AffineTransform& parentToWorld, bool parentDirty);
    // Draws this node alone with its node-to-world transform.
    virtual void draw(Renderer& renderer, const AffineTransform& nodeToWorld) {}
    // Promises that this node and everything under it draw inside the rectangle (in this
    // node's space); while it lies wholly off screen the visit skips the whole subtree
    // after one bounds test. A rectangle of no area (the default) promises nothing.
    void setSubtreeBounds(const Rect& bounds);
    const Rect& getSubtreeBounds() const { return _subtreeBounds; }

protected:
    Node();
    // A cheap test: the content rectangle lies wholly off screen. Nodes without a
    // content size are never culled (they may draw anywhere).
    bool isOutsideView(const Renderer& renderer, const AffineTransform& nodeToWorld) const;
    void markTransformDirty();
    // The promised subtree rectangle carried into the parent's space (kept until the node
    // moves), so a parent tests a child against the view with four comparisons.
    const Rect& subtreeBoundsInParent() const;

    Point _position;
    Point _anchorPoint;
    Size _contentSize;
    float _scaleX = 1, _scaleY = 1, _rotation = 0, _skewX = 0, _skewY = 0;
    bool _ignoreAnchorPointForPosition = false;
    int _localZOrder = 0;
    int _tag = -1;
    bool _visible = true;
    bool _running = false;
    unsigned char _opacity = 255, _displayedOpacity = 255;
    Color3B _color, _displayedColor;
    bool _cascadeOpacity = false, _cascadeColor = false;
    void* _userData = nullptr;
    RefPtr<Ref> _userObject;

    Node* _parent = nullptr;  // not owned: the parent owns us
    // Kept in drawing order as children arrive: by z, then order of arrival.
    RefVector<Node> _children;
    mutable AffineTransform _transform;
    mutable bool _transformDirty = true;
    Rect _subtreeBounds;
    bool _hasSubtreeBounds = false;
    mutable Rect _subtreeBoundsInParent;
    mutable bool _subtreeBoundsDirty = true;
};

}  // namespace fe
