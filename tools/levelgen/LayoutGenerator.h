#pragma once
#include "DealBoard.h"

#include <cstdint>
#include <string>
#include <vector>

// The board area a map may fill so that the board scale stays near 1.0 on a 640 × 1137
// screen: 7 cells across (scale 0.98) and 10 cells up (scale 0.98 with six floors).
struct BoardArea {
    static constexpr int kColumns = 7;
    static constexpr int kRows = 10;
    static constexpr int kFloors = 6;
};

// How upper floors stand on the one below.
enum class Stacking {
    Pyramid,  // on all four gems below: each floor one narrower
    Loose,    // on two or more
    Cap,      // a smaller copy of the shape, on one or more
    Column,   // straight up over each gem below: piles as tall as the floors
};

struct ShapeRecipe {
    std::string family;  // "rect", "diamond", "ring", "heart", "letter-A", ...
    int columns = 5;
    int rows = 7;
    int floors = 1;
    Stacking stacking = Stacking::Pyramid;
    double thinning = 0.0;  // share of upper-floor gems left out at random
    uint64_t seed = 1;
};

struct Layout {
    ShapeRecipe recipe;
    std::vector<GemPlace> gems;  // floor by floor, bottom first
    int width = 0;               // columns the drawn gems span, floor shifts included
    int height = 0;              // rows
    int floors = 0;
};

// Every family name the generator knows.
const std::vector<std::string>& shapeFamilies();

// Builds the shape, stacks its floors, trims uncovered gems from the top down to a
// multiple of three, and measures the area it spans. Every gem above the bottom floor
// lies on at least one gem, so every deal reaches all of them. Empty when the shape
// does not fit the board area or has fewer than three gems.
Layout makeLayout(const ShapeRecipe& recipe);

// The drawn extent of a gem in cells: its floor shifts it half a cell right and 45 of
// 72 points up per floor.
double gemRightEdge(const GemPlace& g);
double gemTopEdge(const GemPlace& g);
