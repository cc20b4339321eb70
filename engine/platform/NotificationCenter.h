#pragma once
#include "Ref.h"

#include <memory>
#include <string>
#include <vector>

namespace fe {

// Posted when the player asks for a hint: the desktop's H key, the runner's hint command.
inline constexpr const char* kHintRequestNotification = "hint";

using SEL_CallFuncO = void (Ref::*)(Ref*);

// Named broadcasts inside the process (back to foreground, host replies). Observers are
// not retained: an object removes itself before it dies. An observer may add or remove
// observers, itself included, while a notification is being delivered; removed ones are
// not called again, ones added during a post first hear the next post.
class NotificationCenter {
public:
    static NotificationCenter* getInstance();

    // Registers target's member function for name; with a sender set, only posts from
    // that sender (or posts without a sender) reach it. Adding the same target and name
    // twice keeps one registration.
    void addObserver(Ref* target, SEL_CallFuncO selector, const std::string& name,
                     Ref* sender = nullptr);
    template <typename T>
    void addObserver(T* target, void (T::*selector)(Ref*), const std::string& name,
                     Ref* sender = nullptr) {
        addObserver(static_cast<Ref*>(target), static_cast<SEL_CallFuncO>(selector), name, sender);
    }
    void removeObserver(Ref* target, const std::string& name);
    // Returns how many registrations went.
    int removeAllObservers(Ref* target);
    bool hasObserver(Ref* target, const std::string& name) const;

    // Calls every observer of name, in order of registration, with object.
    void postNotification(const std::string& name, Ref* object = nullptr);
    void post(const std::string& name, Ref* object = nullptr) { postNotification(name, object); }

private:
    NotificationCenter() = default;
    struct Observer {
        Ref* target;
        SEL_CallFuncO selector;
        std::string name;
        Ref* sender;
        bool removed = false;
    };
    std::vector<std::shared_ptr<Observer>> _observers;
};

}  // namespace fe
