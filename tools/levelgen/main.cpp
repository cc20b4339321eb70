// levelgen: designs the 400 levels, measures them and writes the shipped data and the
// report. Run from anywhere with the repository root as the first argument.
#include "DataWriter.h"
#include "FileUtils.h"
#include "LevelDesigner.h"

#ifdef LEVELGEN_CHART
#include "Chart.h"
#endif

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <set>
#include <sstream>
#include <string>

namespace fs = std::filesystem;

namespace {

int usage() {
    std::fprintf(stderr,
                 "usage: levelgen REPO_ROOT [--colourings N] [--calibration N] [--threads N]\n"
                 "                [--seed N] [--levels N] [--nodes N] [--quiet]\n");
    return 2;
}

std::string csvRow(const DesignedLevel& d, int map, const Layout& l) {
    char buf[256];
    std::snprintf(buf, sizeof buf, "%d,%d,%d,%zu,%d,%d,%.4f,%.4f,%.4f,%.4f,%.4f,%d\n", d.level, map,
                  l.floors, l.gems.size(), d.colours, d.stats.colourings, d.stats.winnable,
                  d.stats.unknown, d.stats.heuristicWin, d.stats.humanWin, d.stats.boostedWin,
                  d.stats.target3);
    return buf;
}

// Expects ascending input. Ten scores at p = 0.5 give index 5, the sixth value; the min keeps p =
// 1 on the last element, and an empty list reports 0.
int percentile(const std::vector<int>& sorted, double p) {
    if (sorted.empty()) return 0;
    const size_t i =
        std::min(sorted.size() - 1, static_cast<size_t>(p * static_cast<double>(sorted.size())));
    return sorted[i];
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) return usage();
    const fs::path root = argv[1];
    DesignOptions options;
    options.verbose = true;
    for (int i = 2; i < argc; ++i) {
        const std::string a = argv[i];
        // Advances i past the option's value, so the loop does not read it as an option. A missing
        // value ends the program with the usage status 2, and text that is not a number counts as
        // 0.
        auto value = [&]() -> long long {
            if (i + 1 >= argc) std::exit(usage());
            return std::atoll(argv[++i]);
        };
        if (a == "--colourings")
            options.colourings = static_cast<int>(value());
        else if (a == "--calibration")
            options.calibration = static_cast<int>(value());
        else if (a == "--threads")
            options.threads = static_cast<int>(value());
        else if (a == "--seed")
            options.seed = static_cast<uint64_t>(value());
        else if (a == "--levels")
            options.levels = static_cast<int>(value());
        else if (a == "--nodes")
            options.budget.nodes = static_cast<uint64_t>(value());
        else if (a == "--quiet")
            options.verbose = false;
        else
            return usage();
    }

    // Read before the design starts, so a wrong number of places stops the run before the long
    // measuring and before any output is touched.
    const std::vector<LevelPlace> places =
        readLevelPlaces((root / "tools/artgen/level_places.json").string());
    if (places.size() != 22) {
        std::fprintf(
            stderr,
            "levelgen: expected 22 level places in tools/artgen/level_places.json, found %zu\n",
            places.size());
        return 1;
    }

    // The deals build the game's gem nodes, which look their picture up as the game does.
    fe::FileUtils::getInstance()->setResourceRoot((root / "Resources").string());
    // Must be set before the designer runs, since its measurements deal colours.
    fe::FileUtils::getInstance()->setSearchPaths({"res/g", "res"});

    LevelDesigner designer(options);
    designer.buildPool();
    designer.calibrate();
    const std::vector<DesignedLevel> designed = designer.design();
    // A design with the wrong number of levels stops here, while the level files of the last run
    // are still in place.
    if (static_cast<int>(designed.size()) != options.levels) return 1;
    // The second pass works on its own copy; the first design stays intact because the map
    // numbering below walks it.
    const std::vector<DesignedLevel> levels = designer.rebalance(designed);

