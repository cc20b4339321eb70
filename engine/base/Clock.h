#pragma once
#include <cstdint>
#include <ctime>

namespace fe {

// The wall clock the game reads (lives, the daily wheel, combos). It is the system
// clock unless a test or the headless runner sets it; a set clock moves only when told,
// and the director advances it with each virtual frame.
class Clock {
public:
    // Seconds since the epoch, with fractions.
    static double now();
    static double nowMillis() { return now() * 1000.0; }
    static int64_t nowSeconds() { return static_cast<int64_t>(now()); }
    // Local calendar time of now().
    static std::tm localTime();

    // Freezes the clock at an epoch time; it then moves only through advance().
    static void set(double epochSeconds);
    static void advance(double seconds);
    // Back to the system clock.
    static void useSystem();
    static bool isSet();
};

}  // namespace fe
