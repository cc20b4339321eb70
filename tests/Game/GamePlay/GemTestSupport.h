#pragma once
// Shared by the board tests: gems made from bare places, and a tree built from a list.
#include "AutoreleasePool.h"
#include "CapturedLog.h"
#include "Gem.h"
#include "GemNode.h"
#include "GemTree.h"
#include "RefPtr.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace gemtest {

struct Place {
    int floor, x, y;
};

inline fe::RefPtr<GemNode> makeNode(Place p) {
    auto* gem = new Gem(p.floor, p.x, p.y);
    fe::RefPtr<GemNode> node = GemNode::create(gem);
    gem->release();
    // The handle is then the node's only owner, so nothing waits in the pool at exit.
    fe::AutoreleasePool::current().drain();
    return node;
}

// Owns the nodes beside the tree, so removed nodes can still be inspected.
struct Board {
    fe::RefPtr<GemTree> tree = GemTree::create();
    std::vector<fe::RefPtr<GemNode>> nodes;

    explicit Board(const std::vector<Place>& places, bool add = true) {
        for (const Place& p : places) nodes.push_back(makeNode(p));
        if (add)
            for (auto& n : nodes) tree->addGemNode(n);
        fe::AutoreleasePool::current().drain();
    }
    GemNode* operator[](size_t i) const { return nodes[i].get(); }
    int indexOf(const GemNode* n) const {
        for (size_t i = 0; i < nodes.size(); ++i)
            if (nodes[i].get() == n) return static_cast<int>(i);
        return -1;
    }
    // Depths and links as node indices, for comparing two builds.
    std::string links() const {
        std::string s;
        for (auto& n : nodes) {
            s += "d" + std::to_string(n->getGemDepth()) + " f";
            for (int q = 0; q < kQuadrantCount; ++q)
                s += std::to_string(indexOf(n->getGemFather(static_cast<QuadrantEnum>(q)))) + ",";
            s += " c";
            for (int q = 0; q < kQuadrantCount; ++q)
                s += std::to_string(indexOf(n->getGemChild(static_cast<QuadrantEnum>(q)))) + ",";
            s += "\n";
        }
        return s;
    }
    // Links, floor lists and counts.
    std::string describe() const {
        std::string s = links();
        for (int f = 0; f < tree->getFloorCount(); ++f) {
            s += "floor" + std::to_string(f) + ":";
            for (GemNode* n : tree->getGemsArray(f)) s += " " + std::to_string(indexOf(n));
            s += "\n";
        }
        return s + "count " + std::to_string(tree->getGemCount()) + " floors " +
               std::to_string(tree->getFloorCount());
    }
};

}  // namespace gemtest
