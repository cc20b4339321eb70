// The play screen: tray with its gauge, score column, combo badges, the vanishing burst,
// number fonts and the background.
#include <cmath>
#include <cstdio>
#include <string>

#include "Content.h"

namespace artgen {

namespace {

const Rgb kTray = hex(0xffb3d1);
const Rgb kBrown = hex(0x7a3b12);

// A character map: one glyph per fixed cell, first character leftmost.
Surface charMap(const std::string& chars, int cw, int ch, Rgb fill, Rgb outline) {
    // Each byte of chars gets its own cell, so the set must consist of single-byte characters.
    // Eleven of them at 20 give a picture 220 wide.
    return draw(cw * static_cast<int>(chars.size()), ch, [&](cairo_t* cr) {
        for (size_t i = 0; i < chars.size(); ++i) {
            TextStyle st{"DejaVu Sans", ch * 0.95, true, fill, outline, ch * 0.07};
            // The limit leaves room for the outline on both sides plus one pixel, keeping a glyph
            // out of its neighbours' cells: a 20 x 30 cell allows 20 - 4.2 - 1 = 14.8.
            text(cr, std::string(1, chars[i]), cw * (i + 0.5), ch * 0.5, st,
                 cw - 2 * st.outlineWidth - 1);
        }
    });
}

Surface numberGradientMap(const std::string& chars, int cw, int ch, Rgb top, Rgb bottom,
                          Rgb outline) {
    // Supplies the outline and a flat fill; the pass below then covers just the fill, since its
    // mask is the glyph without an outline.
    Surface s = charMap(chars, cw, ch, top, outline);
    // Recolour the glyph fill with a vertical gradient, keeping the outline.
    return draw(width(s), ch, [&](cairo_t* cr) {
        cairo_set_source_surface(cr, s.get(), 0, 0);
        cairo_paint(cr);
        for (size_t i = 0; i < chars.size(); ++i) {
            cairo_save(cr);
            // Size, centre and width limit must match those in charMap, or the gradient would not
            // lie on the fill. The outline is 0 here, so its share of the limit is spelled out as
            // ch * 0.07.
            TextStyle st{"DejaVu Sans", ch * 0.95, true, bottom, outline, 0};
            // The group catches the glyph on a separate layer; cairo_mask uses its alpha alone, so
            // the colour given to text does not matter.
            cairo_push_group(cr);
            text(cr, std::string(1, chars[i]), cw * (i + 0.5), ch * 0.5, st,
                 cw - 2 * ch * 0.07 - 1);
            cairo_pattern_t* mask = cairo_pop_group(cr);
            setGradient(cr, cairo_pattern_create_linear(0, 0, 0, ch), {{0.15, top}, {0.9, bottom}});
            cairo_mask(cr, mask);
            // cairo_pop_group hands over a reference that must be released here; the gradient's
            // was already dropped in setGradient.
            cairo_pattern_destroy(mask);
            cairo_restore(cr);
        }
    });
}

// Adds the tray's parts to the game sheet. addScoreColumn and addBadgesAndBurst fill the same
// sheet, so frame names must be unique across all three.
void addTray(Content& c) {
    Atlas& a = c.atlas("game/game.plist");
    // Back of the tray: seven hollows at the places the gems settle into (70 apart, the
    // first 77 from the left edge of this picture, 86 above the scale's bottom).
    a.add("pool-bottom.png", draw(602, 128, [](cairo_t* cr) {
              auto body = [](cairo_t* c) { roundRect(c, 4, 10, 594, 114, 40); };
              shadow(cr, body, 4, 0.25);
              candy(cr, body, kTray, 4);
              for (int i = 0; i < 7; ++i) {
                  // Centres run from x = 77 to 77 + 70 * 6 = 497, at 42 from the top.
                  double x = 77 + 70 * i, y = 128 - 86;
                  cairo_arc(cr, x, y, 32, 0, 2 * M_PI);
                  setGradient(cr, cairo_pattern_create_radial(x, y - 8, 4, x, y, 32),
                              {{0, {1, 1, 1}, 0.55}, {1, {0.85, 0.45, 0.62}, 0.55}});
                  cairo_fill(cr);
              }
          }));
    // The shelf the gems stand on.
    a.add("pool-cover.png", draw(578, 44, [](cairo_t* cr) {
              auto body = [](cairo_t* c) { roundRect(c, 2, 4, 574, 36, 16); };
              shadow(cr, body, 3, 0.3);
              candy(cr, body, hex(0xff6fa6), 3);
              for (int i = 0; i < 16; ++i) {
                  cairo_arc(cr, 24 + i * 35, 24, 4, 0, 2 * M_PI);
                  cairo_set_source_rgba(cr, 1, 1, 1, 0.7);
                  cairo_fill(cr);
              }
          }));
    // Gauge under the shelf. The needle turns about a pivot 74 points below the panel's
    // bottom edge, so the scale is an arc around that point, from green (empty) to red.
    a.add("pool-panel.png", draw(200, 50, [](cairo_t* cr) {
              // The pivot lies at (100, 124), outside the 50 high picture, so what is drawn beyond
              // the edges is cut off.
              double px = 100, py = 50 + 74;
              auto body = [=](cairo_t* c) {
                  cairo_new_sub_path(c);
                  cairo_arc(c, px, py, 128, -M_PI / 2 - 0.72, -M_PI / 2 + 0.72);
                  // Runs back along the inner radius, so that closing the path gives a band and
                  // not a full sector.
                  cairo_arc_negative(c, px, py, 80, -M_PI / 2 + 0.72, -M_PI / 2 - 0.72);
                  cairo_close_path(c);
              };
              candy(cr, body, hex(0xfff1c9), 3);
              for (int i = 0; i <= 7; ++i) {
                  // Eight marks, 10 degrees apart, from -35 to 35 around upright; subpiece -90
                  // degrees makes 0 point up. Mark 0 is at the left and green, mark 7 at the right
                  // and red.
                  double a = (i * 10 - 35) * M_PI / 180 - M_PI / 2;
                  Rgb col = mix(hex(0x3cc95a), hex(0xff3b3b), i / 7.0);
                  cairo_move_to(cr, px + 90 * std::cos(a), py + 90 * std::sin(a));
                  cairo_line_to(cr, px + 116 * std::cos(a), py + 116 * std::sin(a));
                  setRgb(cr, col);
                  cairo_set_line_width(cr, 6);
                  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
                  cairo_stroke(cr);
              }
          }));
    a.add("pool-pointer.png", draw(16, 30, [](cairo_t* cr) {
              auto body = [](cairo_t* c) {
                  cairo_move_to(c, 8, 1);
                  cairo_line_to(c, 14.5, 27);
                  cairo_curve_to(c, 12, 29.5, 4, 29.5, 1.5, 27);
                  cairo_close_path(c);
              };
              candy(cr, body, hex(0xe8283c), 1.5);
          }));
}

void addScoreColumn(Content& c) {
    Atlas& a = c.atlas("game/game.plist");
    a.add("score-label-bg.png", draw(160, 72, [](cairo_t* cr) {
              auto p = [](cairo_t* c) { roundRect(c, 3, 3, 154, 64, 30); };
              shadow(cr, p, 3);
              candy(cr, p, hex(0x8a5cff), 3);
          }));
    a.add("score-panel-back.png", draw(48, 300, [](cairo_t* cr) {
              auto p = [](cairo_t* c) { roundRect(c, 3, 3, 42, 294, 20); };
              candy(cr, p, hex(0x5b3aa8), 3, false);
          }));
    a.add("score-panel-content.png", draw(32, 270, [](cairo_t* cr) {
              roundRect(cr, 0, 0, 32, 270, 14);
              // Spans the full height of 270, so a colour marks a height: green at the bottom,
              // yellow in the middle, pink at the top.
              setGradient(cr, cairo_pattern_create_linear(0, 0, 0, 270),
                          {{0, {1, 0.35, 0.55}}, {0.5, {1, 0.8, 0.2}}, {1, {0.3, 0.85, 0.4}}});
              cairo_fill(cr);
          }));
    a.add("score-panel-cover.png", draw(44, 300, [](cairo_t* cr) {
              // A light streak and a rim, both partly transparent with the rest left clear, so
              // what lies behind stays visible.
              roundRect(cr, 6, 8, 14, 280, 7);
              cairo_set_source_rgba(cr, 1, 1, 1, 0.45);
              cairo_fill(cr);
              roundRect(cr, 2, 2, 40, 296, 19);
              cairo_set_source_rgba(cr, 1, 1, 1, 0.6);
              cairo_set_line_width(cr, 2);
              cairo_stroke(cr);
          }));
    a.add("score-panel-pointer.png", draw(32, 10, [](cairo_t* cr) {
              roundRect(cr, 1, 1, 30, 8, 4);
              setRgb(cr, {1, 1, 1});
              cairo_fill_preserve(cr);
              setRgb(cr, hex(0x5b3aa8));
              cairo_set_line_width(cr, 1.5);
              cairo_stroke(cr);
          }));
    // Width and height of the stars for targets 1 to 3. Both states of a target share one size, so
    // swapping them does not change the outline's place.
    const int sizes[3][2] = {{42, 50}, {52, 56}, {64, 66}};
    for (int i = 1; i <= 3; ++i) {
        for (bool lit : {false, true}) {
            int w = sizes[i - 1][0], h = sizes[i - 1][1];
            char name[48];
            std::snprintf(name, sizeof name, "score-target%d-%s.png", i,
                          lit ? "highlight" : "normal");
            a.add(name,
                  draw(w, h, [=](cairo_t* cr) { drawStar(cr, w / 2.0, h * 0.52, w * 0.47, lit); }));
        }
    }
}

void addBadgesAndBurst(Content& c) {
    Atlas& a = c.atlas("game/game.plist");
    // Combo badge k shows the multiplier of combo 2k; the last one covers every longer run.
    for (int k = 1; k <= 9; ++k) {
        std::string label = "\xC3\x97" + std::to_string(2 * k) + (k == 9 ? "+" : "");
        char name[32];
        std::snprintf(name, sizeof name, "game-comb-%d.png", k);
        // Eight steps across nine badges: k = 1 is pure orange, k = 5 the even mix, k = 9 pure
        // pink.
        Rgb col = mix(hex(0xffb21f), hex(0xff3d7f), (k - 1) / 8.0);
        a.add(name, draw(128, 76, [&](cairo_t* cr) {
                  auto p = [](cairo_t* c) { starPath(c, 64, 38, 62, 46, 14); };
                  shadow(cr, p, 3);
                  candy(cr, p, col, 3);
                  text(cr, label, 64, 39,
                       {"DejaVu Sans", 38, true, {1, 1, 1}, darker(col, 0.5), 3.5}, 104);
              }));
    }
    // Seventeen frames of a burst: a ring that widens and fades, sparks flying out.
    for (int f = 1; f <= 17; ++f) {
        // Runs from 0 in frame 1 to 1 in frame 17, where fade is 0 and the picture is fully
        // transparent.
        double t = (f - 1) / 16.0;
        char name[32];
        std::snprintf(name, sizeof name, "game-disappear-%d.png", f);
        a.add(name, draw(140, 140, [t](cairo_t* cr) {
                  double fade = 1 - t;
                  // The square root makes the ring start fast and slow down: at t = 0.25 the
                  // radius is already 42 on its way from 18 to 66. Half the picture is 70, so it
                  // stays inside.
                  cairo_arc(cr, 70, 70, 18 + 48 * std::sqrt(t), 0, 2 * M_PI);
                  cairo_set_source_rgba(cr, 1, 0.95, 0.7, 0.9 * fade);
                  cairo_set_line_width(cr, 10 * fade + 1);
                  cairo_stroke(cr);
                  // Holds for frames 1 to 6. The gradient reaches alpha 0 at radius 50 and keeps
                  // it beyond, so painting the whole picture leaves no edge.
                  if (t < 0.35) {
                      setGradient(cr, cairo_pattern_create_radial(70, 70, 0, 70, 70, 50),
                                  {{0, {1, 1, 1}, 1 - t / 0.35}, {1, {1, 1, 0.8}, 0}});
                      cairo_paint(cr);
                  }
                  for (int i = 0; i < 8; ++i) {
                      // The sparks sit 45 degrees apart and move outwards evenly from 20 to 66
                      // while they shrink and turn.
                      double ang = i * M_PI / 4 + 0.3, r = 20 + 46 * t;
                      double sx = 70 + r * std::cos(ang), sy = 70 + r * std::sin(ang);
                      starPath(cr, sx, sy, 9 * fade + 1, 3.5 * fade + 0.5, 4, t * 2);
                      cairo_set_source_rgba(cr, 1, 0.9, 0.4, fade);
                      cairo_fill(cr);
                  }
              }));
    }
}

void addBackground(Content& c) {
    // The play screen turns this sprite by 90 degrees, so the portrait scene is drawn into
    // a landscape picture: portrait right edge along the picture's top.
    const int pw = 656, ph = 1392;
    Surface s = draw(ph, pw, [&](cairo_t* cr) {
        cairo_matrix_t m;
        // Maps portrait (x, y) to picture (y, 656 - x), so the top right corner (656, 0) lands at
        // (0, 0). The drawing below can therefore use portrait coordinates.
        cairo_matrix_init(&m, 0, -1, 1, 0, 0, pw);
        cairo_set_matrix(cr, &m);
        setGradient(cr, cairo_pattern_create_linear(0, 0, 0, ph),
                    {{0, {0.99, 0.78, 0.88}}, {0.55, {0.86, 0.80, 1.0}}, {1, {0.72, 0.90, 0.98}}});
        cairo_paint(cr);
        // Diagonal candy stripes, faint.
        cairo_save(cr);
        cairo_set_source_rgba(cr, 1, 1, 1, 0.12);
        // Stripes move one pixel right per pixel down, so they must start ph to the left to cover
        // the lower left corner. They are 30 wide every 70 and do not overlap.
        for (int x = -ph; x < pw + ph; x += 70) {
            linePath(cr, {{x, 0}, {x + 30, 0}, {x + 30 + ph, ph}, {x + ph, ph}});
            cairo_close_path(cr);
        }
        cairo_fill(cr);
        cairo_restore(cr);
        // The fixed seed repeats the same dots on each run; the order of the calls below is part
        // of that pattern.
        Rand rnd(7);
        for (int i = 0; i < 60; ++i) {
            double x = rnd.uniform(0, pw), y = rnd.uniform(0, ph), r = rnd.uniform(4, 16);
            cairo_arc(cr, x, y, r, 0, 2 * M_PI);
            cairo_set_source_rgba(cr, 1, 1, 1, rnd.uniform(0.12, 0.3));
            cairo_fill(cr);
        }
        // Rolling candy hills at the bottom.
        drawHills(
            cr, pw, ph,
            {ph - 230.0, 70, 28, 90, 25, 1.7, 8, {hex(0xb7f0c8), hex(0x8fe3a8), hex(0x6fd08f)}});
        // Soft clouds near the top, behind the tray.
        for (int i = 0; i < 4; ++i) {
            // Odd clouds lie 60 lower, and each has its own seed. One fill per cloud keeps the
            // overlapping puffs from adding up their opacity.
            cloudPath(cr, -40 + i * 190, 40 + (i % 2) * 60, 220, 90, 30 + i);
            cairo_set_source_rgba(cr, 1, 1, 1, 0.55);
            cairo_fill(cr);
        }
    });
    writePvr(c.prepare("game/background/bg-1.pvr"), s);
    // A portrait preview for the docs.
    Surface preview = draw(pw / 2, ph / 2, [&](cairo_t* cr) {
        cairo_scale(cr, 0.5, 0.5);
        cairo_matrix_t m;
        cairo_matrix_init(&m, 0, 1, -1, 0, pw, 0);
        // Undoes the turn: picture (X, Y) goes to (656 - Y, X). cairo_transform combines this with
        // the scale, while cairo_set_matrix would discard it; points are turned first and halved
        // after.
        cairo_transform(cr, &m);
        cairo_set_source_surface(cr, s.get(), 0, 0);
        cairo_paint(cr);
    });
    // writePng does not create folders, and docs may not exist yet at this point.
    fs::create_directories(c.docs);
    writePng(c.docs / "game_background_bg-1.png", preview);
}

}  // namespace

// Sheet frames just queue up here until Content::writeAtlases, while the background and the number
// maps are written at once. A second call with the same Content would throw on the repeated frame
// names.
void makeGameScreen(Content& c) {
    addTray(c);
    addScoreColumn(c);
    addBadgesAndBurst(c);
    addBackground(c);
    // A digit's value is also its cell index, with the plus in cell 10, so the order of the
    // characters matters.
    c.png("game/score-pop-font.png",
          numberGradientMap("0123456789+", 20, 30, hex(0xfff6a0), hex(0xffa31a), kBrown));
    c.png("game/score-font.png",
          numberGradientMap("0123456789", 28, 63, hex(0xffffff), hex(0xffd36b), hex(0x5b2a86)));
    c.png("popup/popup-num-gold.png",
          numberGradientMap("0123456789", 26, 35, hex(0xfff2a8), hex(0xf5a000), kBrown));
    c.png("popup/popup-num-white.png", charMap("0123456789", 18, 31, {1, 1, 1}, hex(0x8a3d12)));
}

}  // namespace artgen
