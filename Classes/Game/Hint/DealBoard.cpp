/*
 * Turns a layout into covering links and deals colours over it. fromLayout and dealColours build a
 * temporary GemTree with real nodes, copy plain ints out of it and let it go, while
 * dealColoursQuickly walks the links of a finished DealBoard and needs no nodes. Indexes follow
 * layout order throughout, so a gem has the same number in places, links and colours.
 */
#include "DealBoard.h"

#include "AutoreleasePool.h"
#include "Gem.h"
#include "GemNode.h"
#include "GemTree.h"
#include "GemTreeGenerator.h"
#include "Random.h"
#include "RefPtr.h"

#include <deque>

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
        auto* gem = new Gem(p.floor, p.x, p.y);
        built.nodes.emplace_back(GemNode::create(gem));
        gem->release();
        built.tree->addGemNode(built.nodes.back());
    }
    return built;
}

}  // namespace

int DealBoard::childCount(int g) const {
    int n = 0;
    for (int c : children(g)) n += c != kNone;
    return n;
}

DealBoard DealBoard::fromLayout(const std::vector<GemPlace>& layout) {
    DealBoard board;
    board._places = layout;
    // Objects autoreleased from here on are let go by drainSince(mark), after the inner scope has
    // dropped its own references. Without it, repeated calls would pile up nodes in the pool until
    // its next drain.
    const size_t mark = fe::AutoreleasePool::current().size();
    {
        GameTree built = buildTree(layout);
        std::unordered_map<const GemNode*, int> index;
        for (size_t i = 0; i < built.nodes.size(); ++i)
            index[built.nodes[i].get()] = static_cast<int>(i);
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
    fe::AutoreleasePool::current().drainSince(mark);
    return board;
}

std::vector<int> dealColours(const std::vector<GemPlace>& layout, int colourCount) {
    std::vector<int> colours;
    const size_t mark = fe::AutoreleasePool::current().size();
    {
        GameTree built = buildTree(layout);
        fe::RefPtr<GemTreeGenerator> generator = GemTreeGenerator::create();
        generator->randomGenerate(built.tree, colourCount);
        colours.reserve(built.nodes.size());
        for (auto& node : built.nodes) colours.push_back(node->getGemColor());
    }
    fe::AutoreleasePool::current().drainSince(mark);
    return colours;
}

std::vector<int> dealColoursQuickly(const DealBoard& board, int colourCount) {
    const int total = board.size();
    std::vector<int> colours(static_cast<size_t>(total), 0);
    if (total <= 0) return colours;
    const auto n = static_cast<uint32_t>(std::max(1, colourCount));
    const auto count = static_cast<size_t>(total);

    // Runs of three, the first of a random colour, then 1 .. n − 1 round again.
    std::vector<int> entries(count);
    // One draw is made here and one for each gem dealt; changing their number or order would break
    // the match with dealColours for the same seed. With n = 4 and a start of 4, nine gems get 4 4
    // 4 1 1 1 2 2 2.
    uint32_t c = fe::random32() % n + 1;
    for (size_t i = 0; i < count; i += 3) {
        for (size_t j = i; j < i + 3 && j < count; ++j) entries[j] = static_cast<int>(c);
        c += 1;
        if (c >= n) c = 1;
    }
    std::vector<bool> taken(count, false);

    std::deque<int> waiting;
    std::vector<bool> isWaiting(count, false);
    for (int g = 0; g < total; ++g)
        if (board.place(g).floor == 0) {
            waiting.push_back(g);
            isWaiting[static_cast<size_t>(g)] = true;
        }
    // Colour 0 means not yet dealt, which works because entries start at 1. A gem is ready once
    // its fathers all have colours, so g must get its own before its children are tested.
    auto prepared = [&](int g) {
        if (g == DealBoard::kNone || colours[static_cast<size_t>(g)] > 0) return false;
        for (int f : board.fathers(g))
            if (f != DealBoard::kNone && colours[static_cast<size_t>(f)] == 0) return false;
        return true;
    };
    size_t dealt = 0;
    while (!waiting.empty() && dealt < count) {
        const int g = waiting.front();
        // A taken entry passes the pick to the next free one, wrapping at the end: with count 6
        // and entry 5 taken, 0 is tried next. The loop condition dealt < count guarantees a free
        // entry, so the search ends.
        size_t k = fe::random32() % count;
        while (taken[k]) k = k + 1 == count ? 0 : k + 1;
        taken[k] = true;
        colours[static_cast<size_t>(g)] = entries[k];
        ++dealt;
        waiting.pop_front();
        isWaiting[static_cast<size_t>(g)] = false;
        for (int child : board.children(g))
            if (prepared(child) && !isWaiting[static_cast<size_t>(child)]) {
                waiting.push_back(child);
                isWaiting[static_cast<size_t>(child)] = true;
            }
    }
    return colours;
}
