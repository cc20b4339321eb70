#include "LaunchOptions.h"

#include <charconv>
#include <cmath>
#include <cstdio>

namespace fe {
namespace {

bool parseUnsigned(const std::string& s, uint64_t& out) {
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && p == s.data() + s.size() && !s.empty();
}

// The last second of the year 9999: later times no longer fit the calendar the game
// reads the clock with.
constexpr double kLatestStartTime = 253402300799.0;

bool parseDouble(const std::string& s, double& out) {
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && p == s.data() + s.size() && std::isfinite(out);
}

}  // namespace

bool LaunchOptions::parse(int argc, char** argv, LaunchOptions& out, std::string& error) {
    for (int i = 1; i < argc; ++i) {
        std::string flag = argv[i];
        if (flag == "--headless") {
            out.headless = true;
            continue;
        }
        auto value = [&](std::string& v) {
            if (i + 1 >= argc) {
                error = flag + " needs a value";
                return false;
            }
            v = argv[++i];
            return true;
        };
        std::string v;
        if (flag == "--script") {
            if (!value(out.script)) return false;
        } else if (flag == "--events") {
            if (!value(out.eventsFile)) return false;
        } else if (flag == "--data-dir") {
            if (!value(out.dataDir)) return false;
        } else if (flag == "--screenshot-dir") {
            if (!value(out.screenshotDir)) return false;
        } else if (flag == "--resources") {
            if (!value(out.resources)) return false;
        } else if (flag == "--seed") {
            uint64_t seed = 0;
            if (!value(v)) return false;
            if (!parseUnsigned(v, seed)) {
                error = "--seed: bad number '" + v + "'";
                return false;
            }
            out.seed = seed;
        } else if (flag == "--start-time") {
            double t = 0;
            if (!value(v)) return false;
            if (!parseDouble(v, t) || t < 0 || t > kLatestStartTime) {
                error = "--start-time: bad epoch time '" + v + "'";
                return false;
            }
            out.startTime = t;
        } else if (flag == "--window") {
            if (!value(v)) return false;
            int w = 0, h = 0, used = 0;
            // %n: "450x800junk" is a mistyped size, not 450 × 800.
            if (std::sscanf(v.c_str(), "%dx%d%n", &w, &h, &used) != 2 || size_t(used) != v.size() ||
                w < 64 || h < 64 || w > 8192 || h > 8192) {
                error = "--window: expected WIDTHxHEIGHT, got '" + v + "'";
                return false;
            }
            out.width = w;
            out.height = h;
        } else if (flag == "--set") {
            if (!value(v)) return false;
            if (v.find('=') == std::string::npos || v.front() == '=') {
                error = "--set: expected KEY=VALUE, got '" + v + "'";
                return false;
            }
            out.settings.push_back(v);
        } else if (flag == "--renderer") {
            if (!value(out.renderer)) return false;
            if (out.renderer != "sdl" && out.renderer != "gl") {
                error = "--renderer: expected sdl or gl, got '" + out.renderer + "'";
                return false;
            }
        } else if (flag == "--language") {
            if (!value(v)) return false;  // read by the language layer itself
        } else if (flag.rfind("--language=", 0) == 0) {
            // likewise
        } else {
            // A mistyped flag would otherwise run something other than what was asked.
            error = "unknown option '" + flag + "'";
            return false;
        }
    }
    if (out.headless && out.script.empty()) {
        error = "--headless needs --script FILE";
        return false;
    }
    return true;
}

}  // namespace fe
