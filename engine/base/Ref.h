#pragma once
#include <cstdint>

namespace fe {

// Reference-counted base of every engine and game object. A new object holds one
// reference owned by its creator; autorelease() hands that reference to the current
// frame's pool, which releases it when the frame ends.
class Ref {
public:
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;
    virtual ~Ref();

    void retain();
    // Deletes the object when the last reference goes.
    void release();
    // Gives one reference to the current autorelease pool; returns this.
    Ref* autorelease();

    unsigned referenceCount() const { return _referenceCount; }

    // Objects alive right now, across the process: tests read it to find leaks.
    static int64_t liveCount();

protected:
    Ref();

private:
    unsigned _referenceCount = 1;
};

// Autoreleases an object and returns it with its own type, for create() factories.
template <typename T>
T* autoreleased(T* object) {
    if (object) object->autorelease();
    return object;
}

}  // namespace fe
