#pragma once
// What the loop journeys share: a committed script whose {name} places are filled in from
// the dumps of earlier runs (each run plays up to the first line it cannot fill yet, so
// every tap is found where the previous screen showed its target), the nodes of a dump
// found by class, picture or text, and the colours of the gems read from a screenshot.
#include "../JourneySupport.h"
#include "Image.h"
#include "PickPlanner.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace loop {

using nlohmann::json;

// The first node of the subtree (depth first, drawing order) that the check accepts.
inline const json* findNode(const json& node, const std::function<bool(const json&)>& accept) {
    if (accept(node)) return &node;
    if (node.contains("children"))
        for (const json& child : node["children"])
            if (const json* found = findNode(child, accept)) return found;
    return nullptr;
}
inline void findAll(const json& node, const std::function<bool(const json&)>& accept,
                    std::vector<const json*>& out) {
    if (accept(node)) out.push_back(&node);
    if (node.contains("children"))
        for (const json& child : node["children"]) findAll(child, accept, out);
}
inline const json* findClass(const json& node, const std::string& name) {
    return findNode(node, [&](const json& n) { return n.value("class", "") == name; });
}
inline const json* findFrame(const json& node, const std::string& frame) {
    return findNode(node, [&](const json& n) { return n.value("frame", "") == frame; });
}
// The node of that class holding a picture of that frame.
inline const json* findWithFrame(const json& node, const std::string& cls,
                                 const std::string& frame) {
    return findNode(node, [&](const json& n) {
        return n.value("class", "") == cls && findFrame(n, frame) != nullptr;
    });
}
inline const json* findLevelButton(const json& dump, int level) {
    return findNode(dump, [&](const json& n) {
        return n.value("class", "") == "LevelSprite" && n.value("tag", 0) == level;
    });
}
// The first text a label of the subtree shows, "" when none.
inline std::string textOf(const json* node) {
    if (!node) return "";
    const json* label = findNode(*node, [](const json& n) { return n.contains("text"); });
    return label ? label->value("text", "") : "";
}
// The reason a lost level's panel gives: its one shown text label.
inline std::string reasonText(const json& popup) {
    return textOf(findNode(popup, [](const json& n) {
        return n.value("class", "") == "LabelTTF" && n.value("visible", false);
    }));
}
inline bool shown(const json* node) {
    return node && node->value("visible", false);
}
inline fe::Rect boundsOf(const json& node) {
    const auto& b = node["bounds"];
    return fe::Rect(b[0].get<float>(), b[1].get<float>(), b[2].get<float>(), b[3].get<float>());
}
inline std::string tapAt(float x, float y) {
    return "tap " + std::to_string(x) + " " + std::to_string(y);
}
// The centre of a node, as a script's tap takes it.
inline std::string centreOf(const json& node) {
    const fe::Rect box = boundsOf(node);
    return std::to_string(box.getMidX()) + " " + std::to_string(box.getMidY());
}

// The sounds played, from the first event at or after `from` (virtual seconds).
inline std::vector<std::string> effectsFrom(const std::vector<json>& events, double from) {
    std::vector<json> later;
    for (const json& e : events)
        if (e.value("t", 0.0) >= from) later.push_back(e);
    return journey::effects(later);
}
// When the script line starting with `command` ran, or a negative time.
inline double timeOf(const std::vector<json>& events, const std::string& command) {
    for (const json& e : events)
        if (e.value("type", "") == "script" && e.value("command", "").rfind(command, 0) == 0)
            return e.value("t", 0.0);
    return -1;
}

// A journey played in stages from one committed script (tests/journeys/loop/<name>.txt).
class Staged {
public:
    Staged(std::string script, std::vector<std::string> flags, std::function<void()> data)
        : _script(std::move(script)), _flags(std::move(flags)), _data(std::move(data)) {}

    // Places by name; one may hold several lines.
    std::map<std::string, std::string> places;

    // A fresh run on freshly prepared data, up to the first place not known yet; nullptr
    // (with a failure) when the program does not end well.
    std::unique_ptr<journey::Run> play(const std::string& name) {
        auto run = std::make_unique<journey::Run>("", name);
        if (_data) run->prepareData(_data);
        return playOn(std::move(run)) ? std::move(run) : nullptr;
    }
    // The same on a run already set up (its data folder chosen by the check).
    bool playOn(const std::unique_ptr<journey::Run>& run) {
        std::vector<std::string> lines;
        std::istringstream in(journey::slurp(std::string(FE_TEST_DIR) + "/" + _script + ".txt"));
        for (std::string line; std::getline(in, line);) {
            const size_t open = line.find('{');
            if (open != std::string::npos && line.find('#') > open) {
                const size_t close = line.find('}', open);
                const std::string key = line.substr(open + 1, close - open - 1);
                if (!places.count(key)) break;
                line = line.substr(0, open) + places[key] + line.substr(close + 1);
            }
            lines.push_back(line);
        }
        lines.push_back("quit");
        const int status = run->play(_flags, lines);
        EXPECT_EQ(status, 0) << run->output();
        return status == 0;
    }

private:
    std::string _script;
    std::vector<std::string> _flags;
    std::function<void()> _data;
};

