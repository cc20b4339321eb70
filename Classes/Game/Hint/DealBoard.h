#pragma once
#include <array>
#include <cstddef>
#include <vector>

// One gem place of a layout in model axes (x the column, y the row).
struct GemPlace {
    int floor = 0;
    int x = 0;
    int y = 0;
    bool operator==(const GemPlace&) const = default;
};

// The covering structure of a layout as the game's GemTree links it: for each gem (in
// layout order) the gems it lies on and the gems lying on it.
class DealBoard {
public:
    static constexpr int kMaxGems = 256;
    static constexpr int kNone = -1;

    // Builds the game's own tree from the places and reads its links back.
    static DealBoard fromLayout(const std::vector<GemPlace>& layout);

    int size() const { return static_cast<int>(_places.size()); }
    const GemPlace& place(int g) const { return _places[static_cast<size_t>(g)]; }
    const std::vector<GemPlace>& places() const { return _places; }
    // Up to four each; kNone where a quadrant is empty.
    const std::array<int, 4>& fathers(int g) const { return _fathers[static_cast<size_t>(g)]; }
    const std::array<int, 4>& children(int g) const { return _children[static_cast<size_t>(g)]; }
    int childCount(int g) const;

private:
    std::vector<GemPlace> _places;
    std::vector<std::array<int, 4>> _fathers;
    std::vector<std::array<int, 4>> _children;
};

// Deals the colours of one attempt with the game's GemTreeGenerator on a fresh GemTree,
// drawing from the engine's random source (seed it for a repeatable run). One colour per
// gem in layout order; 0 for a gem the deal cannot reach.
std::vector<int> dealColours(const std::vector<GemPlace>& layout, int colourCount);

// The same deal, drawn the same way from the engine's random source, on the compact
// board: no sprites are made, so the designer can afford thousands of quick estimates.
// A test holds it equal to the game's generator.
std::vector<int> dealColoursQuickly(const DealBoard& board, int colourCount);