    // Map numbers in order of first use in the first design, so a map keeps its number
    // when the second pass replaces other levels; maps it brings in come after them, and
    // a map no level uses any more leaves a gap.
    std::set<int> used;
    for (const DesignedLevel& d : levels) used.insert(d.candidate);
    std::map<int, int> mapOf;
    std::set<int> seen;
    int maps = 0;
    // If the first design uses candidates 7, 3, 7, 9 and the second pass swaps 3 for 5, then 7
    // becomes map 1, 9 becomes map 3 and 5 becomes map 4. Number 2 was counted for 3 but never
    // entered, which is the gap.
    for (const DesignedLevel& d : designed) {
        if (!seen.insert(d.candidate).second) continue;
        ++maps;
        if (used.count(d.candidate)) mapOf[d.candidate] = maps;
    }
    for (const DesignedLevel& d : levels)
        if (!mapOf.count(d.candidate)) mapOf[d.candidate] = ++maps;

    const fs::path res = root / "Resources/res";
    const fs::path levelDir = res / "levels";
    fs::create_directories(levelDir);
    // Old map files go first: with fewer maps or new gaps, some numbers are not written again and
    // their stale files would stay beside the new ones. Only names that start with "level_" are
    // removed.
    for (const auto& entry : fs::directory_iterator(levelDir))
        if (entry.path().filename().string().rfind("level_", 0) == 0) fs::remove(entry.path());
    for (const auto& [candidate, map] : mapOf)
        writeTextFile((levelDir / ("level_" + std::to_string(map) + ".plist")).string(),
                      mapPlist(designer.pool()[static_cast<size_t>(candidate)].layout));

    std::vector<LevelEntry> entries;
    // Each candidate in levels got its number above, so the lookup with [] finds an entry and
    // never inserts a 0.
    for (const DesignedLevel& d : levels)
        entries.push_back({d.level, mapOf[d.candidate], d.colours, d.items, d.stats.target3});
    writeTextFile((res / "level_list.plist").string(), levelListPlist(entries, places));

    const fs::path docs = root / "docs/levels";
    fs::create_directories(docs);
    // Two reports from the same loop: csv holds the short row of csvRow, detail adds the shape,
    // the map's size, score percentiles, the best score and the mean nodes.
    std::ostringstream csv, detail;
    csv << "level,map,floors,gems,colours,colourings,winnable,unknown,heuristic_win,human_win,"
           "boosted_win,target3\n";
    detail << "level,map,shape,columns,rows,floors,gems,colours,winnable,unknown,heuristic_win,"
              "human_win,boosted_win,score_p10,score_p50,score_p90,best_score,target3,mean_nodes\n";
    for (const DesignedLevel& d : levels) {
        const Layout& l = designer.pool()[static_cast<size_t>(d.candidate)].layout;
        csv << csvRow(d, mapOf[d.candidate], l);
        char buf[512];
        // The arguments follow the column order of the detail header above; a new column has to be
        // added to the header, the format and the arguments alike.
        std::snprintf(
            buf, sizeof buf,
            "%d,%d,%s,%d,%d,%d,%zu,%d,%.4f,%.4f,%.4f,%.4f,%.4f,%d,%d,%d,%d,%d,%.0f\n", d.level,
            mapOf[d.candidate], l.recipe.family.c_str(), l.width, l.height, l.floors, l.gems.size(),
            d.colours, d.stats.winnable, d.stats.unknown, d.stats.heuristicWin, d.stats.humanWin,
            d.stats.boostedWin, percentile(d.stats.scores, 0.1), percentile(d.stats.scores, 0.5),
            percentile(d.stats.scores, 0.9), d.stats.bestScore, d.stats.target3, d.stats.meanNodes);
        detail << buf;
    }
    writeTextFile((docs / "levels.csv").string(), csv.str());
    writeTextFile((docs / "levels_detail.csv").string(), detail.str());

#ifdef LEVELGEN_CHART
    std::vector<CurvePoint> points;
    for (const DesignedLevel& d : levels)
        points.push_back({d.level, d.stats.winnable, d.stats.heuristicWin, d.stats.humanWin,
                          d.stats.boostedWin, d.colours});
    // A chart that fails only prints a message: the data and reports are already written, so the
    // run still returns 0.
    if (!drawCurve(points, (docs / "curve.svg").string(), (docs / "curve.png").string()))
        std::fprintf(stderr, "levelgen: the chart could not be written\n");
#endif
    // Counts the maps in use, so with gaps it is lower than the highest map number.
    std::printf("levelgen: %zu levels on %zu maps written\n", levels.size(), mapOf.size());
    return 0;
}
