// The settings corner menu and the three help pages.
#include <cmath>
#include <cstdio>
#include <string>

#include "Content.h"

namespace artgen {

namespace {

// Walks 48 points round the circle in runs of three, so i / 3 gives 16 runs that alternate between
// 0.78 r and r, which makes eight teeth. The centre circle is a second sub-path traced the
// opposite way. Nothing is painted here: the caller picks the fill rule and colours.
void gear(cairo_t* cr, double cx, double cy, double r) {
    cairo_new_sub_path(cr);
    for (int i = 0; i < 48; ++i) {
        double a = i * 2 * M_PI / 48;
        double rr = (i / 3) % 2 ? r : r * 0.78;
        cairo_line_to(cr, cx + rr * std::cos(a), cy + rr * std::sin(a));
    }
    cairo_close_path(cr);
    // Without a new sub-path, cairo would join the rim to the inner circle with a straight line.
    cairo_new_sub_path(cr);
    cairo_arc_negative(cr, cx, cy, r * 0.35, 2 * M_PI, 0);
}

// Paints whatever path is current in white with a dark purple rim. The fill keeps the path so that
// the stroke can reuse it, and the stroke then clears it. A symbol must therefore be complete
// before this call, and later strokes start from an empty path.
void whiteSymbol(cairo_t* cr) {
    setRgb(cr, {1, 1, 1});
    cairo_fill_preserve(cr);
    setRgb(cr, hex(0x4a2060));
    cairo_set_line_width(cr, 3.5);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke(cr);
}

// Both note heads and the beamed stem are gathered into one path, so whiteSymbol fills them
// together and outlines each part.
void note(cairo_t* cr) {
    cairo_arc(cr, 34, 70, 13, 0, 2 * M_PI);
    cairo_new_sub_path(cr);
    cairo_arc(cr, 72, 62, 13, 0, 2 * M_PI);
    cairo_new_sub_path(cr);
    linePath(cr, {{42, 70}, {42, 26}, {84, 16}, {84, 62}, {78, 62}, {78, 28}, {48, 35}, {48, 70}});
    cairo_close_path(cr);
    whiteSymbol(cr);
}

void speaker(cairo_t* cr) {
    linePath(cr, {{16, 38}, {34, 38}, {56, 18}, {56, 82}, {34, 62}, {16, 62}});
    cairo_close_path(cr);
    whiteSymbol(cr);
    // Two sound waves with radii 16 and 30, centred on the right edge of the cone and opening
    // about 46 degrees up and down. Each is stroked on its own, so no line links them.
    for (int i = 0; i < 2; ++i) {
        cairo_arc(cr, 56, 50, 16 + i * 14, -0.8, 0.8);
        setRgb(cr, {1, 1, 1});
        cairo_set_line_width(cr, 6);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_stroke(cr);
    }
}

// The red bar of the "off" buttons. It has to be drawn after the symbol, or the white fill would
// cover it.
void strike(cairo_t* cr) {
    cairo_move_to(cr, 14, 86);
    cairo_line_to(cr, 86, 14);
    setRgb(cr, hex(0xff3b3b));
    cairo_set_line_width(cr, 10);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_stroke(cr);
}

// Like the other symbols, it is laid out around (50, 50) whatever pixel size is given to
// roundButton.
void questionMark(cairo_t* cr) {
    text(cr, "?", 50, 52, {"DejaVu Sans", 74, true, {1, 1, 1}, hex(0x4a2060), 3});
}

void exitDoor(cairo_t* cr) {
    roundRect(cr, 24, 14, 40, 72, 6);
    whiteSymbol(cr);
    // The arrow starts inside the door and leaves it on the right, past the door's edge at x = 64.
    // Shaft and head are separate sub-paths of one stroke, so they share colour and width.
    cairo_move_to(cr, 50, 50);
    cairo_line_to(cr, 86, 50);
    cairo_move_to(cr, 74, 36);
    cairo_line_to(cr, 88, 50);
    cairo_line_to(cr, 74, 64);
    setRgb(cr, hex(0xffe066));
    cairo_set_line_width(cr, 8);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke(cr);
}

void shareSymbol(cairo_t* cr) {
    // Only the first element has to name std::pair: the list's element type is deduced from it,
    // and the other two braces convert to that type.
    for (auto [x, y] : {std::pair{28.0, 50.0}, {72.0, 24.0}, {72.0, 76.0}}) {
        cairo_new_sub_path(cr);
        cairo_arc(cr, x, y, 12, 0, 2 * M_PI);
    }
    whiteSymbol(cr);
    // The links go on after the discs, so the white line runs over their purple rims and joins the
    // three into one shape.
    cairo_move_to(cr, 72, 24);
    cairo_line_to(cr, 28, 50);
    cairo_line_to(cr, 72, 76);
    setRgb(cr, {1, 1, 1});
    cairo_set_line_width(cr, 6);
    cairo_stroke(cr);
}

void gridSymbol(cairo_t* cr) {  // more games
    // i % 2 picks the column and i / 2 the row. Squares of 26 start at 20 and 54, which leaves a
    // gap of 8 and spans 20 to 80, centred on 50.
    for (int i = 0; i < 4; ++i) roundRect(cr, 20 + (i % 2) * 34, 20 + (i / 2) * 34, 26, 26, 7);
    whiteSymbol(cr);
}

// Repeats the fill and outline steps of whiteSymbol because the star needs a yellow fill.
void rateSymbol(cairo_t* cr) {
    starPath(cr, 50, 54, 40, 18, 5);
    setRgb(cr, hex(0xffe066));
    cairo_fill_preserve(cr);
    setRgb(cr, hex(0x4a2060));
    cairo_set_line_width(cr, 3.5);
    cairo_stroke(cr);
}

void shieldSymbol(cairo_t* cr) {  // privacy page
    cairo_move_to(cr, 50, 12);
    cairo_line_to(cr, 82, 24);
    // The two curves mirror each other about x = 50 (82 against 18, 70 against 30). Change their
    // control points in pairs to keep the shield symmetrical.
    cairo_curve_to(cr, 82, 60, 70, 78, 50, 90);
    cairo_curve_to(cr, 30, 78, 18, 60, 18, 24);
    cairo_close_path(cr);
    whiteSymbol(cr);
    cairo_move_to(cr, 36, 50);
    cairo_line_to(cr, 47, 62);
    cairo_line_to(cr, 66, 38);
    setRgb(cr, hex(0x3cc95a));
    cairo_set_line_width(cr, 8);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_stroke(cr);
}

// A finger tapping at (x, y).
void finger(cairo_t* cr, double x, double y) {
    cairo_save(cr);
    cairo_translate(cr, x, y);
    // The fingertip is at the origin, so turning by -0.45 radians keeps it on (x, y) and swings
    // the hand to the lower right.
    cairo_rotate(cr, -0.45);
    candy(
        cr, [](cairo_t* c) { roundRect(c, -13, 0, 26, 70, 13); }, hex(0xffd9b8), 2.5, false);
    candy(
        cr, [](cairo_t* c) { roundRect(c, -22, 42, 44, 54, 18); }, hex(0xffd9b8), 2.5, false);
    cairo_restore(cr);
    // These marks come after the restore, so they are not tilted with the finger: they fan out
    // around straight up, 0.8 radians apart, from 18 to 30 units off the tip.
    for (int i = 0; i < 3; ++i) {
        double a = -M_PI / 2 - 0.8 + i * 0.8;
        cairo_move_to(cr, x + 18 * std::cos(a), y + 18 * std::sin(a));
        cairo_line_to(cr, x + 30 * std::cos(a), y + 30 * std::sin(a));
    }
    setRgb(cr, hex(0xff5fa2));
    cairo_set_line_width(cr, 4);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_stroke(cr);
}

// Draws a dashed curve from the first point to the second, ending in a solid head. The curve's
// second control point lies at the middle x and 40 above the end, and the head's direction is
// worked out from that same point.
void arrow(cairo_t* cr, double x0, double y0, double x1, double y1) {
    cairo_move_to(cr, x0, y0);
    cairo_curve_to(cr, x0, (y0 + y1) / 2 - 30, (x0 + x1) / 2, y1 - 40, x1, y1);
    setRgb(cr, hex(0xff5fa2));
    cairo_set_line_width(cr, 6);
    const double dash[] = {12, 10};
    cairo_set_dash(cr, dash, 2, 0);
    cairo_stroke(cr);
    // Dashes stay set on the context, so they are switched off before anything else is stroked.
    cairo_set_dash(cr, nullptr, 0, 0);
    // This is the direction from the second control point to the end, which is the curve's tangent
    // there. For (240, 96) to (450, 86) it is atan2(40, 105), about 21 degrees downwards. If the
    // 40 in the curve changes, it must change here too.
    double a = std::atan2(y1 - (y1 - 40), x1 - (x0 + x1) / 2);
    cairo_move_to(cr, x1 + 4 * std::cos(a), y1 + 4 * std::sin(a));
    cairo_line_to(cr, x1 - 18 * std::cos(a - 0.5), y1 - 18 * std::sin(a - 0.5));
    cairo_line_to(cr, x1 - 18 * std::cos(a + 0.5), y1 - 18 * std::sin(a + 0.5));
    cairo_close_path(cr);
    cairo_fill(cr);
}

// A mini tray holding the given gem colours (0 = empty place), 7 places.
void miniTray(cairo_t* cr, double x, double y, const int (&gems)[7], double cell = 52) {
    // Ten units of padding surround the seven cells: with a cell of 40 the tray is 300 by 60. The
    // array reference in the signature makes the compiler refuse any other number of places.
    auto p = [=](cairo_t* c) { roundRect(c, x, y, cell * 7 + 20, cell + 20, 22); };
    shadow(cr, p, 3);
    candy(cr, p, hex(0xffb3d1), 3);
    for (int i = 0; i < 7; ++i) {
        double gx = x + 10 + i * cell, gy = y + 10;
        cairo_arc(cr, gx + cell / 2, gy + cell / 2, cell * 0.42, 0, 2 * M_PI);
        cairo_set_source_rgba(cr, 1, 1, 1, 0.45);
        cairo_fill(cr);
        // drawGem gets the top left corner of the cell, while the pale disc above is placed by its
        // centre.
        if (gems[i]) drawGem(cr, gems[i], gx, gy, cell);
    }
}

// Page backdrop with a plate for the caption, centred at caption y (from the bottom).
Surface page(double captionY, const std::function<void(cairo_t*)>& art) {
    const int W = 760, H = 520;
    return draw(W, H, [&](cairo_t* cr) {
        auto body = [](cairo_t* c) { roundRect(c, 8, 8, 744, 504, 50); };
        shadow(cr, body, 6, 0.3);
        candy(cr, body, hex(0xffd6ea), 5, false);
        roundRect(cr, 28, 28, 704, 464, 36);
        setRgb(cr, hex(0xfff7fb));
        cairo_fill(cr);
        // Turns the distance from the bottom into cairo's downward y. A captionY of 115 gives 405,
        // so the plate covers 355 to 455. Only the plate is drawn, not the caption's words.
        double cy = H - captionY;
        roundRect(cr, W / 2.0 - 270, cy - 50, 540, 100, 30);
        setRgb(cr, hex(0xffe7f2));
        cairo_fill(cr);
        // The art comes last and may cover the plate, so each page keeps its pictures clear of the
        // caption band.
        art(cr);
    });
}

}  // namespace

// Fills one atlas for the corner menu and one for the help pages; the privacy button is stored
// apart as a png of its own. Sound buttons come in pairs, with the "off" one on grey and struck
// through.
void makeSettingsAndHelp(Content& c) {
    Atlas& s = c.atlas("popup/setting.plist");
    // Quarter-circle panel from the lower left corner; the four buttons sit on its arc.
    s.add("setting-background.png", draw(270, 270, [](cairo_t* cr) {
              auto p = [](cairo_t* k) {
                  cairo_move_to(k, 0, 270);
                  // cairo_arc first draws a line from the corner to the top of the arc, and
                  // closing the path adds the other straight edge. A radius of 266 in a 270
                  // surface leaves room for the outline.
                  cairo_arc(k, 0, 270, 266, -M_PI / 2, 0);
                  cairo_close_path(k);
              };
              candy(cr, p, hex(0x8a5cff), 4, false);
              cairo_move_to(cr, 0, 270);
              cairo_arc(cr, 0, 270, 150, -M_PI / 2, 0);
              cairo_close_path(cr);
              cairo_set_source_rgba(cr, 1, 1, 1, 0.18);
              cairo_fill(cr);
          }));
    s.add("setting-button.png", roundButton(104, hex(0x9c5cff), [](cairo_t* cr) {
              gear(cr, 50, 50, 40);
              // With even-odd filling the centre circle counts as outside, so the button colour
              // shows through the gear.
              cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
              whiteSymbol(cr);
          }));
    const Rgb round = hex(0xff5fa2);
    s.add("setting-bgm-on.png", roundButton(78, round, note));
    s.add("setting-bgm-off.png", roundButton(78, hex(0xa99abf), [](cairo_t* cr) {
              note(cr);
              strike(cr);
          }));
    s.add("setting-effect-on.png", roundButton(78, round, speaker));
    s.add("setting-effect-off.png", roundButton(78, hex(0xa99abf), [](cairo_t* cr) {
              speaker(cr);
              strike(cr);
          }));
    s.add("setting-help.png", roundButton(78, hex(0x3d86ff), questionMark));
    s.add("setting-back.png", roundButton(78, hex(0xff9a2e), exitDoor));
    s.add("setting-share.png", roundButton(86, hex(0x3d86ff), shareSymbol));
    s.add("setting-more.png", roundButton(86, hex(0x22cbbf), gridSymbol));
    s.add("setting-rate.png", roundButton(86, hex(0xff9a2e), rateSymbol));
    c.png("launch/privacypolicy.png", roundButton(86, hex(0x46cf5c), shieldSymbol));

    Atlas& h = c.atlas("popup/help/help.plist");
    // Page 1: pick a candy that nothing lies on; it flies to the tray. Caption low.
    h.add("help-1.png", page(115, [](cairo_t* cr) {
              // Row f uses its first 4 - f entries, and 0 leaves a gap. Rows are drawn from the
              // bottom up, each 52 higher and half a step (37) to the right, so later gems overlap
              // earlier ones and their shading.
              const int heap[3][4] = {{2, 5, 8, 4}, {6, 1, 3, 0}, {7, 0, 0, 0}};
              for (int f = 0; f < 3; ++f)
                  for (int i = 0; i < 4 - f; ++i) {
                      if (!heap[f][i]) continue;
                      cairo_push_group(cr);
                      drawGem(cr, heap[f][i], 80 + i * 74 + f * 37, 200 - f * 52, 84);
                      cairo_pop_group_to_source(cr);
                      cairo_paint_with_alpha(cr, 1.0);
                      if (f < 2 && !(f == 1 && i == 2) && !(f == 0 && i == 3)) {
                          roundRect(cr, 84 + i * 74 + f * 37, 204 - f * 52, 76, 76, 22);
                          cairo_set_source_rgba(cr, 0.2, 0.2, 0.3,
                                                0.35);  // covered gems are dimmer
                          cairo_fill(cr);
                      }
                  }
              finger(cr, 206, 152);
              // The tray already shows colour 7, the gem under the finger, and the arrow ends at
              // its place.
              const int tray[7] = {7, 0, 0, 0, 0, 0, 0};
              miniTray(cr, 410, 80, tray, 40);
              arrow(cr, 240, 96, 450, 86);
          }));
    // Page 2: three of a kind vanish (top); seven different ones fill the tray (bottom).
    h.add("help-2.png", page(283, [](cairo_t* cr) {
              const int three[7] = {1, 1, 1, 4, 0, 0, 0};
              miniTray(cr, 60, 60, three, 54);
              // The burst is centred on the middle gem of the three: 10 of padding plus one and a
              // half cells of 54 is 81 more, and 37 is half the tray's height of 74.
              starPath(cr, 60 + 10 + 81, 60 + 37, 80, 30, 8);
              cairo_set_source_rgba(cr, 1, 0.9, 0.3, 0.55);
              cairo_fill(cr);
              text(cr, "+10", 620, 96, {"DejaVu Sans", 46, true, hex(0xffe066), hex(0x7a3b12), 4});
              // No colour occurs twice here, so nothing can vanish, and the red cross marks the
              // loss.
              const int full[7] = {1, 2, 3, 4, 5, 6, 7};
              miniTray(cr, 60, 330, full, 54);
              xMarkPath(cr, 640, 370, 40);
              setRgb(cr, hex(0xff3b3b));
              cairo_fill(cr);
          }));
    // Page 3: the three boosters and what they do.
    h.add("help-3.png", page(198, [](cairo_t* cr) {
              for (int i = 0; i < 3; ++i) {
                  // The plates are centred on 140, 380 and 620. The gems below use fixed positions
                  // that must be moved along with them.
                  double x = 140 + i * 240;
                  auto plate = [=](cairo_t* k) { roundRect(k, x - 90, 50, 180, 210, 30); };
                  candy(cr, plate,
                        i == 0   ? hex(0xbfe0ff)
                        : i == 1 ? hex(0xd8c8ff)
                                 : hex(0xfff0a8),
                        3, false);
                  drawItemIcon(cr, i + 1, x, 120, 120);
              }
              // Cannon: three of one colour; laser: a colour from the tray; sunflower: mixes.
              for (int k = 0; k < 3; ++k) drawGem(cr, 3, 68 + k * 48, 196, 46);
              drawGem(cr, 6, 330, 196, 46);
              arrow(cr, 380, 230, 420, 214);
              drawGem(cr, 6, 414, 196, 46);
              drawGem(cr, 8, 566, 196, 46);
              drawGem(cr, 2, 622, 196, 46);
              cairo_arc(cr, 620, 219, 44, -2.5, 1.0);
              setRgb(cr, hex(0xff9a2e));
              cairo_set_line_width(cr, 5);
              cairo_stroke(cr);
              for (int i = 0; i < 3; ++i) {
                  cairo_save(cr);
                  // Moving the origin to the tile's centre lets tile and icon be drawn around (0,
                  // 0); the scale then shrinks the 92 tile to about 74.
                  cairo_translate(cr, 250 + i * 100, 436);
                  cairo_scale(cr, 0.8, 0.8);
                  candy(
                      cr, [](cairo_t* k) { roundRect(k, -46, -46, 92, 92, 24); }, hex(0xfff0f7), 3);
                  drawItemIcon(cr, i + 1, 0, 0, 70);
                  cairo_restore(cr);
              }
              // The tip rests on the second tile, whose centre is (350, 436).
              finger(cr, 362, 446);
          }));
    for (bool lit : {false, true})
        h.add(lit ? "help-indication-h.png" : "help-indication-n.png",
              draw(24, 24, [lit](cairo_t* cr) {
                  auto p = [](cairo_t* k) { cairo_arc(k, 12, 12, 9, 0, 2 * M_PI); };
                  candy(cr, p, lit ? hex(0xff5fa2) : hex(0xd8c8e8), 2);
              }));
    // Has its own outline colour, so it fills and strokes the cross itself.
    h.add("popup-btn-close.png", roundButton(76, hex(0xff4d5e), [](cairo_t* cr) {
              xMarkPath(cr, 50, 50, 36);
              setRgb(cr, {1, 1, 1});
              cairo_fill_preserve(cr);
              setRgb(cr, hex(0x5a2340));
              cairo_set_line_width(cr, 3);
              cairo_stroke(cr);
          }));
}

}  // namespace artgen
