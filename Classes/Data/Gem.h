#pragma once
#include "Ref.h"
#include "Value.h"

// The "type" number of a map file's gem; the game passes it on without meaning.
enum GemType : int { GemTypeNone = -1 };

// One gem place of a map: its floor and its column (x) and row (y) in model axes.
class Gem : public fe::Ref {
public:
    Gem() = default;
    Gem(int floor, int x, int y) : _floor(floor), _x(x), _y(y) {}
    // From a map file's gem dictionary, whose "x" is the row and "y" the column.
    explicit Gem(const fe::ValueMap& dict);

    int floor() const { return _floor; }
    int x() const { return _x; }
    int y() const { return _y; }
    GemType type() const { return _type; }
    void setType(GemType type) { _type = type; }

private:
    int _floor = 0;
    int _x = 0;
    int _y = 0;
    GemType _type = GemTypeNone;
};
