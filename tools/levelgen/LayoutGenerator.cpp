/*
 * Turns a recipe into gem positions. shapeMask draws the bottom floor as a grid of cells, and
 * makeLayout derives each further floor from the one below, collects the gems, trims them and
 * measures the result. A gem at (x, y) rests on cells x to x + 1 and y to y + 1 of the floor
 * below; supports and the trimming both depend on that offset. Random draws come from one
 * generator seeded by the recipe, so adding or reordering draws changes the layouts that existing
 * seeds give. Failure shows only as an empty gem list.
 */
#include "LayoutGenerator.h"

#include "SplitMix.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <set>

namespace {

using Mask = std::vector<std::vector<bool>>;  // [x][y], x the column, y the row (0 bottom)

Mask emptyMask(int w, int h) {
    return Mask(static_cast<size_t>(w), std::vector<bool>(static_cast<size_t>(h), false));
}

// Letters drawn 5 wide and 7 high, top row first.
const std::map<char, std::vector<const char*>>& letters() {
    // Each glyph must keep seven rows of five characters, because shapeMask indexes them with
    // columns 0 to 4 and rows 0 to 6.
    static const std::map<char, std::vector<const char*>> glyphs = {
        {'A', {".###.", "#...#", "#...#", "#####", "#...#", "#...#", "#...#"}},
        {'C', {".####", "#....", "#....", "#....", "#....", "#....", ".####"}},
        {'E', {"#####", "#....", "#....", "####.", "#....", "#....", "#####"}},
        {'H', {"#...#", "#...#", "#...#", "#####", "#...#", "#...#", "#...#"}},
        {'L', {"#....", "#....", "#....", "#....", "#....", "#....", "#####"}},
        {'O', {".###.", "#...#", "#...#", "#...#", "#...#", "#...#", ".###."}},
        {'T', {"#####", "..#..", "..#..", "..#..", "..#..", "..#..", "..#.."}},
        {'U', {"#...#", "#...#", "#...#", "#...#", "#...#", "#...#", ".###."}},
        {'X', {"#...#", "#...#", ".#.#.", "..#..", ".#.#.", "#...#", "#...#"}},
        {'Z', {"#####", "....#", "...#.", "..#..", ".#...", "#....", "#####"}},
        {'S', {".####", "#....", "#....", ".###.", "....#", "....#", "####."}},
        {'F', {"#####", "#....", "#....", "####.", "#....", "#....", "#...."}},
        {'M', {"#...#", "##.##", "#.#.#", "#.#.#", "#...#", "#...#", "#...#"}},
        {'N', {"#...#", "##..#", "#.#.#", "#..##", "#...#", "#...#", "#...#"}},
        {'K', {"#...#", "#..#.", "#.#..", "##...", "#.#..", "#..#.", "#...#"}},
        {'Y', {"#...#", "#...#", ".#.#.", "..#..", "..#..", "..#..", "..#.."}},
    };
    return glyphs;
}

// The bottom floor of a family, on a grid of w × h cells. Glyph-like families scale
// their drawing to the grid.
Mask shapeMask(const std::string& family, int w, int h) {
    Mask m = emptyMask(w, h);
    // The centre falls between two cells when a side is even: a width of 4 gives 1.5.
    const double cx = (w - 1) / 2.0, cy = (h - 1) / 2.0;
    for (int x = 0; x < w; ++x)
        for (int y = 0; y < h; ++y) {
            // Offsets are scaled by half the side, so the outermost cells stay just inside 1. On a
            // 5 × 5 grid one cell is 0.4, and the diamond keeps cells at most two steps from the
            // centre: 0.8 passes the limit of 1.05, 1.2 does not. A family name that matches no
            // branch leaves the mask empty.
            const double dx = (x - cx) / std::max(1.0, cx + 0.5);
            const double dy = (y - cy) / std::max(1.0, cy + 0.5);
            bool on = false;
            if (family == "rect" || family == "wall" || family == "tower")
                on = true;
            else if (family == "diamond")
                on = std::abs(dx) + std::abs(dy) <= 1.05;
            else if (family == "disc")
                on = dx * dx + dy * dy <= 1.05;
            else if (family == "ring")
                on = x == 0 || y == 0 || x == w - 1 || y == h - 1;
            else if (family == "thickring")
                on = x <= 1 || y <= 1 || x >= w - 2 || y >= h - 2;
            else if (family == "cross")
                on = std::abs(x - cx) <= w / 6.0 + 0.5 || std::abs(y - cy) <= h / 6.0 + 0.5;
            else if (family == "saltire")
                on = std::abs(std::abs(dx) - std::abs(dy)) <= 0.34;
            else if (family == "dots")
                on = x % 2 == 0 && y % 2 == 0;
            else if (family == "piles")
                on = (x * 7 + y * 3) % 5 < 2;
            else if (family == "checker")
                on = (x + y) % 2 == 0 || y == 0 || y == h - 1;
            else if (family == "columns")
                on = x % 2 == 0 || y == h - 1;
            else if (family == "rows")
                on = y % 2 == 0 || x == 0;
            else if (family == "triangle")
                on = std::abs(dx) <= (1.0 - (dy + 1.0) / 2.0) + 0.15;
            else if (family == "hourglass")
                on = std::abs(dx) >= std::abs(dy) * 0.999 - 0.2
                         ? std::abs(dx) <= std::abs(dy) + 0.25
                         : false;
            else if (family == "arrow")
                on = (y >= h / 2 && std::abs(dx) <= 1.0 - (y - h / 2.0) / (h / 2.0) + 0.1) ||
                     (y < h / 2 && std::abs(dx) <= 0.35);
            else if (family == "heart") {
                // The implicit heart curve (x² + y² - 1)³ - x²y³ ≤ 0, with y pointing up so that
                // the lobes are on top. The scaling and the shift fit it to the grid.
                const double hx = dx * 1.2, hy = dy * 1.25 + 0.15;
                const double a = hx * hx + hy * hy - 1.0;
                on = a * a * a - hx * hx * hy * hy * hy <= 0.0;
            } else if (family == "spiral") {
                // A square spiral: walk inward, leaving a gap of one cell between turns.
                on = false;
            } else if (family.rfind("letter-", 0) == 0 && family.size() == 8) {
                // A letter without a glyph leaves the mask empty, which makeLayout later turns
                // into an empty layout.
                auto it = letters().find(family[7]);
                if (it != letters().end()) {
                    // Each cell samples the nearest glyph cell by integer division: on 7 columns,
                    // x 0 to 6 reads glyph columns 0, 0, 1, 2, 2, 3, 4. The row is flipped because
                    // glyphs start at the top and y at the bottom.
                    const int gx = std::clamp(static_cast<int>(x * 5 / w), 0, 4);
                    const int gy = std::clamp(static_cast<int>((h - 1 - y) * 7 / h), 0, 6);
                    on = it->second[static_cast<size_t>(gy)][static_cast<size_t>(gx)] == '#';
                }
            }
            m[static_cast<size_t>(x)][static_cast<size_t>(y)] = on;
        }
    // The spiral cannot be decided cell by cell, so it is drawn after the loop as nested turns:
    // top, right, bottom, then part of the left side.
    if (family == "spiral") {
        int x0 = 0, y0 = 0, x1 = w - 1, y1 = h - 1;
        while (x0 <= x1 && y0 <= y1) {
            for (int x = x0; x <= x1; ++x)
                m[static_cast<size_t>(x)][static_cast<size_t>(y1)] = true;
            for (int y = y0; y <= y1; ++y)
                m[static_cast<size_t>(x1)][static_cast<size_t>(y)] = true;
            for (int x = x0; x <= x1; ++x)
                m[static_cast<size_t>(x)][static_cast<size_t>(y0)] = true;
            // Starting two rows up opens the turn: on a 5 × 5 grid (0, 1) stays empty.
            if (y0 + 2 <= y1)
                for (int y = y0 + 2; y <= y1; ++y)
                    m[static_cast<size_t>(x0)][static_cast<size_t>(y)] = true;
            x0 += 2;
            y0 += 2;
            x1 -= 2;
            y1 -= 2;
            // The bounds have already moved inward, so this cell lies in the gap between the turns
            // and links the outer one to the top left corner of the inner one. On 5 × 5 it is (1,
            // 3), leading to the centre (2, 2).
            if (x0 <= x1 && y0 <= y1)
                m[static_cast<size_t>(x0 - 1)][static_cast<size_t>(y1 + 1)] = true;
        }
    }
    return m;
}

// Counts the gems of the 2 × 2 block below that would carry a gem at (x, y), from 0 to 4. Cells
// off the grid count as empty, so the last column or row has two at most, and a full 5 × 7 floor
// carries a 4 × 6 one under Pyramid.
int supports(const Mask& below, int x, int y) {
    int n = 0;
    for (int dx = 0; dx <= 1; ++dx)
        for (int dy = 0; dy <= 1; ++dy) {
            const int bx = x + dx, by = y + dy;
            if (bx >= 0 && by >= 0 && bx < static_cast<int>(below.size()) &&
                by < static_cast<int>(below[0].size()) &&
                below[static_cast<size_t>(bx)][static_cast<size_t>(by)])
                ++n;
        }
    return n;
}

}  // namespace

