// Boosters: toolbox icons, the buy popup, and the pieces of the cannon, laser and
// sunflower effects.
#include <cmath>
#include <cstdio>
#include <string>

#include "Content.h"

namespace artgen {

namespace {

// Paints the booster art into two sheets, one for icons and popup parts and one for the popup's
// buttons and the effect pieces. The body routines draw an item around a given centre at a given
// size, and drawItemIcon picks one by item id, so the same shapes serve the small icons, the big
// icons and the effect pictures. Animations are rendered as numbered frames, with a time t running
// from 0 on the first frame to 1 on the last. Positions inside a picture are fixed pixel numbers,
// so changing a picture's size means moving its contents too.
const Rgb kPink = hex(0xff5fa2);
const Rgb kPurple = hex(0x8a5cff);

void cannonBody(cairo_t* cr, double cx, double cy, double s) {
    // A round candy cannon leaning right, with a wheel.
    cairo_save(cr);
    // From here the origin is the cannon's centre and 100 units equal s, so s = 63 draws at 0.63
    // of the numbers below.
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, s / 100, s / 100);
    cairo_save(cr);
    // Cairo's y axis points down, so a negative angle lifts the right end, here by about 29
    // degrees. The inner save and restore keep this tilt off the wheel and the ball, whose
    // positions are given in upright coordinates.
    cairo_rotate(cr, -0.5);
    candy(
        cr, [](cairo_t* c) { roundRect(c, -40, -18, 82, 36, 16); }, hex(0x4c5bd4), 3);
    candy(
        cr, [](cairo_t* c) { roundRect(c, 34, -22, 14, 44, 6); }, hex(0xffc61a), 3);
    cairo_restore(cr);
    candy(
        cr, [](cairo_t* c) { cairo_arc(c, -14, 18, 22, 0, 2 * M_PI); }, hex(0xff7a2e), 3);
    cairo_arc(cr, -14, 18, 7, 0, 2 * M_PI);
    setRgb(cr, hex(0x7a3b12));
    cairo_fill(cr);
    // Measured along the tilted barrel, the ball's centre lies about 49 from the origin, level
    // with the ring's front edge at 48. Changing the tilt means moving the ball by hand.
    candy(
        cr, [](cairo_t* c) { cairo_arc(c, 36, -36, 9, 0, 2 * M_PI); }, hex(0x333344), 2);
    cairo_restore(cr);
}

void laserBody(cairo_t* cr, double cx, double cy, double s) {
    // A ray gun pointing left.
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, s / 100, s / 100);
    // The grip goes first because its top 6 units lie under the barrel, which covers the joint.
    candy(
        cr, [](cairo_t* c) { roundRect(c, 8, 2, 22, 44, 8); }, hex(0x6b46c9), 3);
    candy(
        cr, [](cairo_t* c) { roundRect(c, -30, -24, 76, 32, 15); }, hex(0x33c6ff), 3);
    candy(
        cr, [](cairo_t* c) { roundRect(c, -46, -17, 20, 18, 5); }, hex(0xff5fa2), 3);
    for (int i = 0; i < 3; ++i) {
        // The dots sit at y = -8, the middle line of both the barrel (-24 to 8) and the muzzle
        // (-17 to 1).
        cairo_arc(cr, -6 + i * 14, -8, 4, 0, 2 * M_PI);
        cairo_set_source_rgba(cr, 1, 1, 1, 0.8);
        cairo_fill(cr);
    }
    cairo_restore(cr);
}

