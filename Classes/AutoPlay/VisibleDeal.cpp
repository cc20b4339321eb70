/*
 * Turns the gem nodes on screen into a DealPosition the heuristic player can rate, and its answer
 * back into a node. read() rebuilds the layout when the attempt changes, then makes a fresh
 * position from it, less the gems that have gone. choose() works on the last read(), and both
 * sides share the layout index: entry i of _nodes is gem i of the board and the position.
 */
#include "VisibleDeal.h"

#include "GemNode.h"
#include "GemsLayer.h"
#include "GemsPoolLayer.h"
#include "HeuristicPlayer.h"
#include "SplitMix.h"

#include <unordered_map>

// The old position is dropped first, so after a failed read choose() returns nullptr instead of a
// pick from an earlier screen.
bool VisibleDeal::read(GemsLayer* board, GemsPoolLayer* tray) {
    _position.reset();
    if (!board || !tray) return false;
    std::vector<GemNode*> present;
    for (fe::Node* child : board->getChildren())
        if (auto* gem = dynamic_cast<GemNode*>(child); gem && gem->isVisible())
            present.push_back(gem);
    // The same attempt still: every gem on the board is one of its layout, in its place.
    std::unordered_map<const GemNode*, int> index;
    // Nodes of gems that have gone may no longer exist, so the old pointers serve here as keys and
    // are not followed.
    for (size_t i = 0; i < _nodes.size(); ++i) index[_nodes[i]] = static_cast<int>(i);
    // The tree's address alone does not prove the same attempt, since a new tree can be given a
    // freed one's address; the places of the gems are compared too.
    bool same = _board && board->getGemTree() == _attempt;
    for (GemNode* gem : present) {
        if (!same) break;
        auto it = index.find(gem);
        same =
            it != index.end() && _board->place(it->second) ==
                                     GemPlace{gem->getGemFloor(), gem->getGemX(), gem->getGemY()};
    }
    if (!same) {
        // A new attempt: its whole layout lies on the board now.
        _attempt = board->getGemTree();
        std::vector<GemPlace> layout;
        for (GemNode* gem : present)
            layout.push_back({gem->getGemFloor(), gem->getGemX(), gem->getGemY()});
        if (layout.empty() || static_cast<int>(layout.size()) > DealBoard::kMaxGems) {
            // Without a board the next read() cannot match, so it takes the layout afresh.
            _board.reset();
            return false;
        }
        _board = DealBoard::fromLayout(layout);
        _nodes = present;
        index.clear();
        for (size_t i = 0; i < _nodes.size(); ++i) index[_nodes[i]] = static_cast<int>(i);
    }
    std::vector<bool> onBoard(_nodes.size(), false);
    for (GemNode* gem : present)
        if (auto it = index.find(gem); it != index.end())
            onBoard[static_cast<size_t>(it->second)] = true;
    // Colours as shown: the bright gems' (taken below, once the position knows which
    // those are), none for the rest.
    _position.emplace(*_board, std::vector<int>(_nodes.size(), 0));
    for (size_t i = 0; i < _nodes.size(); ++i)
        if (!onBoard[i]) _position->takeOff(static_cast<int>(i));
    // Only uncovered gems are asked for their colour; the others stay at 0.
    _position->available().forEach(
        [&](int g) { _position->setColour(g, _nodes[static_cast<size_t>(g)]->getGemColor()); });
    TrayCounts counts;
    for (GemNode* gem : tray->gems()) {
        const int c = gem->getGemColor();
        if (c >= 0 && c <= TrayCounts::kMaxColour) counts.add(c);
    }
    _position->setTray(counts);
    return true;
}

// The seed starts a new generator on each call, so the choice depends on the position and the
// seed, not on earlier calls.
GemNode* VisibleDeal::choose(uint64_t seed, GemNode** forced) const {
    if (forced) *forced = nullptr;
    if (!_position) return nullptr;
    SplitMix rng(seed);
    const int g = HeuristicPlayer().choose(*_position, rng);
    if (g >= 0) return _nodes[static_cast<size_t>(g)];
    if (forced)
        _position->available().forEach([&](int a) {
            // The first gem visited is kept; later ones find the slot taken.
            if (!*forced) *forced = _nodes[static_cast<size_t>(a)];
        });
    return nullptr;
}
