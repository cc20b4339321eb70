/*
 * Draws 32-bit numbers from the system generator until a seed switches to a repeatable sequence;
 * the float helpers build on the same draw.
 */
#include "Random.h"

#include <cstdlib>

namespace fe {

namespace {
bool g_seeded = false;
uint64_t g_state = 0;

// splitmix64: small, fast and good enough for dealing gems.
uint64_t next64() {
    uint64_t z = (g_state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}
}  // namespace

uint32_t random32() {
    if (g_seeded) return static_cast<uint32_t>(next64() >> 32);
    return arc4random();
}

float randomFloat() {
    // Keeps 24 bits, which a float holds exactly, so the largest result is 16777215/16777216 and
    // cannot round up to 1.
    return static_cast<float>(random32() >> 8) / 16777216.0f;
}

float randomMinus1To1() {
    return randomFloat() * 2.0f - 1.0f;
}

void seedRandom(uint64_t seed) {
    g_seeded = true;
    g_state = seed;
}

void useSystemRandom() {
    g_seeded = false;
}

}  // namespace fe
