// The shipped level list and maps, read through the game's own readers, against the
// rules of level design; and a quick second measurement of a sample of levels.
#include "AutoreleasePool.h"
#include "DealBoard.h"
#include "ElementModelProvider.h"
#include "FileUtils.h"
#include "GameDataHelper.h"
#include "GameDataTestSupport.h"
#include "LevelModel.h"
#include "Log.h"
#include "MapModel.h"
#include "Measure.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>

namespace {

constexpr int kLevels = 400;
const std::string kSource = FE_SOURCE_DIR;

using fe::test::adopt;

struct Row {
    int level, map, floors, gems, colours, colourings;
    double winnable, unknown, heuristic, human, boosted;
    int target3;
};

std::vector<Row> readReport(std::string* header) {
    std::ifstream in(kSource + "/docs/levels/levels.csv");
    std::string line;
    std::getline(in, *header);
    std::vector<Row> rows;
    while (std::getline(in, line)) {
        std::replace(line.begin(), line.end(), ',', ' ');
        std::istringstream fields(line);
        Row r{};
        fields >> r.level >> r.map >> r.floors >> r.gems >> r.colours >> r.colourings >>
            r.winnable >> r.unknown >> r.heuristic >> r.human >> r.boosted >> r.target3;
        if (fields) rows.push_back(r);
    }
    return rows;
}

class ShippedLevels : public ::testing::Test {
protected:
    void SetUp() override {
        auto* files = fe::FileUtils::getInstance();
        _root = files->getResourceRoot();
        _paths = files->getSearchPaths();
        // Where and how the game looks its data up.
        files->setResourceRoot(kSource + "/Resources");
        files->setSearchPaths({"res/g", "res"});
        GameDataHelper::defaultHelper()->purgeLevelList();
        fe::setLogToStderr(false);  // every model read logs a line
    }
    void TearDown() override {
        fe::setLogToStderr(true);
        fe::AutoreleasePool::current().drain();
        auto* files = fe::FileUtils::getInstance();
        files->setResourceRoot(_root);
        files->setSearchPaths(_paths);
        GameDataHelper::defaultHelper()->purgeLevelList();
    }

