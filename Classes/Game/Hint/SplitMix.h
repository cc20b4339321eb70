#pragma once
#include <cstdint>

// The tool's own small random stream for tie-breaks and the player's pace. The deals
// themselves come from the engine's source, as in the game; this one only has to be
// repeatable and independent per thread.
class SplitMix {
public:
    explicit SplitMix(uint64_t seed) : _state(seed) {}
    uint64_t next() {
        uint64_t z = (_state += 0x9e3779b97f4a7c15ull);
        z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
        z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
        return z ^ (z >> 31);
    }
    // Uniform in [0, 1).
    double uniform() { return static_cast<double>(next() >> 11) * 0x1.0p-53; }

private:
    uint64_t _state;
};
