/*
 * Delivers named messages by calling member functions on registered targets, synchronously, inside
 * postNotification. The list and a post's snapshot share the same Observer objects, so a removal
 * during delivery reaches the walk through the removed flag even after the list has dropped the
 * entry.
 */
#include "NotificationCenter.h"

#include <algorithm>

namespace fe {

NotificationCenter* NotificationCenter::getInstance() {
    static NotificationCenter instance;
    return &instance;
}

void NotificationCenter::addObserver(Ref* target, SEL_CallFuncO selector, const std::string& name,
                                     Ref* sender) {
    // Selector and sender are not compared: a second registration for the same target and name is
    // dropped even if they differ.
    if (!target || !selector || hasObserver(target, name)) return;
    _observers.push_back(std::make_shared<Observer>(Observer{target, selector, name, sender}));
}

void NotificationCenter::removeObserver(Ref* target, const std::string& name) {
    for (auto& o : _observers) {
        if (o->target == target && o->name == name) o->removed = true;
    }
    std::erase_if(_observers, [](const auto& o) { return o->removed; });
}

int NotificationCenter::removeAllObservers(Ref* target) {
    int n = 0;
    for (auto& o : _observers) {
        if (o->target == target) {
            o->removed = true;
            ++n;
        }
    }
    std::erase_if(_observers, [](const auto& o) { return o->removed; });
    return n;
}

bool NotificationCenter::hasObserver(Ref* target, const std::string& name) const {
    return std::any_of(_observers.begin(), _observers.end(),
                       [&](const auto& o) { return o->target == target && o->name == name; });
}

void NotificationCenter::postNotification(const std::string& name, Ref* object) {
    // Walk a snapshot: handlers may change the list; the shared flag tells who left.
    auto snapshot = _observers;
    for (auto& o : snapshot) {
        if (o->removed || o->name != name) continue;
        // An observer bound to one sender skips posts from another, but hears a post whose object
        // is null.
        if (o->sender && object && o->sender != object) continue;
        (o->target->*(o->selector))(object);
    }
}

}  // namespace fe