    static fe::RefPtr<LevelModel> level(int eid) {
        return adopt(static_cast<LevelModel*>(
            ElementModelProvider::createElementMode(eid, ElementTypeLevel)));
    }
    static fe::RefPtr<MapModel> map(int eid) {
        return adopt(
            static_cast<MapModel*>(ElementModelProvider::createElementMode(eid, ElementTypeMap)));
    }
    static std::vector<GemPlace> places(const MapModel& m) {
        std::vector<GemPlace> out;
        for (const auto& g : m.gems()) out.push_back({g->floor(), g->x(), g->y()});
        return out;
    }

private:
    std::string _root;
    std::vector<std::string> _paths;
};

TEST_F(ShippedLevels, TheListHoldsExactlyLevelsOneToFourHundred) {
    std::set<std::string> keys;
    for (const auto& [key, value] : GameDataHelper::defaultHelper()->getLevelListDictionary()) {
        keys.insert(key);
        EXPECT_TRUE(value.isMap()) << key;
    }
    std::set<std::string> expected;
    for (int i = 1; i <= kLevels; ++i) expected.insert(std::to_string(i));
    EXPECT_EQ(keys, expected);
}

// Board scale as the board computes it, on a 640 × 1137 screen.
double boardScale(int columns, int rows, int floors) {
    const double sw = ((640.0 - 90) / columns) / 80;
    const double sh = ((1137.0 - 150 - 100 - 150 - 5 * floors) / rows) / 72;
    return std::min({sw, sh, 1.0});
}

TEST_F(ShippedLevels, EveryLevelHasItsMapAndTheMapFitsTheBoard) {
    std::set<int> maps;
    for (int eid = 1; eid <= kLevels; ++eid) {
        SCOPED_TRACE("level " + std::to_string(eid));
        auto l = level(eid);
        ASSERT_GT(l->mapId(), 0);
        maps.insert(l->mapId());
        char file[64];
        std::snprintf(file, sizeof file, "levels/level_%d.plist", l->mapId());
        ASSERT_TRUE(fe::FileUtils::getInstance()->isFileExist(file)) << file;
        EXPECT_GE(l->difficultyId(), 3);
        EXPECT_LE(l->difficultyId(), 12);  // the gem artwork has twelve colours

        // Targets positive and rising from the first star to the third.
        EXPECT_GT(l->targetScore(0), 0);
        EXPECT_LT(l->targetScore(0), l->targetScore(1));
        EXPECT_LT(l->targetScore(1), l->targetScore(2));

        std::vector<int> items;
        for (int i = 0; i < l->availableItemsCount(); ++i) items.push_back(l->availableItemId(i));
        std::vector<int> expected;
        if (eid >= 4) expected.push_back(1);
        if (eid >= 8) expected.push_back(2);
        if (eid >= 12) expected.push_back(3);
        EXPECT_EQ(items, expected);
    }
    for (int id : maps) {
        SCOPED_TRACE("map " + std::to_string(id));
        auto m = map(id);
        const std::vector<GemPlace> gems = places(*m);
        ASSERT_FALSE(gems.empty());
        EXPECT_EQ(gems.size() % 3, 0u);
        EXPECT_LE(gems.size(), static_cast<size_t>(DealBoard::kMaxGems));
        EXPECT_GE(boardScale(m->width(), m->height(), m->floor()), 0.98);
        std::set<std::tuple<int, int, int>> seen;
        int top = 0;
        for (const GemPlace& g : gems) {
            EXPECT_TRUE(seen.insert({g.floor, g.x, g.y}).second) << "two gems in one place";
            EXPECT_GE(g.x, 0);
            EXPECT_GE(g.y, 0);
            // The drawn gem: each floor half a cell right and 45 of 72 points up.
            EXPECT_LE(g.x + 1 + g.floor * 0.5, m->width());
            EXPECT_LE(g.y + 1 + g.floor * 45.0 / 72.0, m->height());
            top = std::max(top, g.floor);
        }
        EXPECT_EQ(m->floor(), top + 1);
        // A gem that lies on nothing above the bottom floor would never be dealt a colour.
        const DealBoard board = DealBoard::fromLayout(gems);
        for (int g = 0; g < board.size(); ++g) {
            if (board.place(g).floor == 0) continue;
            const auto& f = board.fathers(g);
            EXPECT_TRUE(
                std::any_of(f.begin(), f.end(), [](int v) { return v != DealBoard::kNone; }));
        }
    }
    // No map file is left over from an earlier design.
    size_t files = 0;
    for (const auto& e : std::filesystem::directory_iterator(kSource + "/Resources/res/levels"))
        files += e.path().filename().string().rfind("level_", 0) == 0;
    EXPECT_EQ(files, maps.size());
}

TEST_F(ShippedLevels, TheFirstPageTakesTheContentsPlaces) {
    std::ifstream in(kSource + "/tools/artgen/level_places.json");
    const nlohmann::json doc = nlohmann::json::parse(in);
    ASSERT_EQ(doc["places"].size(), 22u);
    for (const auto& p : doc["places"]) {
        const int eid = p["level"];
        SCOPED_TRACE(eid);
        auto l = level(eid);
        EXPECT_FLOAT_EQ(l->position().x, p["x"].get<float>());
        EXPECT_FLOAT_EQ(l->position().y, p["y"].get<float>());
        EXPECT_EQ(l->boxType(), p["boxtype"].get<int>());
    }
}

TEST_F(ShippedLevels, TheReportDescribesTheShippedLevelsInsideTheBands) {
    std::string header;
    const std::vector<Row> rows = readReport(&header);
    EXPECT_EQ(header,
              "level,map,floors,gems,colours,colourings,winnable,unknown,heuristic_win,human_win,"
              "boosted_win,target3");
    ASSERT_EQ(rows.size(), static_cast<size_t>(kLevels));
    for (size_t i = 0; i < rows.size(); ++i) {
        const Row& r = rows[i];
        SCOPED_TRACE("level " + std::to_string(r.level));
        ASSERT_EQ(r.level, static_cast<int>(i) + 1);
        auto l = level(r.level);
        EXPECT_EQ(r.map, l->mapId());
        EXPECT_EQ(r.colours, l->difficultyId());
        EXPECT_EQ(r.target3, l->targetScore(2));
        auto m = map(r.map);
        EXPECT_EQ(r.gems, static_cast<int>(m->gems().size()));
        EXPECT_EQ(r.floors, m->floor());

        EXPECT_GE(r.colourings, 500);
        if (r.level <= 3) {
            EXPECT_EQ(r.winnable, 1.0);
        }
        if (r.level < 30) {
            EXPECT_GE(r.winnable, 0.9);
        }
        EXPECT_GE(r.winnable, 0.25);
        EXPECT_LT(r.unknown, 0.05);
        // With its boosters and one play-on a good player clears at least every other deal.
        EXPECT_GE(r.boosted, 0.5);
        EXPECT_LE(r.human, r.winnable);
        // No cliff: one level never takes away more than 0.3 of the winnable deals.
        if (i > 0) {
            EXPECT_LE(rows[i - 1].winnable - r.winnable, 0.3);
        }
    }
}

// What players feel is the human-pace curve: no level is more than 0.3 harder than the
// one before, and each dip (a level easier than the one before it and no harder than
// the one after) is followed by two levels that are both easier than it.
TEST_F(ShippedLevels, TheHumanPaceCurveHasNoCliffAndTwoEasierLevelsAfterEachDip) {
    std::string header;
    const std::vector<Row> rows = readReport(&header);
    ASSERT_EQ(rows.size(), static_cast<size_t>(kLevels));
    int dips = 0;
    for (size_t i = 1; i < rows.size(); ++i) {
        SCOPED_TRACE("level " + std::to_string(rows[i].level));
        EXPECT_LE(rows[i - 1].human - rows[i].human, 0.3);
        if (i + 1 == rows.size()) break;
        const double h = rows[i].human;
        if (h < rows[i - 1].human && h <= rows[i + 1].human) {
            ++dips;
            EXPECT_GT(rows[i + 1].human, h);
            if (i + 2 < rows.size()) {
                EXPECT_GT(rows[i + 2].human, h);
            }
        }
    }
    // The curve does get harder, in waves: the rule must have had work to do.
    EXPECT_GT(dips, 20);
    EXPECT_LT(rows.back().human, 0.6);
}

// A fresh, smaller measurement of a sample of levels, with deals the report did not use.
TEST_F(ShippedLevels, ASampleMeasuredAgainStaysInsideTheBands) {
    std::string header;
    const std::vector<Row> rows = readReport(&header);
    ASSERT_EQ(rows.size(), static_cast<size_t>(kLevels));
    const int sample[] = {1, 2, 3, 12, 29, 75, 150, 225, 300, 350, 400};
    for (int eid : sample) {
        SCOPED_TRACE("level " + std::to_string(eid));
        auto l = level(eid);
        auto m = map(l->mapId());
        Layout layout;
        layout.gems = places(*m);
        MeasureOptions options;
        options.colourings = 40;
        options.seed = 900001 + static_cast<uint64_t>(eid);
        options.threads = 2;
        options.level = eid;  // the boosted player brings the level's boosters
        const LevelStats s = measureLevel(layout, l->difficultyId(), options);
        if (eid <= 3) {
            EXPECT_EQ(s.winnable, 1.0);
        }
        // Forty deals leave room for chance: about four standard errors.
        EXPECT_NEAR(s.winnable, rows[static_cast<size_t>(eid - 1)].winnable, 0.3);
        EXPECT_GE(s.winnable, eid < 30 ? 0.75 : 0.1);
        EXPECT_LT(s.unknown, 0.15);
        EXPECT_NEAR(s.humanWin, rows[static_cast<size_t>(eid - 1)].human, 0.3);
        EXPECT_NEAR(s.boostedWin, rows[static_cast<size_t>(eid - 1)].boosted, 0.3);
    }
}

}  // namespace
