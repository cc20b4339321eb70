#include "GemTree.h"

#include "Log.h"
#include "Random.h"

#include <algorithm>
#include <climits>

namespace {

// The gathered gems still to be paired, by their original index: the k-th remaining one
// is found and taken out in log time (a Fenwick tree of counts), keeping the order of
// the rest as a list would.
class RemainingIndex {
public:
    explicit RemainingIndex(size_t n) : _tree(n + 1, 0), _size(n) {
        for (size_t i = 1; i <= n; ++i) {
            _tree[i] += 1;
            size_t parent = i + (i & (~i + 1));
            if (parent <= n) _tree[parent] += _tree[i];
        }
        _top = 1;
        while (_top * 2 <= n) _top *= 2;
    }
    size_t size() const { return _size; }
    // Takes the k-th (0-based) remaining entry out and returns its original index.
    size_t take(size_t k) {
        size_t pos = 0;
        for (size_t step = _top; step > 0; step /= 2) {
            size_t next = pos + step;
            if (next < _tree.size() && _tree[next] <= k) {
                pos = next;
                k -= _tree[next];
            }
        }
        for (size_t i = pos + 1; i < _tree.size(); i += i & (~i + 1)) _tree[i] -= 1;
        --_size;
        return pos;
    }

private:
    std::vector<size_t> _tree;
    size_t _size;
    size_t _top = 0;
};

// The floor count of a tree whose highest gem lies on `floor` (never past the largest int).
int oneAbove(int floor) {
    return floor < INT_MAX ? std::max(floor + 1, 0) : INT_MAX;
}

}  // namespace

GemTree* GemTree::create() {
    return fe::autoreleased(new GemTree());
}

size_t GemTree::PlaceHash::operator()(const Place& p) const {
    uint64_t h = static_cast<uint64_t>(p.floor);
    h = h * 0x9E3779B97F4A7C15ull ^ static_cast<uint64_t>(p.x);
    h = h * 0x9E3779B97F4A7C15ull ^ static_cast<uint64_t>(p.y);
    return static_cast<size_t>(h ^ (h >> 29));
}

GemTree::Places GemTree::placesBelow(const Place& p) {
    const int64_t f = p.floor - 1;
    return {{{f, p.x, p.y}, {f, p.x + 1, p.y}, {f, p.x, p.y + 1}, {f, p.x + 1, p.y + 1}}};
}

GemTree::Places GemTree::placesAbove(const Place& p) {
    const int64_t f = p.floor + 1;
    return {{{f, p.x - 1, p.y - 1}, {f, p.x, p.y - 1}, {f, p.x - 1, p.y}, {f, p.x, p.y}}};
}

void GemTree::compact(FloorList& list) {
    size_t kept = 0;
    for (size_t i = 0; i < list.slots.size(); ++i) {
        if (!list.slots[i]) continue;
        if (kept != i) {
            list.slots[kept] = std::move(list.slots[i]);
            list.order[kept] = list.order[i];
        }
        ++kept;
    }
    list.slots.resize(kept);
    list.order.resize(kept);
    list.holes = 0;
}

const fe::RefVector<GemNode>& GemTree::getGemsArray(int floor) {
    FloorList& list = _floors[floor];
    if (!list.viewValid) {
        if (list.holes) compact(list);
        list.view.clear();
        for (auto& node : list.slots) list.view.pushBack(node.get());
        list.viewValid = true;
    }
    return list.view;
}

std::vector<GemNode*> GemTree::gemsAt(const Places& places) const {
    std::vector<Entry> found;
    for (const Place& place : places) {
        auto it = _places.find(place);
        if (it != _places.end()) found.insert(found.end(), it->second.begin(), it->second.end());
    }
    std::sort(found.begin(), found.end(),
              [](const Entry& a, const Entry& b) { return a.order < b.order; });
    std::vector<GemNode*> nodes;
    nodes.reserve(found.size());
    for (const Entry& e : found) nodes.push_back(e.node);
    return nodes;
}

void GemTree::addGemNode(GemNode* node) {
    FE_ASSERT(node, "Error!");
    if (!node) return;
    if (_held.count(node)) {
        // A second add would link the gem onto itself's neighbours twice.
        fe::assertFailed("GemTree add a node it already holds");
        return;
    }
    const int f = node->getGemFloor();
    const Place place{f, node->getGemX(), node->getGemY()};
    const uint64_t order = _nextOrder++;
    FloorList& list = _floors[f];
    list.slots.emplace_back(node);
    list.order.push_back(order);
    ++list.live;
    if (list.viewValid) list.view.pushBack(node);
    _places[place].push_back(Entry{order, node});
    _held[node] = Held{place, order};

    for (GemNode* lower : gemsAt(placesBelow(place)))
        lower->setGemChild(getChildQuadrant(lower, node), node);
    for (GemNode* upper : gemsAt(placesAbove(place)))
        node->setGemChild(getChildQuadrant(node, upper), upper);

    ++_gemCount;
    _floorCount = std::max(_floorCount, oneAbove(f));
}

