/*
 * Checks when fe::Ref objects are freed, by comparing fe::Ref::liveCount() with a value taken
 * earlier in the same test. New probes belong to the current autorelease pool, so a test has to
 * drain it before a handle or container is the sole owner.
 */
#include "AutoreleasePool.h"
#include "Ref.h"
#include "RefMap.h"
#include "RefPtr.h"
#include "RefVector.h"

#include <gtest/gtest.h>

namespace {

class Probe : public fe::Ref {
public:
    static Probe* create() { return fe::autoreleased(new Probe()); }
};

TEST(Ref, AutoreleasedObjectDiesAtDrainUnlessRetained) {
    auto before = fe::Ref::liveCount();
    Probe* kept = Probe::create();
    // Nothing retains this one, so the drain frees it while the other survives through its handle.
    Probe::create();
    fe::RefPtr<Probe> handle = kept;
    EXPECT_EQ(fe::Ref::liveCount(), before + 2);
    fe::AutoreleasePool::current().drain();
    EXPECT_EQ(fe::Ref::liveCount(), before + 1);
    EXPECT_EQ(kept->referenceCount(), 1u);
    handle = nullptr;
    EXPECT_EQ(fe::Ref::liveCount(), before);
}

TEST(Ref, DrainSinceAMarkFreesOnlyWhatCameAfterIt) {
    fe::AutoreleasePool& pool = fe::AutoreleasePool::current();
    // Leftovers would be freed by the final drain and push the count below the starting value.
    pool.drain();
    const auto before = fe::Ref::liveCount();
    Probe* callers = Probe::create();
    const size_t mark = pool.size();
    Probe::create();
    Probe::create();
    pool.drainSince(mark);
    EXPECT_EQ(fe::Ref::liveCount(), before + 1);
    EXPECT_TRUE(pool.contains(callers));
    EXPECT_EQ(callers->referenceCount(), 1u);
    pool.drain();
    EXPECT_EQ(fe::Ref::liveCount(), before);
}

TEST(Ref, HandleResetToItselfKeepsTheObject) {
    auto before = fe::Ref::liveCount();
    fe::RefPtr<Probe> a = Probe::create();
    fe::AutoreleasePool::current().drain();
    // The handle owns the last reference here, so releasing before retaining would destroy the
    // object being assigned.
    a = a.get();
    ASSERT_TRUE(a);
    EXPECT_EQ(a->referenceCount(), 1u);
    a.reset();
    EXPECT_EQ(fe::Ref::liveCount(), before);
}

TEST(Ref, ContainersRetainWhatTheyHold) {
    auto before = fe::Ref::liveCount();
    {
        fe::RefVector<Probe> list;
        fe::RefMap<Probe> map;
        Probe* p = Probe::create();
        list.pushBack(p);
        list.insert(0, Probe::create());
        map.insert("k", p);
        fe::AutoreleasePool::current().drain();
        EXPECT_EQ(list.size(), 2u);
        // Inserting at 0 moved p from index 0 to 1.
        EXPECT_EQ(list.indexOf(p), 1);
        EXPECT_EQ(map.at("k"), p);
        EXPECT_TRUE(list.eraseObject(p));
        EXPECT_EQ(p->referenceCount(), 1u);  // the map still holds it
    }
    EXPECT_EQ(fe::Ref::liveCount(), before);
}

}  // namespace
