#pragma once
#include "GemNode.h"
#include "Ref.h"
#include "RefVector.h"

#include <array>
#include <cstdint>
#include <unordered_map>
#include <vector>

// All gems of one attempt, sorted by floor, with the links between gems of adjacent
// floors kept complete as gems come and go. Gems may be added in any order.
class GemTree : public fe::Ref {
public:
    static GemTree* create();

    void addGemNode(GemNode* node);
    // False (and reported) when the tree does not hold the node; nothing changes then.
    bool removeGemNode(GemNode* node);
    // As above, and appends to `uncovered` every gem below it that nothing covers now:
    // with two gems on one place, that may be more than the gem's own fathers.
    bool removeGemNode(GemNode* node, std::vector<GemNode*>& uncovered);

    // The gems of a floor in the order they were added; empty, never missing. The list
    // changes with the tree: walk a copy when removing along the way.
    const fe::RefVector<GemNode>& getGemsArray(int floor);
    int getGemCount() const { return _gemCount; }
    int getFloorCount() const { return _floorCount; }

    // Exchanges the colours of the coloured gems in random pairs; places stay.
    void rearrangeGemNodes();

private:
    GemTree() = default;

    // Removed gems leave holes in the slots; the list handed out is rebuilt from them
    // when next read, so that emptying a floor does not shift the rest of it per gem.
    struct FloorList {
        std::vector<fe::RefPtr<GemNode>> slots;
        std::vector<uint64_t> order;  // ascending, one per slot, holes included
        size_t holes = 0;
        size_t live = 0;
        fe::RefVector<GemNode> view;
        bool viewValid = true;
    };
    // Wide enough that the places next to a gem at the ends of int are still places.
    struct Place {
        int64_t floor, x, y;
        bool operator==(const Place&) const = default;
    };
    struct PlaceHash {
        size_t operator()(const Place& p) const;
    };
    struct Entry {
        uint64_t order;
        GemNode* node;
    };
    struct Held {
        Place place;
        uint64_t order;
    };

    static void compact(FloorList& list);
    using Places = std::array<Place, kQuadrantCount>;
    // The places of floor f − 1 a gem at p may lie on, and of floor f + 1 that may lie on it.
    static Places placesBelow(const Place& p);
    static Places placesAbove(const Place& p);
    // Gems held at the given places, in the order they were added.
    std::vector<GemNode*> gemsAt(const Places& places) const;
    void updateFloorCount();

    std::unordered_map<int, FloorList> _floors;
    std::unordered_map<Place, std::vector<Entry>, PlaceHash> _places;
    std::unordered_map<const GemNode*, Held> _held;
    uint64_t _nextOrder = 0;
    int _gemCount = 0;
    int _floorCount = 0;
};
