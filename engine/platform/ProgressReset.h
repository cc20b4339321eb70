#pragma once
#include <cstdio>
#include <string>

namespace fe {

// --reset-progress: the game starts afresh at its next run. The settings store (levels,
// stars, lives, coins, boosters, switches) is moved aside under a name with the time,
// never deleted, so a player who changes their mind can put it back.
class ProgressReset {
public:
    enum class Outcome {
        Reset,     // the store was moved aside
        Nothing,   // there was no progress to reset
        Declined,  // the player said no
        Refused,   // no terminal to ask on and no --yes
        Failed,    // the store could not be moved (logged)
    };

    // The store in the data folder. Without `confirmed` the player is asked on `in`
    // (a terminal) and told on `out`; `interactive` says whether `in` is one.
    static Outcome run(bool confirmed, bool interactive, std::FILE* in, std::FILE* out);
    // The exit status for an outcome: 0, 1 when the store could not be moved, 2 when the
    // question could not be asked.
    static int exitStatus(Outcome outcome);
    // The name the store moves to: STORE.reset-YYYYMMDD-HHMMSS, with -2, -3... when
    // taken.
    static std::string asideName(const std::string& store);
};

}  // namespace fe