bool GemTree::removeGemNode(GemNode* node) {
    std::vector<GemNode*> uncovered;
    return removeGemNode(node, uncovered);
}

bool GemTree::removeGemNode(GemNode* node, std::vector<GemNode*>& uncovered) {
    FE_ASSERT(node, "Gem cannot be NULL!");
    if (!node) return false;
    auto held = _held.find(node);
    if (held == _held.end()) {
        fe::assertFailed("GemTree remove an unavailable node");
        return false;
    }
    const Held h = held->second;
    _held.erase(held);

    FloorList& list = _floors[static_cast<int>(h.place.floor)];
    auto slot = std::lower_bound(list.order.begin(), list.order.end(), h.order);
    size_t index = static_cast<size_t>(slot - list.order.begin());
    auto& entries = _places[h.place];
    entries.erase(std::find_if(entries.begin(), entries.end(),
                               [&](const Entry& e) { return e.order == h.order; }));

    // Keep the node alive through the unlinking even when the list held the last reference.
    fe::RefPtr<GemNode> keep = node;
    list.slots[index].reset();
    ++list.holes;
    --list.live;
    if (list.viewValid) {
        list.view.clear();
        list.viewValid = false;
    }

    // Two gems of one place take links over from each other, so a neighbour may point at
    // the gem while the gem points elsewhere, or the other way round. Every neighbour lets
    // go of its links to the gem, and of those only: a stale link would outlive the gem,
    // and clearing a link to the other gem of the place would uncover what still lies
    // under that one. A gem below that linked to this one links to the place's other gem
    // instead, which still lies on it. The gem keeps its own links.
    GemNode* stillThere = entries.empty() ? nullptr : entries.back().node;
    if (entries.empty()) _places.erase(h.place);
    for (GemNode* lower : gemsAt(placesBelow(h.place))) {
        const QuadrantEnum q = getChildQuadrant(lower, node);
        if (lower->getGemChild(q) == node) {
            lower->setGemChild(q, nullptr);
            if (stillThere) lower->setGemChild(q, stillThere);
        }
        if (lower->getGemDepth() == 0) uncovered.push_back(lower);
    }
    for (GemNode* upper : gemsAt(placesAbove(h.place))) {
        const QuadrantEnum q = QuadrantOpposite(getChildQuadrant(node, upper));
        if (upper->getGemFather(q) == node) upper->setGemFather(q, nullptr);
    }

    --_gemCount;
    updateFloorCount();
    return true;
}

void GemTree::updateFloorCount() {
    if (_floorCount == 0) return;
    // Only the top floor emptying can lower the count. The floors with lists are few even
    // when their numbers lie far apart, so look among them rather than count down.
    auto top = _floors.find(_floorCount - 1);
    if (top != _floors.end() && top->second.live > 0) return;
    int count = 0;
    for (const auto& [floor, list] : _floors)
        if (list.live > 0) count = std::max(count, oneAbove(floor));
    _floorCount = count;
}

void GemTree::rearrangeGemNodes() {
    std::vector<GemNode*> gathered;
    gathered.reserve(static_cast<size_t>(std::max(_gemCount, 0)));
    // Floor by floor from 0 up, visiting only the floors that have lists: their numbers
    // may lie far apart.
    std::vector<int> floors;
    for (const auto& [floor, list] : _floors)
        if (floor >= 0 && floor < _floorCount && list.live > 0) floors.push_back(floor);
    std::sort(floors.begin(), floors.end());
    // A gem the colouring never reached has no colour to give, and cannot take colour 0:
    // paired with one, a coloured gem would keep its colour and hand out a copy.
    for (int f : floors)
        for (GemNode* node : getGemsArray(f))
            if (node->getGemColor() != 0) gathered.push_back(node);
    RemainingIndex remaining(gathered.size());
    auto take = [&]() { return gathered[remaining.take(fe::random32() % remaining.size())]; };
    while (remaining.size() >= 2) {
        GemNode* a = take();
        GemNode* b = take();
        int colorA = a->getGemColor();
        a->setGemColor(b->getGemColor());
        b->setGemColor(colorA);
    }
}
