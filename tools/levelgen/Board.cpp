/*
 * Turns a level's layout into a board of plain indices, and deals colours to a layout, in both
 * cases by building a real gem tree and reading the result off its nodes. buildTree keeps the
 * nodes in layout order, so one index means the same gem in the layout, in the board's links and
 * in the dealt colours. Each caller lets go of its tree first and drains the autorelease pool
 * afterwards.
 */
#include "Board.h"

#include "AutoreleasePool.h"
#include "Gem.h"
#include "GemNode.h"
#include "GemTree.h"
#include "GemTreeGenerator.h"
#include "RefPtr.h"

#include <unordered_map>

namespace {

struct GameTree {
    fe::RefPtr<GemTree> tree;
    std::vector<fe::RefPtr<GemNode>> nodes;
};

GameTree buildTree(const std::vector<GemPlace>& layout) {
    GameTree built{GemTree::create(), {}};
    built.nodes.reserve(layout.size());
    for (const GemPlace& p : layout) {
        // The reference that came with new is given up once the node has been made from the gem.
        auto* gem = new Gem(p.floor, p.x, p.y);
        built.nodes.emplace_back(GemNode::create(gem));
        gem->release();
        built.tree->addGemNode(built.nodes.back());
    }
    return built;
}

}  // namespace

int Board::childCount(int g) const {
    int n = 0;
    for (int c : children(g)) n += c != kNone;
    return n;
}

Board Board::fromLayout(const std::vector<GemPlace>& layout) {
    Board board;
    board._places = layout;
    {
        // The inner block drops the tree and nodes before the pool is drained below.
        GameTree built = buildTree(layout);
        std::unordered_map<const GemNode*, int> index;
        for (size_t i = 0; i < built.nodes.size(); ++i)
            index[built.nodes[i].get()] = static_cast<int>(i);
        // Neighbours come back as pointers. A null one becomes kNone, and at() throws for a node
        // that is not in the layout.
        auto indexOf = [&](const GemNode* n) { return n ? index.at(n) : kNone; };
        for (auto& node : built.nodes) {
            std::array<int, 4> fathers{}, children{};
            for (int q = 0; q < 4; ++q) {
                fathers[static_cast<size_t>(q)] =
                    indexOf(node->getGemFather(static_cast<QuadrantEnum>(q)));
                children[static_cast<size_t>(q)] =
                    indexOf(node->getGemChild(static_cast<QuadrantEnum>(q)));
            }
            board._fathers.push_back(fathers);
            board._children.push_back(children);
        }
    }
    fe::AutoreleasePool::current().drain();
    return board;
}

std::vector<int> dealColours(const std::vector<GemPlace>& layout, int colourCount) {
    std::vector<int> colours;
    {
        GameTree built = buildTree(layout);
        fe::RefPtr<GemTreeGenerator> generator = GemTreeGenerator::create();
        // The colours land in the nodes, from where they are read back in layout order.
        generator->randomGenerate(built.tree, colourCount);
        colours.reserve(built.nodes.size());
        for (auto& node : built.nodes) colours.push_back(node->getGemColor());
    }
    fe::AutoreleasePool::current().drain();
    return colours;
}
