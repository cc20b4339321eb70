// The tree finds neighbours through an index by place; a plain scan of the floors above
// and below must give the very same links, depths, lists and collision reports.
#include "GemTestSupport.h"
#include "Random.h"

#include <map>

using gemtest::Board;
using gemtest::Place;

namespace {

// The straightforward tree: every add scans the whole floor below and above.
struct ScanningTree {
    std::map<int, std::vector<GemNode*>> floors;

    void add(GemNode* node) {
        int f = node->getGemFloor();
        floors[f].push_back(node);
        for (GemNode* lower : floors[f - 1])
            if (gemIsFahter(lower, node)) lower->setGemChild(getChildQuadrant(lower, node), node);
        for (GemNode* upper : floors[f + 1])
            if (gemIsFahter(node, upper)) node->setGemChild(getChildQuadrant(node, upper), upper);
    }
    // Every gem of the floors next to it lets go of its links to the removed gem; one below
    // links instead to the latest gem left on the same place, which still lies on it.
    void remove(GemNode* node) {
        int f = node->getGemFloor();
        auto& list = floors[f];
        list.erase(std::find(list.begin(), list.end(), node));
        GemNode* samePlace = nullptr;
        for (GemNode* other : list)
            if (other->getGemX() == node->getGemX() && other->getGemY() == node->getGemY())
                samePlace = other;
        for (int q = 0; q < kQuadrantCount; ++q) {
            auto quadrant = static_cast<QuadrantEnum>(q);
            for (GemNode* lower : floors[f - 1])
                if (lower->getGemChild(quadrant) == node) {
                    lower->setGemChild(quadrant, nullptr);
                    if (samePlace) lower->setGemChild(quadrant, samePlace);
                }
            for (GemNode* upper : floors[f + 1])
                if (upper->getGemFather(quadrant) == node) upper->setGemFather(quadrant, nullptr);
        }
    }
};

std::string describeScan(const Board& b, ScanningTree& scan) {
    std::string s = b.links();
    for (auto& [f, list] : scan.floors) {
        if (list.empty()) continue;
        s += "floor" + std::to_string(f) + ":";
        for (GemNode* n : list) s += " " + std::to_string(b.indexOf(n));
        s += "\n";
    }
    return s;
}

std::string describeIndexed(const Board& b) {
    std::string out = b.links();
    for (int f = 0; f < b.tree->getFloorCount(); ++f) {
        auto& list = b.tree->getGemsArray(f);
        if (list.empty()) continue;
        out += "floor" + std::to_string(f) + ":";
        for (GemNode* n : list) out += " " + std::to_string(b.indexOf(n));
        out += "\n";
    }
    return out;
}

TEST(GemTree, IndexedNeighboursMatchAPlainScanIncludingCollisions) {
    size_t collisions = 0;
    for (uint64_t seed = 1; seed <= 60; ++seed) {
        fe::seedRandom(seed);
        // A small crowded grid, so that places repeat and links collide.
        std::vector<Place> places;
        int count = 5 + static_cast<int>(fe::random32() % 30);
        for (int i = 0; i < count; ++i)
            places.push_back({static_cast<int>(fe::random32() % 4),
                              static_cast<int>(fe::random32() % 3),
                              static_cast<int>(fe::random32() % 3)});
        std::vector<size_t> order(places.size());
        for (size_t i = 0; i < order.size(); ++i) order[i] = i;
        for (size_t i = order.size(); i > 1; --i)
            std::swap(order[i - 1], order[fe::random32() % i]);
        std::vector<size_t> removals = order;
        for (size_t i = removals.size(); i > 1; --i)
            std::swap(removals[i - 1], removals[fe::random32() % i]);
        removals.resize(removals.size() / 2);

        Board indexed(places, false), scanned(places, false);
        ScanningTree scan;
        std::vector<std::string> indexedLog, scannedLog;
        {
            CapturedLog log;
            for (size_t i : order) indexed.tree->addGemNode(indexed[i]);
            for (size_t i : removals) indexed.tree->removeGemNode(indexed[i]);
            indexedLog = log.lines();
        }
        {
            CapturedLog log;
            for (size_t i : order) scan.add(scanned[i]);
            for (size_t i : removals) scan.remove(scanned[i]);
            scannedLog = log.lines();
        }
        ASSERT_EQ(indexedLog, scannedLog) << "seed " << seed;
        collisions += indexedLog.size();
        ASSERT_EQ(describeIndexed(indexed), describeScan(scanned, scan)) << "seed " << seed;
    }
    EXPECT_GT(collisions, 0u);  // the layouts did crowd
    fe::useSystemRandom();
}

TEST(GemTree, TwoGemsOnOnePlaceReportTheCollisionAndTheSecondTakesTheLink) {
    Board b({{1, 0, 0}, {1, 0, 0}}, true);
    CapturedLog log;
    Board lower({{0, 0, 0}}, false);
    b.nodes.push_back(lower.nodes[0]);
    b.tree->addGemNode(b[2]);
    EXPECT_EQ(log.lines(), std::vector<std::string>{"Assert failed: Gem already has the child!"});
    EXPECT_EQ(b[2]->getGemChild(QuadrantTopRight), b[1]);
    EXPECT_EQ(b[0]->getGemFather(QuadrantBottomLeft), b[2]);
    EXPECT_EQ(b[1]->getGemFather(QuadrantBottomLeft), b[2]);
}

// Whether any gem of the board still links to `gone`.
bool linksTo(const Board& b, const GemNode* gone) {
    for (auto& n : b.nodes)
        for (int q = 0; n && q < kQuadrantCount; ++q)
            if (n->getGemFather(static_cast<QuadrantEnum>(q)) == gone ||
                n->getGemChild(static_cast<QuadrantEnum>(q)) == gone)
                return true;
    return false;
}

TEST(GemTree, RemovingOneGemOfADoubledPlaceLeavesNoLinkToItAndKeepsTheOtherCovering) {
    CapturedLog quiet;
    // Two gems on one place over a gem: the second took the link. Taking either away
    // leaves the bottom gem under the other, and the one left lets go of the bottom gem
    // when that goes.
    for (size_t first : {1u, 2u}) {
        Board b({{0, 0, 0}, {1, 0, 0}, {1, 0, 0}});
        b.tree->removeGemNode(b[first]);
        const GemNode* gone = b[first];
        b.nodes[first] = nullptr;  // freed; it kept its own links, nobody else may
        EXPECT_FALSE(linksTo(b, gone)) << "removed " << first;
        EXPECT_EQ(b[0]->getGemDepth(), 1) << "removed " << first;
        b.tree->removeGemNode(b[0]);
        EXPECT_FALSE(linksTo(b, b[0])) << "removed " << first;
    }
    // Two gems on one place under a gem: both lose it when it goes.
    Board b({{0, 0, 0}, {0, 0, 0}, {1, 0, 0}});
    b.tree->removeGemNode(b[2]);
    const GemNode* gone = b[2];
    b.nodes[2] = nullptr;  // freed
    EXPECT_FALSE(linksTo(b, gone));
    EXPECT_EQ(b[0]->getGemDepth(), 0);
    EXPECT_EQ(b[1]->getGemDepth(), 0);
    b.tree->removeGemNode(b[0]);
    b.tree->removeGemNode(b[1]);
    EXPECT_EQ(b.tree->getGemCount(), 0);
}

}  // namespace
