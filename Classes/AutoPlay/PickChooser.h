#pragma once
#include "Geometry.h"

#include <cstdint>
#include <vector>

// The bot's choice of the next gem, from what a player sees: the bright (uncovered) gems
// with their colours, the dimmed ones beneath them, each with its box on the screen and
// its floor (which gem lies on which shows in the overlaps), and the colours on the tray.
// It rates as the level designer's heuristic player does: finish a triple when it can,
// else keep to colours it holds or can pair from what is uncovered and to picks that
// uncover more, and stay clear of a pick that leaves the tray one short of full with no
// triple in sight.
class PickChooser {
public:
    struct Gem {
        int colour = 0;  // 0 for a dimmed gem: its colour is not needed
        int floor = 0;
        fe::Rect box;  // in screen points
        bool uncovered = false;
    };
    static constexpr int kTrayCapacity = 7;

    // The index in `gems` of the uncovered gem to pick; -1 when there is none. `safe` is
    // set false when every pick fills the tray without a triple (the caller may reach for
    // a booster first). `tieBreak` is a number in [0, 1) per uncovered gem, in order, or
    // empty for none.
    static int choose(const std::vector<Gem>& gems, const std::vector<int>& tray, bool& safe,
                      const std::vector<double>& tieBreak = {});
    // How many dimmed gems picking gems[g] would uncover: those whose only cover it is.
    static int uncovers(const std::vector<Gem>& gems, int g);
    // Whether upper lies on lower as the screen shows it: a higher floor and a real overlap.
    static bool liesOn(const Gem& upper, const Gem& lower);
};
