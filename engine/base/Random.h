#pragma once
#include <cstdint>

namespace fe {

// The game's only source of chance. By default it is the C library's arc4random;
// seed() switches to a deterministic generator so a test or a scripted run repeats.
uint32_t random32();
// A uniform float in [0, 1).
float randomFloat();
// A uniform float in [-1, 1), the engine's variance helper.
float randomMinus1To1();
void seedRandom(uint64_t seed);
void useSystemRandom();

}  // namespace fe
