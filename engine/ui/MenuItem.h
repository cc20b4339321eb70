#pragma once
#include "Node.h"

#include <functional>

namespace fe {

// The call-back of a menu item: a target's member function taking the item.
using SEL_MenuHandler = void (Ref::*)(Ref* sender);

// Something a Menu can select and activate. The target is not retained (it is the
// item's owner); the item stays alive while its call-back runs.
class MenuItem : public Node {
public:
    using Callback = std::function<void(Ref* sender)>;

    static MenuItem* create();
    static MenuItem* create(Ref* target, SEL_MenuHandler selector);
    template <typename T>
    static MenuItem* create(T* target, void (T::*selector)(Ref*)) {
        return create(static_cast<Ref*>(target), static_cast<SEL_MenuHandler>(selector));
    }
    static MenuItem* create(Callback callback);
    bool init() override;
    bool initWithTarget(Ref* target, SEL_MenuHandler selector);
    bool initWithCallback(Callback callback);
    std::string getClassName() const override { return "MenuItem"; }

    void setTarget(Ref* target, SEL_MenuHandler selector);
    void setCallback(Callback callback);

    // Runs the call-back when enabled.
    virtual void activate();
    // The finger is down on the item, or has left it.
    virtual void selected();
    virtual void unselected();
    virtual void setEnabled(bool enabled);
    bool isEnabled() const { return _enabled; }
    bool isSelected() const { return _selected; }
    // The item's rectangle in its parent's space.
    Rect rect() const { return getBoundingBox(); }
    // Whether a world point falls on the item.
    bool containsWorldPoint(Point world) const;

protected:
    MenuItem() = default;

    Ref* _target = nullptr;  // not owned
    SEL_MenuHandler _selector = nullptr;
    Callback _callback;
    bool _enabled = true;
    bool _selected = false;
};

}  // namespace fe
