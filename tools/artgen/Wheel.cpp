// The lucky wheel: sixteen sectors showing their prizes, the border with its pointer, and
// the start and close buttons.
#include <cmath>
#include <string>

#include "Content.h"

namespace artgen {

namespace {

// Prize of each sector, by index (eid, count).
const int kPrize[16][2] = {{11, 1}, {2, 1}, {2, 1}, {3, 2}, {3, 2}, {1, 2}, {1, 2}, {11, 2},
                           {11, 2}, {1, 1}, {1, 1}, {3, 1}, {3, 1}, {2, 2}, {2, 2}, {11, 1}};

// The wheel turns counter-clockwise by m degrees and the prize is read from m mod 365
// in 22.5-degree steps, while the picture itself has turned m mod 360, which is 5 degrees
// more for every turn the game makes (365 to 719 degrees; the few longer turns land in the
// last sector, whose prize equals sector 0's). So sector i lies clockwise from the top
// between 22.5 i + 5 and 22.5 (i + 1) + 5 degrees.
const double kSectorOffset = 5.0;

}  // namespace

Surface wheelPicture(int size, bool withPrizes) {
    return draw(size, size, [=](cairo_t* cr) {
        double c = size / 2.0, r = size / 2.0 - 2;
        const unsigned cols[4] = {0xff5fa2, 0xffd23b, 0x3d86ff, 0x46cf5c};
        for (int i = 0; i < 16; ++i) {
            // Angles clockwise from the top, turned into cairo's angles (from +x, clockwise).
            double a0 = (22.5 * i + kSectorOffset - 90) * M_PI / 180;
            double a1 = a0 + 22.5 * M_PI / 180;
            cairo_move_to(cr, c, c);
            cairo_arc(cr, c, c, r, a0, a1);
            cairo_close_path(cr);
            Rgb col = hex(cols[i % 4]);
            Rgb in = lighter(col, 0.45);
            setGradient(cr, cairo_pattern_create_radial(c, c, r * 0.1, c, c, r),
                        {{0, in}, {1, col}});
            cairo_fill_preserve(cr);
            setRgb(cr, {1, 1, 1}, 0.9);
            cairo_set_line_width(cr, std::max(1.0, size / 160.0));
            cairo_stroke(cr);
            if (!withPrizes) continue;
            double mid = 22.5 * i + kSectorOffset + 11.25;
            cairo_save(cr);
            cairo_translate(cr, c, c);
            cairo_rotate(cr, mid * M_PI / 180);
            drawItemIcon(cr, kPrize[i][0], 0, -r * 0.74, r * 0.26);
            text(cr, "\xC3\x97" + std::to_string(kPrize[i][1]), 0, -r * 0.52,
                 {"DejaVu Sans", r * 0.095, true, {1, 1, 1}, hex(0x5a2340), r * 0.012});
            cairo_restore(cr);
        }
        cairo_arc(cr, c, c, r, 0, 2 * M_PI);
        setRgb(cr, hex(0x7a3b12));
        cairo_set_line_width(cr, std::max(1.5, size / 100.0));
        cairo_stroke(cr);
    });
}

void makeWheel(Content& c) {
    Atlas& a = c.atlas("popup/wheel.plist");
    a.add("wheel_circle.png", wheelPicture(470, true));
    // Border 560 x 560 around the wheel's centre, with the pointer at the top.
    a.add("wheel_border.png", draw(560, 560, [](cairo_t* cr) {
              auto ring = [](cairo_t* k) {
                  cairo_arc(k, 280, 280, 272, 0, 2 * M_PI);
                  cairo_new_sub_path(k);
                  cairo_arc_negative(k, 280, 280, 232, 2 * M_PI, 0);
              };
              shadow(cr, ring, 6);
              candy(cr, ring, hex(0xff5fa2), 4);
              for (int i = 0; i < 24; ++i) {
                  double ang = i * M_PI / 12;
                  cairo_arc(cr, 280 + 252 * std::cos(ang), 280 + 252 * std::sin(ang), 7, 0,
                            2 * M_PI);
                  setRgb(cr, i % 2 ? hex(0xfff1a8) : hex(0xffffff));
                  cairo_fill(cr);
              }
              auto pointer = [](cairo_t* k) {
                  cairo_move_to(k, 252, 0);
                  cairo_line_to(k, 308, 0);
                  cairo_line_to(k, 280, 78);
                  cairo_close_path(k);
              };
              shadow(cr, pointer, 4);
              candy(cr, pointer, hex(0xffc61a), 3);
          }));
    a.add("wheel_start_normal.png", roundButton(130, hex(0xff4d5e), [](cairo_t* cr) {
              // One round arrow: spin. Drawn twice, dark and wide under white and narrow,
              // so it reads as one outlined stroke.
              const double R = 30, t0 = -0.30 * M_PI, t1 = 1.25 * M_PI;
              const double px = 50 + R * std::cos(t1), py = 50 + R * std::sin(t1);
              const double tx = -std::sin(t1), ty = std::cos(t1);  // clockwise tangent
              const double nx = std::cos(t1), ny = std::sin(t1);
              auto head = [&](cairo_t* k, double grow) {
                  cairo_move_to(k, px + tx * (22 + grow), py + ty * (22 + grow));
                  cairo_line_to(k, px + nx * (17 + grow) - tx * grow,
                                py + ny * (17 + grow) - ty * grow);
                  cairo_line_to(k, px - nx * (17 + grow) - tx * grow,
                                py - ny * (17 + grow) - ty * grow);
                  cairo_close_path(k);
              };
              cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
              const Rgb ink = hex(0x7a1a2a);
              for (int pass = 0; pass < 2; ++pass) {
                  setRgb(cr, pass ? Rgb{1, 1, 1} : ink);
                  cairo_new_path(cr);
                  cairo_arc(cr, 50, 50, R, t0, t1);
                  cairo_set_line_width(cr, pass ? 11 : 17);
                  cairo_stroke(cr);
                  head(cr, pass ? 0 : 3);
                  cairo_fill(cr);
              }
          }));
    a.add("wheel_btn_close.png", roundButton(76, hex(0x9c5cff), [](cairo_t* cr) {
              xMarkPath(cr, 50, 50, 36);
              setRgb(cr, {1, 1, 1});
              cairo_fill(cr);
          }));
    c.png("popup/bg_toast.png", draw(420, 64, [](cairo_t* cr) {
              roundRect(cr, 2, 2, 416, 60, 30);
              cairo_set_source_rgba(cr, 0.18, 0.08, 0.25, 0.85);
              cairo_fill_preserve(cr);
              cairo_set_source_rgba(cr, 1, 1, 1, 0.6);
              cairo_set_line_width(cr, 2);
              cairo_stroke(cr);
          }));
}

}  // namespace artgen
