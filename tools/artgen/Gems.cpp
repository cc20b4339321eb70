// The twelve gems: each colour also has its own symbol, so the board stays readable
// without telling hues apart.
#include <cmath>
#include <cstdio>

#include "Content.h"

namespace artgen {

namespace {

// Draws the gem tiles and the star, and writes them out as the board strip, the named gem frames
// and the program icons. A gem takes its base colour and its symbol from the same number, counted
// from 1, so reordering one without the other changes which symbol goes with which hue. Gems are
// laid out in an 86-unit cell and scaled to the size asked for, which lets the strip, the frames
// and the icons share one routine.
const unsigned kGemHex[12] = {0xff4d5e, 0xff9a2e, 0xffd23b, 0x46cf5c, 0x22cbbf, 0x3d86ff,
                              0x9c5cff, 0xff72d2, 0xa86a3a, 0xdfe6f0, 0xa6dc1f, 0x5b4bd6};

// Adds the outline and leaves filling and stroking to the caller. c is the centre on both axes and
// s sets the scale; colour 12 has no case of its own and takes the cross in default.
void symbolPath(cairo_t* cr, int colour, double c, double s) {
    switch (colour) {
        case 1:
            heartPath(cr, c, c + 0.05 * s, 0.95 * s);
            break;
        case 2:
            cairo_new_sub_path(cr);
            cairo_arc(cr, c, c, 0.78 * s, 0, 2 * M_PI);
            cairo_new_sub_path(cr);
            // The inner circle runs against the outer one, so the ring keeps its hole under either
            // fill rule.
            cairo_arc_negative(cr, c, c, 0.36 * s, 2 * M_PI, 0);
            break;
        case 3:
            starPath(cr, c, c + 0.06 * s, 0.95 * s, 0.42 * s, 5);
            break;
        case 4:
            polygonPath(cr, c, c + 0.15 * s, 0.92 * s, 3);
            break;
        case 5:
            dropPath(cr, c, c - 0.02 * s, 0.92 * s);
            break;
        case 6:
            polygonPath(cr, c, c, 0.9 * s, 4);
            break;
        case 7:
            polygonPath(cr, c, c, 0.85 * s, 6, M_PI / 6);
            break;
        case 8:
            flowerPath(cr, c, c, 0.9 * s, 5);
            break;
        case 9:
            roundRect(cr, c - 0.68 * s, c - 0.68 * s, 1.36 * s, 1.36 * s, 0.18 * s);
            break;
        case 10:
            crescentPath(cr, c - 0.1 * s, c, 0.85 * s);
            break;
        case 11:
            boltPath(cr, c, c, 0.95 * s);
            break;
        default:
            crossPath(cr, c, c, 0.8 * s);
            break;
    }
}

}  // namespace

Rgb gemColour(int colour) {
    // The added 12 keeps the index from going negative at colour 0: 0 gives the last entry, and 13
    // wraps to the first.
    return hex(kGemHex[(colour - 1 + 12) % 12]);
}

void drawGem(cairo_t* cr, int colour, double x, double y, double size) {
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_scale(cr, size / 86.0, size / 86.0);
    Rgb base = gemColour(colour);
    auto body = [](cairo_t* c) { roundRect(c, 5, 5, 76, 76, 22); };
    shadow(cr, body, 2.5, 0.3);
    candy(cr, body, base, 3.0);
    // Inner bevel ring.
    roundRect(cr, 10, 10, 66, 66, 18);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.28);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    auto sym = [colour](cairo_t* c) { symbolPath(c, colour, 43, 25); };
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    cairo_save(cr);
    cairo_translate(cr, 0, 2);
    // Filling uses up the path, so the symbol is built once here, moved down 2 as a dark underlay,
    // and again below for the face.
    sym(cr);
    setRgb(cr, darker(base, 0.5), 0.45);
    cairo_fill(cr);
    cairo_restore(cr);
    sym(cr);
    // Colour 10 is already pale, so its gradient ends in a fixed grey-blue to stand out from the
    // body.
    Rgb lo = colour == 10 ? hex(0x9aa8c0) : lighter(base, 0.55);
    setGradient(cr, cairo_pattern_create_linear(0, 18, 0, 68), {{0, {1, 1, 1}}, {1, lo}});
    cairo_fill_preserve(cr);
    setRgb(cr, darker(base, colour == 10 ? 0.55 : 0.45));
    cairo_set_line_width(cr, 2.2);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke(cr);
    cairo_restore(cr);
}

void drawStar(cairo_t* cr, double cx, double cy, double r, bool lit) {
    auto p = [=](cairo_t* c) { starPath(c, cx, cy + r * 0.06, r, r * 0.5, 5); };
    shadow(cr, p, r * 0.06, 0.3);
    // The outline never gets thinner than 1.5: r = 14 would give 1.26 and is raised, while r = 42
    // gives 3.78.
    candy(cr, p, lit ? hex(0xffc61a) : hex(0x9a8fb0), std::max(1.5, r * 0.09));
}

void makeGems(Content& c) {
    // One strip, colour c at x = (c - 1) * 86, and the same cells as named frames.
    Surface strip = draw(12 * 86, 86, [](cairo_t* cr) {
        for (int i = 1; i <= 12; ++i) drawGem(cr, i, (i - 1) * 86, 0, 86);
    });
    c.png("block.png", strip);
    for (int i = 1; i <= 12; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "block_%02d.png", i);
        c.atlas("game/game.plist").add(name, draw(86, 86, [i](cairo_t* cr) {
                                           drawGem(cr, i, 0, 0, 86);
                                       }));
    }
}

// The program's icon for the desktop's launcher: three gems of one colour, a triple
// about to clear, on a candy tile. Drawn afresh at each size so small icons stay sharp.
void makeIcons(Content& c) {
    for (int size : {64, 128, 256}) {
        c.png("icons/fondelia-" + std::to_string(size) + ".png",
              draw(size, size, [size](cairo_t* cr) {
                  const double s = size / 256.0;
                  cairo_scale(cr, s, s);
                  auto tile = [](cairo_t* t) { roundRect(t, 8, 8, 240, 240, 56); };
                  shadow(cr, tile, 4, 0.3);
                  candy(cr, tile, hex(0x7fc8f8), 6);
                  // Gems step by 70 though their cells are 76 wide; the bodies fill 76/86 of a
                  // cell, about 67, so a gap of nearly 3 remains.
                  drawGem(cr, 5, 20, 118, 76);
                  drawGem(cr, 5, 90, 118, 76);
                  drawGem(cr, 5, 160, 118, 76);
                  drawStar(cr, 128, 72, 42, true);
              }));
    }
}

}  // namespace artgen
