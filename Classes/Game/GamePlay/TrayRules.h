#pragma once
#include <utility>
#include <vector>

// The tray's rules with colours as plain ints (0 = none, else 1 upward), kept apart from
// any drawing so that the scale on screen and the level solver decide alike.
//
// The tray keeps gems of one colour side by side: a gem goes right after the last gem of
// its colour, or at the right end when it has none. Three of one colour vanish at once.
// The tray is full, and the level about to be lost, when its places are all taken by gems
// that make no triple. A copyable value; nothing here knows about time or nodes.
class TrayRules {
public:
    static constexpr unsigned kPlaces = 7;

    explicit TrayRules(unsigned capacity = kPlaces) : _capacity(capacity) {}
    // A tray already holding these colours, left to right (taken as they are).
    TrayRules(unsigned capacity, std::vector<int> slots)
        : _capacity(capacity), _slots(std::move(slots)) {}

    unsigned capacity() const { return _capacity; }
    void setCapacity(unsigned capacity) { _capacity = capacity; }

    // The colours on the tray, left to right; each colour forms one run.
    const std::vector<int>& slots() const { return _slots; }
    int size() const { return static_cast<int>(_slots.size()); }
    int count(int colour) const;

    // Where a gem of this colour would go now.
    int insertIndex(int colour) const { return insertIndex(_slots, colour); }
    // The same rule over any list: after the last entry of the colour, else the end.
    static int insertIndex(const std::vector<int>& colours, int colour);
    // The indices of the first three entries of the colour, or empty when there are fewer.
    // In a list grouped by colour they are consecutive.
    static std::vector<int> firstTriple(const std::vector<int>& colours, int colour);

    // Puts a picked gem at insertIndex(colour). When it makes three of its colour the three
    // leave at once and true is returned. Never refuses: callers stop picking at isFull(),
    // as the board does.
    bool add(int colour);
    // Takes every gem of the colour off (the laser); returns how many there were.
    int removeColour(int colour);
    // Takes the gem at index off; an index outside the tray changes nothing.
    void removeAt(int index);
    void clear() { _slots.clear(); }

    // No place is left for a gem: the level is lost unless a booster frees room.
    bool isFull() const { return _slots.size() >= _capacity; }
    bool isAvailable() const { return !isFull(); }

    bool operator==(const TrayRules&) const = default;

private:
    unsigned _capacity;
    std::vector<int> _slots;
};
