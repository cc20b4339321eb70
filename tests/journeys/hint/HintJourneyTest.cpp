// The solver's hint through the real program: a script presses the hint on level 1 and
// sees one gem pulse for a second; another plays level 11 into a position that can no
// longer be won and sees the game say so, once.
#include "../JourneySupport.h"
#include "GameData.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace {

using journey::DumpedGem;
using nlohmann::json;

const std::string kNoWinningMove = "No winning move left: try a booster";

// The widths of the gems on the board of a dump, as drawn.
std::vector<double> gemWidths(const json& dump) {
    std::vector<double> widths;
    const json* board = journey::findClass(dump, "GemsLayer");
    if (!board || !board->contains("children")) return widths;
    for (const json& node : (*board)["children"])
        if (node.value("class", "") == "GemNode") widths.push_back(node["bounds"][2].get<double>());
    return widths;
}

// How many gems are drawn larger than the board's common size.
int pulsing(const json& dump) {
    std::vector<double> widths = gemWidths(dump);
    if (widths.empty()) return 0;
    std::vector<double> sorted = widths;
    std::sort(sorted.begin(), sorted.end());
    const double common = sorted[sorted.size() / 2];
    return static_cast<int>(
        std::count_if(widths.begin(), widths.end(), [&](double w) { return w > common * 1.05; }));
}

// The labels of a dump that show the text, visible and not faded out.
int showing(const json& node, const std::string& text) {
    if (!node.value("visible", true)) return 0;
    int n = node.value("text", "") == text && node.value("opacity", 255) > 0;
    if (node.contains("children"))
        for (const json& child : node["children"]) n += showing(child, text);
    return n;
}

int logged(const std::vector<json>& events, const std::string& part) {
    int n = 0;
    for (const json& e : events)
        for (const auto& [key, value] : e.items())
            if (value.is_string() && value.get<std::string>().find(part) != std::string::npos) {
                ++n;
                break;
            }
    return n;
}

TEST(Journey, hint_level_1) {
    journey::Run run("hint_level_1", "hint");
    auto threeLives = [] { GameData::getInstance()->setLifeCount(3); };
    run.prepareData(threeLives);
    ASSERT_EQ(run.play({"--level", "1"}, {}), 0) << run.output();

    ASSERT_EQ(journey::boardGems(run.dump("before")).size(), 9u);
    EXPECT_EQ(pulsing(run.dump("before")), 0);
    EXPECT_EQ(pulsing(run.dump("pulse")), 1);
    EXPECT_EQ(pulsing(run.dump("after")), 0);
    EXPECT_EQ(pulsing(run.dump("again")), 0);  // one hint an attempt
    // Level 1 can always be won: the hint is a proven pick, and nothing is lost.
    const std::vector<json> events = run.events();
    EXPECT_EQ(logged(events, "HintLayer: hint at gem"), 1);
    EXPECT_EQ(logged(events, ", proven"), 1);
    EXPECT_EQ(logged(events, "HintLayer: no winning move left"), 0);

    // The hint picks nothing, and costs and scores nothing.
    EXPECT_EQ(journey::boardGems(run.dump("again")).size(), 9u);
    const auto effects = journey::effects(events);
    EXPECT_EQ(std::count(effects.begin(), effects.end(), "audio/gem-touch.mp3"), 0);
    journey::withStore(run.dataDir(),
                       [] { EXPECT_EQ(GameData::getInstance()->getLifeCount(), 3); });
}

// A dump shows where the gems lie but not their colours, so the journey cannot plan its
// way into a lost position; it plays like someone who does not look: always the first
// uncovered gem of the board, which on a level of eight colours loses long before the
// board is clear. What it checks is what that player sees.
std::vector<size_t> blindOrder(const std::vector<DumpedGem>& gems) {
    std::vector<size_t> order;
    std::vector<bool> gone(gems.size(), false);
    while (order.size() < gems.size()) {
        size_t next = gems.size();
        for (size_t i = 0; i < gems.size() && next == gems.size(); ++i) {
            if (gone[i]) continue;
            bool free = true;
            for (int c : gems[i].coveredBy) free &= gone[static_cast<size_t>(c)];
            if (free) next = i;
        }
        if (next == gems.size()) break;
        gone[next] = true;
        order.push_back(next);
    }
    return order;
}

// The screen of a dump has the message up (and nothing else claims the tray is full).
bool sayingLost(const json& dump) {
    return showing(dump, kNoWinningMove) == 1;
}

TEST(Journey, lost_position) {
    journey::Run opening("lost_position", "opening");
    opening.prepareData([] {});
    ASSERT_EQ(opening.play({"--level", "11"}, {"quit"}), 0) << opening.output();
    const json board = opening.dump("opening");
    const std::vector<DumpedGem> gems = journey::boardGems(board);
    ASSERT_EQ(gems.size(), 21u);

    std::vector<std::string> taps;
    std::vector<bool> gone(gems.size(), false);
    // Two trays' worth of picks: the tray is full long before.
    std::vector<size_t> order = blindOrder(gems);
    order.resize(std::min<size_t>(order.size(), 14));
    for (size_t k = 0; k < order.size(); ++k) {
        const fe::Point p = journey::tapPoint(gems, gone, order[k]);
        taps.push_back("tap " + std::to_string(p.x) + " " + std::to_string(p.y));
        taps.push_back("wait 0.5");
        taps.push_back("dump pick_" + std::to_string(k + 1));
        gone[order[k]] = true;
    }
    taps.insert(taps.end(), {"wait 4", "dump later", "quit"});

    journey::Run lost("lost_position", "lost");
    lost.prepareData([] {});
    ASSERT_EQ(lost.play({"--level", "11"}, taps), 0) << lost.output();
    EXPECT_EQ(lost.dump("opening"), board);

    // The picks go on until the tray is full and the game-over offer comes up; at some
    // pick before that the game says the deal is lost, and says it once.
    size_t said = 0, full = 0;
    for (size_t k = 1; k <= order.size() && full == 0; ++k) {
        const json dump = lost.dump("pick_" + std::to_string(k));
        if (journey::contains(dump, "GameOverPopupLayer")) full = k;
        if (said == 0 && sayingLost(dump)) said = k;
    }
    ASSERT_GT(said, 0u) << "the message never came";
    EXPECT_TRUE(full == 0 || said < full) << "said at pick " << said << ", tray full at " << full;
    // Up for a few seconds, then gone; the log holds it once.
    EXPECT_TRUE(sayingLost(lost.dump("pick_" + std::to_string(said + 1))));
    EXPECT_FALSE(sayingLost(lost.dump("later")));
    EXPECT_EQ(logged(lost.events(), "HintLayer: no winning move left"), 1);
}

}  // namespace