// buildPool picks by index from this list, so its order and length are part of what a seed means.
// "dots" and "piles" can be drawn by shapeMask but are not offered here.
const std::vector<std::string>& shapeFamilies() {
    static const std::vector<std::string> families = {
        "rect",     "wall",     "tower",    "diamond",  "disc",     "ring",     "thickring",
        "cross",    "saltire",  "checker",  "columns",  "rows",     "triangle", "hourglass",
        "arrow",    "heart",    "spiral",   "letter-A", "letter-C", "letter-E", "letter-H",
        "letter-L", "letter-O", "letter-T", "letter-U", "letter-X", "letter-Z", "letter-S",
        "letter-F", "letter-M", "letter-N", "letter-K", "letter-Y",
    };
    return families;
}

double gemRightEdge(const GemPlace& g) {
    return g.x + 1 + g.floor * 0.5;
}
double gemTopEdge(const GemPlace& g) {
    return g.y + 1 + g.floor * 45.0 / 72.0;
}

Layout makeLayout(const ShapeRecipe& recipe) {
    Layout out;
    out.recipe = recipe;
    const int w = recipe.columns, h = recipe.rows;
    // Too many columns or rows are not refused here: the bottom floor is drawn unchecked and the
    // measured width and height decide at the end.
    if (w < 1 || h < 1 || recipe.floors < 1 || recipe.floors > BoardArea::kFloors) return out;
    SplitMix rng(recipe.seed * 0x2545f4914f6cdd1dull + 17);

    std::vector<Mask> floors;
    floors.push_back(shapeMask(recipe.family, w, h));
    for (int f = 1; f < recipe.floors; ++f) {
        // This reference points into floors and must not be used after the push_back below, which
        // may move the masks.
        const Mask& below = floors.back();
        Mask up = emptyMask(w, h);
        // A cap is the same shape drawn smaller, centred over the floor below.
        Mask cap;
        if (recipe.stacking == Stacking::Cap) {
            // The side shrinks by two per floor but never below 1, while the offset f - 1 keeps
            // growing. A shape 2 wide would put its floor 4 cap at column 3, so the copy needs its
            // bounds test.
            const int cw = std::max(1, w - 2 * f), ch = std::max(1, h - 2 * f);
            Mask small = shapeMask(recipe.family, cw, ch);
            cap = emptyMask(w, h);
            for (int x = 0; x < cw; ++x)
                for (int y = 0; y < ch; ++y)
                    if (small[static_cast<size_t>(x)][static_cast<size_t>(y)] && x + f - 1 < w &&
                        y + f - 1 < h)
                        cap[static_cast<size_t>(x + f - 1)][static_cast<size_t>(y + f - 1)] = true;
        }
        for (int x = 0; x < w; ++x)
            for (int y = 0; y < h; ++y) {
                const int s = supports(below, x, y);
                bool on = false;
                switch (recipe.stacking) {
                    case Stacking::Pyramid:
                        on = s == 4;
                        break;
                    case Stacking::Loose:
                        on = s >= 2;
                        break;
                    case Stacking::Column:
                        // The cell directly below is one of the four that supports counts, so
                        // Column also leaves no gem unsupported.
                        on = below[static_cast<size_t>(x)][static_cast<size_t>(y)];
                        break;
                    case Stacking::Cap:
                        on = s >= 1 && cap[static_cast<size_t>(x)][static_cast<size_t>(y)];
                        break;
                }
                // Thinning happens before this floor becomes the base of the next, so later gems
                // are judged against what is really left. A number is drawn only for gems that
                // would stand.
                if (on && recipe.thinning > 0 && rng.uniform() < recipe.thinning) on = false;
                const GemPlace p{f, x, y};
                // Floor shifts can push a gem off the board even when its column fits: column 6 on
                // floor 1 ends at 7.5, past 7.
                if (on &&
                    (gemRightEdge(p) > BoardArea::kColumns || gemTopEdge(p) > BoardArea::kRows))
                    on = false;
                up[static_cast<size_t>(x)][static_cast<size_t>(y)] = on;
            }
        floors.push_back(up);
    }
    for (size_t f = 0; f < floors.size(); ++f)
        for (int x = 0; x < w; ++x)
            for (int y = 0; y < h; ++y)
                if (floors[f][static_cast<size_t>(x)][static_cast<size_t>(y)])
                    out.gems.push_back({static_cast<int>(f), x, y});

    // Down to a multiple of three: take uncovered gems, highest floor first.
    while (out.gems.size() % 3 != 0) {
        // Rebuilt on each pass, since removing a gem can uncover others. At most two passes are
        // needed.
        std::set<std::tuple<int, int, int>> taken;
        for (auto& g : out.gems) taken.insert({g.floor, g.x, g.y});
        int best = -1;
        double bestKey = -1;
        for (size_t i = 0; i < out.gems.size(); ++i) {
            const GemPlace& g = out.gems[i];
            bool covered = false;
            // The reverse of supports: the gems that rest on (x, y) sit at x - 1 or x and y - 1 or
            // y, one floor up.
            for (int dx = -1; dx <= 0; ++dx)
                for (int dy = -1; dy <= 0; ++dy)
                    covered |= taken.count({g.floor + 1, g.x + dx, g.y + dy}) > 0;
            if (covered) continue;
            // Ten per floor outweighs the random part, which only chooses among uncovered gems of
            // the same floor.
            const double key = g.floor * 10.0 + rng.uniform();
            if (key > bestKey) {
                bestKey = key;
                best = static_cast<int>(i);
            }
        }
        if (best < 0) break;
        // Erasing in place keeps the gems ordered by floor.
        out.gems.erase(out.gems.begin() + best);
    }
    if (out.gems.size() < 3 || out.gems.size() % 3 != 0 || out.gems.size() > DealBoard::kMaxGems) {
        out.gems.clear();
        return out;
    }
    double right = 0, top = 0;
    for (auto& g : out.gems) {
        right = std::max(right, gemRightEdge(g));
        top = std::max(top, gemTopEdge(g));
        out.floors = std::max(out.floors, g.floor + 1);
    }
    // The small subtraction keeps an edge of 7 with a rounding error from counting as 8; a true
    // 5.5 still becomes 6.
    out.width = static_cast<int>(std::ceil(right - 1e-9));
    out.height = static_cast<int>(std::ceil(top - 1e-9));
    // Only the gems are cleared; the sizes keep their values, so callers must test gems.
    if (out.width > BoardArea::kColumns || out.height > BoardArea::kRows) out.gems.clear();
    return out;
}