// The colour of each gem of a dump (in boardGems' order), read from the screenshot taken
// with it: the cell of the gem strip whose opaque pixels, tinted as the gem is, lie
// nearest to what the screen shows where no other gem overlaps. The dump says where each
// gem is but not which cell of the strip it draws.
inline std::vector<int> gemColours(const json& dump, const std::string& screenshot) {
    std::vector<int> colours;
    std::vector<unsigned char> shot, strip;
    int sw = 0, sh = 0, stripW = 0, stripH = 0;
    const std::string stripFile = std::string(FE_SOURCE_DIR) + "/Resources/res/block.png";
    if (!fe::Image::decodeFileToRGBA(screenshot, shot, sw, sh) ||
        !fe::Image::decodeFileToRGBA(stripFile, strip, stripW, stripH) || sw <= 0) {
        ADD_FAILURE() << "cannot read " << screenshot << " or " << stripFile;
        return colours;
    }
    const int cell = stripH;
    const float scale = float(sw) / 640.f;
    const float designH = float(sh) / scale;
    const std::vector<journey::DumpedGem> gems = journey::boardGems(dump);
    std::vector<const json*> nodes;
    findAll(
        *journey::findClass(dump, "GemsLayer"),
        [](const json& n) { return n.value("class", "") == "GemNode"; }, nodes);
    for (size_t i = 0; i < gems.size(); ++i) {
        const fe::Rect& box = gems[i].bounds;
        const json& tint = (*nodes[i])["color"];
        int best = 0;
        double bestDiff = 1e18;
        for (int c = 1; c * cell <= stripW; ++c) {
            double diff = 0;
            int samples = 0;
            for (int v = 4; v < cell; v += 5)
                for (int u = 4; u < cell; u += 5) {
                    const fe::Point p(box.getMinX() + float(u), box.getMinY() + float(v));
                    bool clear = true;
                    for (size_t j = 0; j < gems.size() && clear; ++j)
                        clear = j == i || !gems[j].bounds.containsPoint(p);
                    const size_t at =
                        (size_t(cell - 1 - v) * size_t(stripW) + size_t((c - 1) * cell + u)) * 4;
                    if (!clear || strip[at + 3] < 250) continue;
                    const int px = int(p.x * scale), py = int((designH - p.y) * scale);
                    if (px < 0 || py < 0 || px >= sw || py >= sh) continue;
                    const size_t on = (size_t(py) * size_t(sw) + size_t(px)) * 4;
                    for (int k = 0; k < 3; ++k)
                        diff += std::abs(double(shot[on + k]) -
                                         double(strip[at + k]) * tint[k].get<double>() / 255.0);
                    ++samples;
                }
            if (samples > 0 && diff / samples < bestDiff) {
                bestDiff = diff / samples;
                best = c;
            }
        }
        colours.push_back(best);
    }
    return colours;
}

enum class Goal { ClearTheBoard, FillTheTray };

// Taps for the picks towards the goal, planned from the board's dump and its screenshot,
// half a second apart (so each triple continues the combo); empty when no order reaches it.
inline std::string plannedPicks(const json& board, const std::string& screenshot, Goal goal) {
    const std::vector<journey::DumpedGem> gems = journey::boardGems(board);
    const std::vector<int> colours = gemColours(board, screenshot);
    if (colours.size() != gems.size()) return "";
    std::vector<playtest::PickPlanner::Gem> plan;
    for (size_t i = 0; i < gems.size(); ++i) plan.push_back({colours[i], gems[i].coveredBy});
    playtest::PickPlanner planner(plan);
    std::string lines;
    std::vector<bool> gone(gems.size(), false);
    for (int i : goal == Goal::ClearTheBoard ? planner.win() : planner.fill()) {
        const fe::Point p = journey::tapPoint(gems, gone, size_t(i));
        lines += tapAt(p.x, p.y) + "\nwait 0.5\n";
        gone[size_t(i)] = true;
    }
    return lines;
}

}  // namespace loop
