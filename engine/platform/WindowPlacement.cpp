/*
 * Reads, writes and fits the window's remembered rectangle. load() takes the JSON file apart and
 * yields either a complete placement or nothing; save() writes the same five keys that load()
 * requires. clampedOnto() works on a copy, choosing a display by shared area and then limiting
 * size before position, since the position's range depends on the final size.
 */
#include "WindowPlacement.h"

#include "Log.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>
#include <fstream>

namespace fe {

namespace {

// Shared area, 0 when they merely touch. Both sides must be positive: two negative ones, from a
// window off diagonally, would multiply to a positive area.
long overlap(const WindowPlacement& w, const WindowPlacement::Area& d) {
    long across = std::min(w.x + w.width, d.x + d.width) - std::max(w.x, d.x);
    long down = std::min(w.y + w.height, d.y + d.height) - std::max(w.y, d.y);
    return across > 0 && down > 0 ? across * down : 0;
}

}  // namespace

std::optional<WindowPlacement> WindowPlacement::load(const std::string& path) {
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) return std::nullopt;
    std::ifstream in(path);
    // With exceptions off, bad or empty text gives a discarded value; the first at() then throws a
    // type error, so the catch below covers broken syntax as well as missing keys and wrong types.
    nlohmann::json j = nlohmann::json::parse(in, nullptr, false);
    WindowPlacement p;
    try {
        p.x = j.at("x").get<int>();
        p.y = j.at("y").get<int>();
        p.width = j.at("width").get<int>();
        p.height = j.at("height").get<int>();
        p.fullscreen = j.at("fullscreen").get<bool>();
    } catch (const nlohmann::json::exception&) {
        log("Window: %s is not a window placement; the window opens in its usual place",
            path.c_str());
        return std::nullopt;
    }
    if (p.width < kSmallest || p.height < kSmallest) {
        log("Window: %s holds a %dx%d window; the window opens in its usual place", path.c_str(),
            p.width, p.height);
        return std::nullopt;
    }
    return p;
}

bool WindowPlacement::save(const std::string& path) const {
    nlohmann::json j = {
        {"x", x}, {"y", y}, {"width", width}, {"height", height}, {"fullscreen", fullscreen}};
    // Written beside and renamed over, so a crash mid-write leaves the old placement.
    const std::string part = path + ".part";
    {
        std::ofstream out(part, std::ios::trunc);
        out << j.dump() << '\n';
        if (!out) {
            log("Window: cannot write %s", part.c_str());
            return false;
        }
    }
    std::error_code ec;
    std::filesystem::rename(part, path, ec);
    if (ec) log("Window: cannot write %s: %s", path.c_str(), ec.message().c_str());
    return !ec;
}

WindowPlacement WindowPlacement::clampedOnto(const std::vector<Area>& displays) const {
    if (displays.empty()) return *this;
    const Area* best = nullptr;
    long bestOverlap = 0;
    for (const Area& d : displays) {
        long o = overlap(*this, d);
        // Strictly greater, so on a tie the earlier display wins, and zero overlap leaves best
        // null.
        if (o > bestOverlap) {
            best = &d;
            bestOverlap = o;
        }
    }
    WindowPlacement p = *this;
    const Area& d = best ? *best : displays.front();
    // The inner max keeps the upper bound from falling below kSmallest, as std::clamp requires.
    p.width = std::clamp(p.width, kSmallest, std::max(d.width, kSmallest));
    p.height = std::clamp(p.height, kSmallest, std::max(d.height, kSmallest));
    if (!best) {
        p.x = d.x + (d.width - p.width) / 2;
        p.y = d.y + (d.height - p.height) / 2;
    }
    // For a display at 0, 1920 wide, a 450-wide window at 1700 moves to 1470. If the window is
    // wider than the display, the range shrinks to d.x alone.
    p.x = std::clamp(p.x, d.x, std::max(d.x, d.x + d.width - p.width));
    p.y = std::clamp(p.y, d.y, std::max(d.y, d.y + d.height - p.height));
    return p;
}

}  // namespace fe
