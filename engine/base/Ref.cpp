/*
 * Counts references and deletes an object when its count reaches zero, while the pool holds
 * references to be dropped later. The pool stores plain pointers and does not retain, so an entry
 * stands for one release still owed. The counters are plain integers without locking, so they must
 * not be changed from two threads at once.
 */
#include "Ref.h"

#include "AutoreleasePool.h"
#include "Log.h"

#include <algorithm>

namespace fe {

namespace {
int64_t g_liveRefs = 0;
}

Ref::Ref() {
    ++g_liveRefs;
}

Ref::~Ref() {
    --g_liveRefs;
}

void Ref::retain() {
    FE_ASSERT(_referenceCount > 0, "retain of an object that is already deleted");
    ++_referenceCount;
}

void Ref::release() {
    FE_ASSERT(_referenceCount > 0, "release of an object that is already deleted");
    if (--_referenceCount == 0) delete this;
}

Ref* Ref::autorelease() {
    AutoreleasePool::current().add(this);
    return this;
}

int64_t Ref::liveCount() {
    return g_liveRefs;
}

AutoreleasePool& AutoreleasePool::current() {
    static AutoreleasePool pool;
    return pool;
}

void AutoreleasePool::add(Ref* object) {
    _objects.push_back(object);
}

void AutoreleasePool::drain() {
    // Releasing may autorelease more objects (a destructor building a temporary), so
    // take the batch out first and loop until the pool stays empty.
    while (!_objects.empty()) {
        std::vector<Ref*> batch;
        batch.swap(_objects);
        for (Ref* r : batch) r->release();
    }
}

// With mark 3 and five entries, the last two are released and the first three stay.
void AutoreleasePool::drainSince(size_t mark) {
    while (_objects.size() > mark) {
        std::vector<Ref*> batch(_objects.begin() + static_cast<std::ptrdiff_t>(mark),
                                _objects.end());
        // Shrinking first lets objects autoreleased by a destructor land past mark, where the next
        // pass finds them.
        _objects.resize(mark);
        for (Ref* r : batch) r->release();
    }
}

bool AutoreleasePool::contains(const Ref* object) const {
    return std::find(_objects.begin(), _objects.end(), object) != _objects.end();
}

}  // namespace fe