// Here r is a radius, not a full size as in the cannon and laser routines. Petal tips reach 0.68 r
// + 0.34 r = 1.02 r, slightly past it, so a picture needs a little more room than r on each side.
void sunflowerBody(cairo_t* cr, double cx, double cy, double r) {
    for (int i = 0; i < 14; ++i) {
        double a = i * 2 * M_PI / 14;
        cairo_save(cr);
        cairo_translate(cr, cx, cy);
        cairo_rotate(cr, a);
        candy(
            cr,
            [r](cairo_t* c) {
                // The unit circle is stretched into an ellipse while the path is built, and the
                // scale is undone before returning. The path keeps its shape, but an outline drawn
                // afterwards has an even width instead of being stretched with it.
                cairo_save(c);
                cairo_translate(c, 0, -r * 0.68);
                cairo_scale(c, r * 0.2, r * 0.34);
                cairo_arc(c, 0, 0, 1, 0, 2 * M_PI);
                cairo_restore(c);
            },
            hex(0xffc928), std::max(1.0, r * 0.03), false);
        cairo_restore(cr);
    }
    // Drawn after the petals to hide their inner ends, which start at 0.34 r, inside the disc's
    // 0.42 r.
    candy(
        cr, [=](cairo_t* c) { cairo_arc(c, cx, cy, r * 0.42, 0, 2 * M_PI); }, hex(0x9a5a2a),
        std::max(1.0, r * 0.03));
    // A smile, so the flower reads as a friendly helper.
    cairo_arc(cr, cx - r * 0.14, cy - r * 0.08, r * 0.05, 0, 2 * M_PI);
    // Both eyes share one path. The line cairo adds between the two circles is retraced when the
    // fill closes the path, so it encloses no area and two separate dots appear.
    cairo_arc(cr, cx + r * 0.14, cy - r * 0.08, r * 0.05, 0, 2 * M_PI);
    setRgb(cr, hex(0x3a1a08));
    cairo_fill(cr);
    // Angles grow clockwise on screen, so going from 0.3 to just under pi passes through the
    // bottom of the circle and curves the mouth upwards at its ends.
    cairo_arc(cr, cx, cy + r * 0.02, r * 0.2, 0.3, M_PI - 0.3);
    cairo_set_line_width(cr, std::max(1.0, r * 0.045));
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_stroke(cr);
}

void lifeBody(cairo_t* cr, double cx, double cy, double s) {
    auto p = [=](cairo_t* c) { heartPath(c, cx, cy, s * 0.4); };
    shadow(cr, p, s * 0.03);
    candy(cr, p, hex(0xff3d6e), std::max(1.5, s * 0.03));
}

// The shadow offset and outline width are fixed, so they look heavier on the radius 17 badges than
// on the radius 31 close button.
void roundBadge(cairo_t* cr, double cx, double cy, double r, Rgb col) {
    auto p = [=](cairo_t* c) { cairo_arc(c, cx, cy, r, 0, 2 * M_PI); };
    shadow(cr, p, 2);
    candy(cr, p, col, 2.5);
}

Surface countBadge(int n) {
    return draw(96, 60, [n](cairo_t* cr) {
        auto p = [](cairo_t* c) { roundRect(c, 3, 3, 90, 54, 27); };
        shadow(cr, p, 3);
        candy(cr, p, hex(0xff4f8b), 3);
        // The two escaped bytes are the UTF-8 form of the multiplication sign. The number is
        // joined on at run time, so 6 gives the sign followed by 6, centred in the 96 x 60
        // picture.
        text(cr, "\xC3\x97" + std::to_string(n), 48, 30,
             {"DejaVu Sans", 36, true, {1, 1, 1}, hex(0x8a1a45), 3});
    });
}

}  // namespace

// Fits the bodies to a common size s around the centre. The sunflower takes a radius, so it gets
// 0.46 s and its petals reach about 0.47 s from the centre. The heart is the default, which is how
// id 11 reaches it; an unknown id also draws a heart instead of failing.
void drawItemIcon(cairo_t* cr, int eid, double cx, double cy, double s) {
    switch (eid) {
        case 1:
            cannonBody(cr, cx, cy, s * 0.9);
            break;
        case 2:
            laserBody(cr, cx + s * 0.04, cy, s);
            break;
        case 3:
            sunflowerBody(cr, cx, cy, s * 0.46);
            break;
        default:
            lifeBody(cr, cx, cy, s);
            break;
    }
}

