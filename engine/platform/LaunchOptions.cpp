/*
 * Turns the command line into launch options, or into one error message. The parser walks the
 * arguments once, checking each value as it is read, and afterwards checks which options may stand
 * together, so their order on the command line does not matter. It stops at the first problem,
 * with the options read until then already stored, so the result is only meaningful when it
 * returns true. Apart from --set, which collects its values, a repeated option replaces the
 * earlier one.
 */
#include "LaunchOptions.h"

#include "DeviceLanguage.h"

#include <charconv>
#include <climits>
#include <cmath>
#include <cstdio>

namespace fe {
namespace {

// The number must fill the whole string: "12x", "-5", "+5", " 5" and an empty string fail, as does
// a value too large for 64 bits.
bool parseUnsigned(const std::string& s, uint64_t& out) {
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && p == s.data() + s.size() && !s.empty();
}

// The last second of the year 9999: later times no longer fit the calendar the game
// reads the clock with.
constexpr double kLatestStartTime = 253402300799.0;

// Takes fractions and exponents such as "1.5e9". The finite check is needed because from_chars
// also reads "inf" and "nan" as numbers.
bool parseDouble(const std::string& s, double& out) {
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && p == s.data() + s.size() && std::isfinite(out);
}

}  // namespace

const char* LaunchOptions::usage() {
    return "usage: fondelia [OPTION]...\n"
           "The game in a window; with --script, a script plays it instead of a player.\n"
           "  --headless            no window and no display: play the --script in virtual time\n"
           "  --script FILE         play FILE's commands (one a line) instead of a player\n"
           "  --events OUT          write what happens as JSON lines to OUT\n"
           "  --seed N              seed the game's random numbers with N\n"
           "  --data-dir DIR        the store, log and analytics (default for a script: a fresh "
           "temporary one)\n"
           "  --start-time EPOCH    start the game's clock at EPOCH (seconds since 1970)\n"
           "  --screenshot-dir DIR  where a script's screenshots and dumps go (default: here)\n"
           "  --resources DIR       the game's data (default: found beside the program)\n"
           "  --window WxH          the window's size in points (default 450x800)\n"
           "  --language CODE       the texts' language: en or zh (default: the system's)\n"
           "  --level N             after the opening of the game scene, enter level N\n"
           "  --set KEY=VALUE       a deployment setting for this run, above the settings files\n"
           "  --draw-every-frame    headless, draw every frame, not only screenshots (tests)\n"
           "  --autoplay N          watch the game play itself: a bot taps through N levels\n"
           "                        and prints a summary (with --headless, as fast as it can)\n"
           "  --autoplay-boosters   the bot also uses boosters now and then\n"
           "  --fullscreen          start fullscreen (F11 or Alt+Enter switches while playing)\n"
           "  --record FILE         write the player's input to FILE as a script to replay\n"
           "  --reset-progress      start the game afresh: the store is set aside, not deleted\n"
           "  --yes                 --reset-progress without asking first\n"
           "  --renderer sdl|gl     draw with SDL's renderer, or insist on OpenGL (default: OpenGL "
           "when it can be had)\n"
           "  --help, -h            print this list and exit\n"
           "  --version             print the version and exit\n";
}

// The error text is set only when the result is false; the caller has to supply the options with
// their defaults already in place.
bool LaunchOptions::parse(int argc, char** argv, LaunchOptions& out, std::string& error) {
    for (int i = 1; i < argc; ++i) {
        std::string flag = argv[i];
        if (flag == "--help" || flag == "-h") {
            // Returns at once, so later arguments are not read and the checks on combinations are
            // skipped: "--headless --help" is fine although --headless alone is not.
            out.help = true;
            return true;
        }
        if (flag == "--version") {
            out.version = true;
            return true;
        }
        if (flag == "--headless" || flag == "--fullscreen" || flag == "--reset-progress" ||
            flag == "--yes") {
            // A reference to the chosen field, so one assignment serves all four switches. The
            // last branch stands for --reset-progress, so a flag added to the condition above
            // needs its own branch here.
            bool& on = flag == "--headless"     ? out.headless
                       : flag == "--fullscreen" ? out.fullscreen
                       : flag == "--yes"        ? out.yes
                                                : out.resetProgress;
            on = true;
            continue;
        }
        if (flag == "--draw-every-frame") {
            out.drawEveryFrame = true;
            continue;
        }
        if (flag == "--autoplay-boosters") {
            out.autoplayBoosters = true;
            continue;
        }
        // Fetches the argument after the flag and moves the loop's index past it, so the value is
        // not read as an option in the next round. On failure it has set the error, and the caller
        // just returns false.
        auto value = [&](std::string& v) {
            if (i + 1 >= argc) {
                error = flag + " needs a value";
                return false;
            }
            // "--language --headless" lost its value: the next flag is not one.
            std::string next = argv[i + 1];
            // Only a double dash or "-h" counts as an option here. "--seed -5" therefore gets
            // through and is reported as a bad number instead.
            if (next.rfind("--", 0) == 0 || next == "-h") {
                error = flag + " needs a value, got the option '" + next + "'";
                return false;
            }
            v = std::move(next);
            ++i;
            return true;
        };
        std::string v;
        if (flag == "--script") {
            if (!value(out.script)) return false;
        } else if (flag == "--events") {
            if (!value(out.eventsFile)) return false;
        } else if (flag == "--record") {
            if (!value(out.record)) return false;
        } else if (flag == "--data-dir") {
            if (!value(out.dataDir)) return false;
        } else if (flag == "--screenshot-dir") {
            if (!value(out.screenshotDir)) return false;
        } else if (flag == "--resources") {
            if (!value(out.resources)) return false;
        } else if (flag == "--seed") {
            uint64_t seed = 0;
            if (!value(v)) return false;
            // Parsed into a local first, so a bad number leaves the seed in the options as it was.
            if (!parseUnsigned(v, seed)) {
                error = "--seed: bad number '" + v + "'";
                return false;
            }
            out.seed = seed;
        } else if (flag == "--start-time") {
            double t = 0;
            if (!value(v)) return false;
            // Zero, the epoch itself, is allowed; negative times are not.
            if (!parseDouble(v, t) || t < 0 || t > kLatestStartTime) {
                error = "--start-time: bad epoch time '" + v + "'";
                return false;
            }
            out.startTime = t;
        } else if (flag == "--window") {
            if (!value(v)) return false;
            // The third value receives how many characters were read and is not part of sscanf's
            // count, hence the comparison with 2. For "450x800" it is 7, the length of the string.
            int w = 0, h = 0, used = 0;
            // %n: "450x800junk" is a mistyped size, not 450 × 800.
            if (std::sscanf(v.c_str(), "%dx%d%n", &w, &h, &used) != 2 || size_t(used) != v.size() ||
                w < 64 || h < 64 || w > 8192 || h > 8192) {
                error = "--window: expected WIDTHxHEIGHT, got '" + v + "'";
                return false;
            }
            out.width = w;
            out.height = h;
            // Tells a size that was asked for from the default, even when the two are equal.
            out.windowGiven = true;
        } else if (flag == "--set") {
            if (!value(v)) return false;
            // The key may not be empty but the value may: "KEY=" passes and "=1" does not. Looking
            // for the sign first also means front is never called on an empty string.
            if (v.find('=') == std::string::npos || v.front() == '=') {
                error = "--set: expected KEY=VALUE, got '" + v + "'";
                return false;
            }
            // Kept whole and in the order given, without splitting at the sign.
            out.settings.push_back(v);
        } else if (flag == "--language" || flag.rfind("--language=", 0) == 0) {
            if (flag == "--language") {
                if (!value(v)) return false;
            } else {
                // The only option here that also takes its value after an equals sign.
                // "--language=" yields an empty string, which the check below refuses.
                v = flag.substr(flag.find('=') + 1);
            }
            if (!isKnownLanguageCode(v)) {
                error = "--language: unknown language '" + v + "'; known: " + kKnownLanguageCodes;
                return false;
            }
            out.language = v;
        } else if (flag == "--renderer") {
            // Stored before it is checked, so after an error the field holds the refused word.
            if (!value(out.renderer)) return false;
            if (out.renderer != "sdl" && out.renderer != "gl") {
                error = "--renderer: expected sdl or gl, got '" + out.renderer + "'";
                return false;
            }
        } else if (flag == "--level") {
            uint64_t level = 0;
            if (!value(v)) return false;
            // Read as 64 bits and held to the range of int, so the cast below cannot change the
            // number. Zero is refused as levels count from 1.
            if (!parseUnsigned(v, level) || level == 0 || level > uint64_t(INT_MAX)) {
                error = "--level: expected a level number from 1, got '" + v + "'";
                return false;
            }
            out.level = static_cast<int>(level);
        } else if (flag == "--autoplay") {
            uint64_t levels = 0;
            if (!value(v)) return false;
            // Zero is refused because the checks after the loop read zero as no autoplay.
            if (!parseUnsigned(v, levels) || levels == 0 || levels > 1000000) {
                error =
                    "--autoplay: expected a number of levels from 1 to 1000000, got '" + v + "'";
                return false;
            }
            out.autoplay = static_cast<int>(levels);
        } else {
            // A mistyped flag would otherwise run something other than what was asked.
            error = "unknown option '" + flag + "'";
            return false;
        }
    }
    // These checks wait until all arguments are read, so "--autoplay 3 --script a" and the reverse
    // order fail alike.
    if (out.autoplay && !out.script.empty()) {
        error = "--autoplay plays by itself: it takes no --script";
        return false;
    }
    if (out.autoplayBoosters && !out.autoplay) {
        error = "--autoplay-boosters needs --autoplay N";
        return false;
    }
    // Without a window there is no player, so something else has to supply the input.
    if (out.headless && out.script.empty() && !out.autoplay) {
        error = "--headless needs --script FILE or --autoplay N";
        return false;
    }
    // Autoplay in a window is not excluded here; only a script or a headless run is.
    if (!out.record.empty() && (out.headless || !out.script.empty())) {
        // A script's input is already a script.
        error = "--record takes a player's input: it goes without --script and --headless";
        return false;
    }
    if (out.yes && !out.resetProgress) {
        error = "--yes answers --reset-progress, which is not given";
        return false;
    }
    return true;
}

}  // namespace fe
