/*
 * Gives the time from the system clock, or from g_now while g_set is true; both are shared by the
 * whole program.
 */
#include "Clock.h"

#include <chrono>

namespace fe {

namespace {
bool g_set = false;
double g_now = 0;
}  // namespace

double Clock::now() {
    if (g_set) return g_now;
    using namespace std::chrono;
    return duration<double>(system_clock::now().time_since_epoch()).count();
}

std::tm Clock::localTime() {
    std::time_t t = static_cast<std::time_t>(now());
    std::tm out{};
    // localtime_r fills our own struct, not the static one that localtime() shares between
    // callers.
    localtime_r(&t, &out);
    return out;
}

void Clock::set(double epochSeconds) {
    g_set = true;
    g_now = epochSeconds;
}

void Clock::advance(double seconds) {
    // Ignored on the system clock, so callers need not test isSet() first.
    if (g_set) g_now += seconds;
}

void Clock::useSystem() {
    g_set = false;
}

bool Clock::isSet() {
    return g_set;
}

}  // namespace fe