void makeItems(Content& c) {
    // Both references are used until the end of the function, so Content must not move an existing
    // sheet when another one is asked for.
    Atlas& items = c.atlas("game/items.plist");
    Atlas& plus = c.atlas("game/items-plus.plist");
    const int eids[] = {1, 2, 3, 11};
    for (int eid : eids) {
        char name[40];
        std::snprintf(name, sizeof name, "item-icon-%d.png", eid);
        items.add(name, draw(92, 92, [eid](cairo_t* cr) {
                      auto p = [](cairo_t* c) { roundRect(c, 3, 3, 86, 86, 24); };
                      shadow(cr, p, 3);
                      candy(cr, p, hex(0xfff0f7), 3);
                      drawItemIcon(cr, eid, 46, 46, 70);
                  }));
        std::snprintf(name, sizeof name, "item-bigicon-%d.png", eid);
        // The big icon has no tile behind it, so it can fill 140 of its 150 pixels, against 70 of
        // 92 for the small one.
        items.add(name, draw(150, 150, [eid](cairo_t* cr) { drawItemIcon(cr, eid, 75, 75, 140); }));
    }
    items.add("item-+.png", draw(40, 40, [](cairo_t* cr) {
                  roundBadge(cr, 20, 20, 17, hex(0x3cc95a));
                  crossPath(cr, 20, 20, 10);
                  setRgb(cr, {1, 1, 1});
                  cairo_fill(cr);
              }));
    items.add("item-lblback.png",
              draw(40, 40, [](cairo_t* cr) { roundBadge(cr, 20, 20, 17, kPink); }));
    items.add("item-popup-itembox.png", draw(220, 220, [](cairo_t* cr) {
                  auto p = [](cairo_t* c) { roundRect(c, 6, 6, 208, 208, 40); };
                  shadow(cr, p, 5);
                  candy(cr, p, hex(0x6fd3ff), 4);
                  roundRect(cr, 20, 20, 180, 180, 30);
                  cairo_set_source_rgba(cr, 1, 1, 1, 0.35);
                  cairo_fill(cr);
              }));
    items.add("item-popup-light.png", draw(300, 300, [](cairo_t* cr) {
                  for (int i = 0; i < 12; ++i) {
                      double a = i * M_PI / 6;
                      // Starting each ray at the centre makes the arc's connecting line its first
                      // side. Rays are 30 degrees apart and about 13 wide, which leaves gaps of
                      // about 17.
                      cairo_move_to(cr, 150, 150);
                      cairo_arc(cr, 150, 150, 150, a, a + M_PI / 14);
                      cairo_close_path(cr);
                  }
                  // The gradient reaches zero alpha at radius 150, where the rays and the picture
                  // end, so no hard rim shows.
                  setGradient(cr, cairo_pattern_create_radial(150, 150, 20, 150, 150, 150),
                              {{0, {1, 1, 0.8}, 0.9}, {1, {1, 1, 0.8}, 0}});
                  cairo_fill(cr);
              }));
    // Pack counts: six per bought pack, one or two from the wheel.
    for (int n : {1, 2, 6}) {
        char name[40];
        std::snprintf(name, sizeof name, "item-popup-num%d.png", n);
        items.add(name, countBadge(n));
    }
    items.add("item-popup-bg.png", draw(500, 440, [](cairo_t* cr) {
                  auto p = [](cairo_t* c) { roundRect(c, 8, 8, 484, 424, 50); };
                  shadow(cr, p, 6);
                  candy(cr, p, hex(0xffd6ea), 5);
                  // The light card behind the name (centred 44 from the top) and the
                  // description (a box 80 high centred 117 from the top).
                  roundRect(cr, 146, 14, 328, 158, 28);
                  cairo_set_source_rgba(cr, 1, 1, 1, 0.6);
                  cairo_fill(cr);
                  // Sprinkles over the lower part, kept clear of the item box on the left
                  // and the buy button at the bottom middle.
                  Rand rnd(71);
                  for (int i = 0; i < 26; ++i) {
                      // x and y are drawn in separate initialisers because their order is then
                      // fixed. Passed straight to cairo_arc as arguments, the compiler could
                      // evaluate them in either order and the pattern could differ between builds.
                      const double x = rnd.uniform(140, 470), y = rnd.uniform(195, 350);
                      cairo_arc(cr, x, y, rnd.uniform(3, 7), 0, 2 * M_PI);
                      // Dots 0, 3, 6 and so on are white and the rest pink, which makes 9 white
                      // and 17 pink out of 26.
                      const Rgb dot = i % 3 ? hex(0xff8fbf) : hex(0xffffff);
                      setRgb(cr, dot, 0.55);
                      cairo_fill(cr);
                  }
              }));
    items.add("item-popup-close.png", draw(72, 72, [](cairo_t* cr) {
                  roundBadge(cr, 36, 36, 31, hex(0xff4d5e));
                  xMarkPath(cr, 36, 36, 17);
                  setRgb(cr, {1, 1, 1});
                  cairo_fill(cr);
              }));

    // Buy popup buttons (the popup registers only the two item sheets).
    plus.add("popup-btn-back.png", buttonBack(hex(0x3cc95a)));
    plus.add("popup-btn-buy.png", buttonFront("buy"));

    // Cannon: a mount and three barrels that point down at the board.
    plus.add("artilery-bottom.png", draw(180, 120, [](cairo_t* cr) {
                 auto p = [](cairo_t* c) { roundRect(c, 6, 10, 168, 70, 30); };
                 shadow(cr, p, 4);
                 candy(cr, p, hex(0x4c5bd4), 4);
                 candy(
                     cr,
                     [](cairo_t* c) {
                         // From pi to 2 pi is the upper half of the circle, since y points down;
                         // closing the path gives the dome its flat base.
                         cairo_arc(c, 90, 30, 36, M_PI, 2 * M_PI);
                         cairo_close_path(c);
                     },
                     hex(0x6f7df0), 3);
                 // The five rivets lie at x = 30 to 150, evenly about the middle of the 180-wide
                 // mount.
                 for (int i = 0; i < 5; ++i) {
                     cairo_arc(cr, 30 + i * 30, 66, 5, 0, 2 * M_PI);
                     setRgb(cr, hex(0xffc61a));
                     cairo_fill(cr);
                 }
             }));
    // The three names receive identical pictures, so a change here alters the left, centre and
    // right barrels together.
    for (const char* name : {"artilery-left.png", "artilery-center.png", "artilery-right.png"}) {
        plus.add(name, draw(44, 96, [](cairo_t* cr) {
                     candy(
                         cr, [](cairo_t* c) { roundRect(c, 8, 4, 28, 80, 10); }, hex(0x39418f), 3);
                     candy(
                         cr, [](cairo_t* c) { roundRect(c, 3, 72, 38, 20, 8); }, hex(0xffc61a), 3);
                 }));
    }
    plus.add("artilery-bullet.png", draw(44, 44, [](cairo_t* cr) {
                 setGradient(
                     cr, cairo_pattern_create_radial(22, 22, 2, 22, 22, 22),
                     {{0, {1, 1, 1}, 1}, {0.45, {1, 0.85, 0.3}, 0.95}, {1, {1, 0.4, 0.1}, 0}});
                 // Paint covers the whole square, but the glow stays round: its alpha is zero at
                 // radius 22, half the width, and cairo by default carries that last stop on into
                 // the corners.
                 cairo_paint(cr);
             }));
    for (int f = 1; f <= 10; ++f) {
        char name[40];
        std::snprintf(name, sizeof name, "tools-artilery-fire-%d.png", f);
        double t = (f - 1) / 9.0;
        plus.add(name, draw(100, 120, [t](cairo_t* cr) {
                     // The flames reach full length at t = 0.625, so frame 7 is the first at full
                     // size, while the fade runs over the whole time. On frame 10 t is 1 and fade
                     // is 0, which leaves an empty picture to end on.
                     double grow = std::sin(std::min(1.0, t * 1.6) * M_PI / 2), fade = 1 - t;
                     for (int k = 0; k < 7; ++k) {
                         double a = M_PI / 2 + (k - 3) * 0.28;
                         // Odd tongues are cut to 0.7 of the length for a ragged edge. At full
                         // growth the even ones are 30 + 60 = 90 long and the odd ones, the middle
                         // one included, 63.
                         double len = (30 + 60 * grow) * (k % 2 ? 0.7 : 1);
                         cairo_move_to(cr, 50 - 10 * std::sin(a), 20);
                         cairo_line_to(cr, 50 + len * std::cos(a), 20 + len * std::sin(a));
                         cairo_line_to(cr, 50 + 10 * std::sin(a), 20);
                         cairo_close_path(cr);
                     }
                     cairo_set_source_rgba(cr, 1, 0.6 + 0.3 * t, 0.15, fade);
                     // The seven tongues are filled as one path, so where they overlap the alpha
                     // is the same as elsewhere. Separate fills would build up darker patches near
                     // the root.
                     cairo_fill(cr);
                     cairo_arc(cr, 50, 24, 18 * (1 - 0.5 * t), 0, 2 * M_PI);
                     cairo_set_source_rgba(cr, 1, 1, 0.85, fade);
                     cairo_fill(cr);
                 }));
    }
    plus.add("tools-gem-border.png", draw(104, 104, [](cairo_t* cr) {
                 roundRect(cr, 6, 6, 92, 92, 26);
                 setRgb(cr, hex(0xffe14d));
                 cairo_set_line_width(cr, 7);
                 // The path is kept so that the thinner white line runs along the middle of the
                 // yellow one, leaving 2.25 of yellow on each side.
                 cairo_stroke_preserve(cr);
                 setRgb(cr, {1, 1, 1}, 0.8);
                 cairo_set_line_width(cr, 2.5);
                 cairo_stroke(cr);
             }));
    for (int f = 1; f <= 8; ++f) {
        char name[48];
        std::snprintf(name, sizeof name, "tools-gemborder-appear-%d.png", f);
        double t = (f - 1) / 7.0;
        plus.add(name, draw(150, 150, [t](cairo_t* cr) {
                     // The ring grows from radius 40 to 72 over the frames, while fade stops at
                     // 0.1, so unlike the muzzle fire the last frame is still faintly visible.
                     double r = 40 + 32 * t, fade = 1 - t * 0.9;
                     starPath(cr, 75, 75, r, r * 0.78, 12, t);
                     cairo_set_source_rgba(cr, 1, 0.9, 0.3, fade);
                     cairo_set_line_width(cr, 6 * fade + 1);
                     cairo_stroke(cr);
                     for (int i = 0; i < 4; ++i) {
                         // The four sparkles start on the diagonals and turn by t radians as the
                         // ring grows. At the end they sit at radius 72 with a size of 3, just
                         // reaching the edge of the 150-pixel picture.
                         double a = i * M_PI / 2 + M_PI / 4 + t;
                         starPath(cr, 75 + r * std::cos(a), 75 + r * std::sin(a), 10 * fade + 2, 3,
                                  4);
                         cairo_set_source_rgba(cr, 1, 1, 1, fade);
                         cairo_fill(cr);
                     }
                 }));
    }
    plus.add("tools-flashstar.png", draw(64, 64, [](cairo_t* cr) {
                 starPath(cr, 32, 32, 30, 6, 4);
                 cairo_set_source_rgba(cr, 1, 1, 0.85, 1);
                 cairo_fill(cr);
                 cairo_arc(cr, 32, 32, 8, 0, 2 * M_PI);
                 cairo_set_source_rgba(cr, 1, 1, 1, 1);
                 cairo_fill(cr);
             }));
    // Laser: the gun enters at the top right; its muzzle is 100 left of and 40 above the
    // picture's centre, where the light point glows.
    plus.add("lasergun.png", draw(240, 150, [](cairo_t* cr) { laserBody(cr, 125, 70, 200); }));
    plus.add("lasergun-icon.png", draw(110, 100, [](cairo_t* cr) {
                 cairo_translate(cr, 55, 55);
                 // A positive angle turns clockwise on screen, which raises the muzzle on the
                 // left, so the icon's gun points up and to the left.
                 cairo_rotate(cr, 0.45);
                 laserBody(cr, 8, 0, 100);
             }));
    plus.add("gunsight-light-point.png", draw(64, 64, [](cairo_t* cr) {
                 setGradient(cr, cairo_pattern_create_radial(32, 32, 2, 32, 32, 32),
                             {{0, {1, 1, 1}, 1}, {0.4, {0.5, 0.9, 1}, 0.9}, {1, {0.2, 0.6, 1}, 0}});
                 cairo_paint(cr);
             }));
    // The beam is stretched to its length in points, so it is one pixel long.
    plus.add("gunsight-light-line.png", draw(1, 40, [](cairo_t* cr) {
                 // The colours run across the beam and mirror each other about the middle at y =
                 // 20, with zero alpha at both edges. Every column would look the same, so
                 // stretching the picture sideways does not change the beam.
                 setGradient(cr, cairo_pattern_create_linear(0, 0, 0, 40),
                             {{0, {0.3, 0.7, 1}, 0},
                              {0.35, {0.5, 0.9, 1}, 0.8},
                              {0.5, {1, 1, 1}, 1},
                              {0.65, {0.5, 0.9, 1}, 0.8},
                              {1, {0.3, 0.7, 1}, 0}});
                 cairo_paint(cr);
             }));
    plus.add("gunsight-center.png", draw(120, 120, [](cairo_t* cr) {
                 cairo_arc(cr, 60, 60, 30, 0, 2 * M_PI);
                 setRgb(cr, hex(0xff3b5c));
                 cairo_set_line_width(cr, 5);
                 cairo_stroke(cr);
                 for (int i = 0; i < 4; ++i) {
                     double a = i * M_PI / 2;
                     // The marks run from radius 18 to 42, crossing the ring at 30 by 12 on either
                     // side. They and the centre dot reuse the red set for the ring.
                     cairo_move_to(cr, 60 + 18 * std::cos(a), 60 + 18 * std::sin(a));
                     cairo_line_to(cr, 60 + 42 * std::cos(a), 60 + 42 * std::sin(a));
                 }
                 cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
                 cairo_stroke(cr);
                 cairo_arc(cr, 60, 60, 5, 0, 2 * M_PI);
                 cairo_fill(cr);
             }));
    plus.add("gunsight-corner.png", draw(32, 32, [](cairo_t* cr) {
                 // One continuous path, so the bend gets the round join; two separate lines would
                 // only have round ends meeting there. With half the width of 6 added, the strokes
                 // and caps span 2 to 31 of the 32 pixels.
                 cairo_move_to(cr, 5, 28);
                 cairo_line_to(cr, 5, 5);
                 cairo_line_to(cr, 28, 5);
                 setRgb(cr, hex(0xff3b5c));
                 cairo_set_line_width(cr, 6);
                 cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
                 cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
                 cairo_stroke(cr);
             }));
    // With radius 110 the petal tips reach about 112 and half the outline adds under 2, which just
    // fits the 115 from the centre to the edge.
    plus.add("sunflower.png",
             draw(230, 230, [](cairo_t* cr) { sunflowerBody(cr, 115, 115, 110); }));
    (void)kPurple;
}

}  // namespace artgen
