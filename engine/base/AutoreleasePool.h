#pragma once
#include <cstddef>
#include <vector>

namespace fe {
class Ref;

// Holds the references given up by autorelease() until drain(). The director drains
// the pool at the end of every frame; tests may drain it by hand.
class AutoreleasePool {
public:
    static AutoreleasePool& current();

    void add(Ref* object);
    // Releases every object added since the last drain, including ones added while draining.
    void drain();
    // Releases only what was added after `size()` read `mark`: a helper that builds many
    // temporaries frees its own in the middle of a frame without freeing its callers'.
    void drainSince(size_t mark);
    bool contains(const Ref* object) const;
    size_t size() const { return _objects.size(); }

private:
    std::vector<Ref*> _objects;
};

}  // namespace fe
