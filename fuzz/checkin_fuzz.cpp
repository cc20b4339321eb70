// The check-in server's answer: its body read as the server's time, then the day it names
// and the prize table by the angle a turn could stop at.
#include "FuzzSupport.h"
#include "WheelLayer.h"

#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::quiet();
    const std::string body(fuzz::text(data, size));
    if (std::optional<std::time_t> seconds = WheelLayer::parseServerTime(body)) {
        fuzz::require(*seconds >= 0, "a server time is never before 1970");
        if (std::optional<int> day = WheelLayer::dayKey(*seconds))
            fuzz::require(*day >= 700101 - 10000, "a day key is a date from 1969 on");
    }
    // Whatever turn the random source gives, the angle lands on a sector of the table.
    const int degrees = 365 + static_cast<int>(size % 365);
    const WheelLayer::Prize prize = WheelLayer::prizeForDegrees(degrees);
    fuzz::require((prize.eid >= 1 && prize.eid <= 3) || prize.eid == 11, "a prize is a known item");
    fuzz::require(prize.count == 1 || prize.count == 2, "a prize is one or two");
    return 0;
}
