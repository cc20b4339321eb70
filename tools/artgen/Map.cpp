// The level map: the sky tiles from day to night, the ground, the rack with the path
// through the level places, the top cloud, sky life and the decorations along the map.
#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "Content.h"

namespace artgen {

namespace {

// Picture sizes of the background layer. The ground picture covers heights 0 to 420 and the
// 600-high sky tiles stack above it.
const int kTileW = 940, kTileH = 600, kBottomH = 420;
// Height of one map page. Level places repeat at this step, so a place at y on one page sits at y
// + 2210 on the next.
const double kPage = 2210;

// Sky colour at a height of the background layer: day up to 2300, sunset, then night
// from 3400, below the first repeated tile (which starts at 3418) and the night emitters.
Rgb skyAt(double y) {
    // One colour of the sky and the height at which it is reached exactly.
    struct Stop {
        double y;
        unsigned c;
    };
    // Heights must rise from entry to entry, because the search takes the first stop above y. The
    // last two entries share a colour, so the sky stays constant from 3400 up.
    const Stop stops[] = {{0, 0xbfe9ff},    {1200, 0x8fd3ff}, {2300, 0x5fb2f5}, {2750, 0xf7a9c8},
                          {3050, 0x9b6fd0}, {3400, 0x261f5e}, {1e9, 0x261f5e}};
    // Finds the pair of stops around y and blends them by the distance covered. At y = 2525,
    // between 2300 and 2750, the weight is 225 / 450 = 0.5. A y exactly on a stop starts the next
    // pair with weight 0. Callers here pass heights of 2 or more, so the weight is not negative.
    for (size_t i = 0; i + 1 < std::size(stops); ++i)
        if (y < stops[i + 1].y)
            return mix(hex(stops[i].c), hex(stops[i + 1].c),
                       (y - stops[i].y) / (stops[i + 1].y - stops[i].y));
    // Reached only for heights of 1e9 and beyond, and needed so that every path returns a colour.
    return hex(0x261f5e);
}

// Paints background tile k, counted from 1. Its colours come from the absolute height in the
// layer, so tiles stacked in order continue one gradient.
Surface skyTile(int k) {
    // Height of the tile's bottom edge. Tile 1 starts at 418, two points below the top of the
    // ground picture, so the two overlap and no gap shows; tile 6 starts at 418 + 5 * 600 = 3418.
    double y0 = kBottomH - 2 + (k - 1) * kTileH;
    return draw(kTileW, kTileH, [&](cairo_t* cr) {
        // Paints bands two pixels high. Cairo rows run downwards while heights run upwards, hence
        // kTileH - row: row 0 gets the colour of the tile's top edge.
        for (int row = 0; row < kTileH; row += 2) {
            Rgb col = skyAt(y0 + (kTileH - row));
            setRgb(cr, col);
            cairo_rectangle(cr, 0, row, kTileW, 2);
            cairo_fill(cr);
        }
        // Faint fixed stars in the night part, kept clear of the edges so tiles join.
        Rand rnd(100 + k);
        // The seed depends on k, so each tile has its own star pattern. Skipped stars draw no
        // radius, so changing the night limit also shifts the stars that follow.
        for (int i = 0; i < 40; ++i) {
            double x = rnd.uniform(8, kTileW - 8), row = rnd.uniform(8, kTileH - 8);
            // Star strength rises from 0 at height 3000 to 1 at 3400. At 3200 it is 0.5, which
            // gives an alpha of 0.3. Tiles 1 to 4 end at or below 2818 and so get no stars.
            double night = std::clamp((y0 + kTileH - row - 3000) / 400, 0.0, 1.0);
            if (night <= 0) continue;
            cairo_arc(cr, x, row, rnd.uniform(0.8, 2.2), 0, 2 * M_PI);
            cairo_set_source_rgba(cr, 1, 1, 0.9, 0.6 * night);
            cairo_fill(cr);
        }
    });
}

// Paints the lowest picture of the background in order: sky bands, then hills, then flowers on
// top.
Surface ground() {
    return draw(kTileW, kBottomH, [](cairo_t* cr) {
        for (int row = 0; row < kBottomH; row += 2) {
            // The top row asks for height 420, the same height as the bottom band of sky tile 1,
            // so the colours match where the two pictures meet.
            setRgb(cr, skyAt(kBottomH - row));
            cairo_rectangle(cr, 0, row, kTileW, 2);
            cairo_fill(cr);
        }
        // The hills must follow the sky bands, which are opaque and cover the full picture.
        drawHills(cr, kTileW, kBottomH,
                  {150, 80, 30, 110, 30, 2.1, 6, {hex(0xa6ecc0), hex(0x7fdc9e), hex(0x5cc87f)}});
        Rand rnd(5);
        // Flowers keep 20 points from the sides and lie between rows 260 and 400, in the lower
        // part of the picture. The colours take turns, six flowers each of pink, yellow and white.
        for (int i = 0; i < 18; ++i) {
            double x = rnd.uniform(20, kTileW - 20), y = rnd.uniform(260, 400);
            flowerPath(cr, x, y, rnd.uniform(6, 11), 5);
            setRgb(cr, i % 3 == 0 ? hex(0xff8fc4) : i % 3 == 1 ? hex(0xffe066) : hex(0xffffff));
            cairo_fill(cr);
        }
    });
}

// One level place in page coordinates: x from the centre line, y up from the bottom of the page.
// The type selects the box size through boxSize.
struct Place {
    double x, y;
    int type;
};

// Reads the places in file order, which is also the order in which the road visits them. A file
// that can't be read or parsed, or a missing key, ends in an exception from the JSON library.
std::vector<Place> readPlaces(const fs::path& file) {
    std::ifstream in(file);
    nlohmann::json doc = nlohmann::json::parse(in);
    std::vector<Place> out;
    for (auto& p : doc.at("places"))
        out.push_back(
            {p.at("x").get<double>(), p.at("y").get<double>(), p.at("boxtype").get<int>()});
    // rack takes entries 20 and 21 as the last two places. Fewer entries would put those indices
    // out of range, and more would make the road wrap round from the wrong place.
    if (out.size() != 22) throw std::runtime_error("level_places.json must hold 22 places");
    return out;
}

// The rack: one page of the map, drawn so that the top edge joins the bottom edge of the
// next page. The road runs through every level place (page coordinates: x from the
// centre line, y up from the bottom).
Surface rack(const std::vector<Place>& places) {
    // The picture is exactly one page high, which is what lets it be stacked without a gap.
    const int W = 1000, H = static_cast<int>(kPage);
    std::vector<std::pair<double, double>> pts;
    // The last two places, moved down a page, come before the first place, and the first two,
    // moved up a page, follow the last. The segment that leaves at the top is therefore the same
    // curve as the one that enters at the bottom, shifted by 2210.
    pts.push_back({places[20].x, places[20].y - kPage});
    pts.push_back({places[21].x, places[21].y - kPage});
    for (auto& p : places) pts.push_back({p.x, p.y});
    pts.push_back({places[0].x, places[0].y + kPage});
    pts.push_back({places[1].x, places[1].y + kPage});
    auto road = [&](cairo_t* cr) {
        // Turns a page point into picture coordinates: x moves to the middle of the picture and y
        // flips, so y = 0 lands on row 2210.
        auto P = [&](size_t i) {
            return std::pair<double, double>{W / 2.0 + pts[i].first, H - pts[i].second};
        };
        // Starts at place 21 of the page below, outside the picture. pts[0] only shapes the first
        // curve and is not drawn through.
        cairo_move_to(cr, P(1).first, P(1).second);
        // Each pass draws from point i to i + 1 and needs one more point on either side. With 26
        // points, i runs from 1 to 23 and the road ends at place 0 of the next page.
        for (size_t i = 1; i + 2 < pts.size(); ++i) {
            auto p0 = P(i - 1), p1 = P(i), p2 = P(i + 1), p3 = P(i + 2);
            // Catmull-Rom spline written as Bezier curves. Each control point lies a sixth of the
            // distance between the neighbouring points away, so the curves on both sides of a
            // place share one tangent and the road has no kink there.
            cairo_curve_to(cr, p1.first + (p2.first - p0.first) / 6,
                           p1.second + (p2.second - p0.second) / 6,
                           p2.first - (p3.first - p1.first) / 6,
                           p2.second - (p3.second - p1.second) / 6, p2.first, p2.second);
        }
    };
    return draw(W, H, [&](cairo_t* cr) {
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        // cairo_stroke clears the path, so the road is laid again before each stroke. The widths
        // shrink from 92 to 80 to 66, which leaves the earlier strokes visible as a soft shadow
        // and a rim.
        road(cr);
        cairo_set_source_rgba(cr, 0.2, 0.1, 0.3, 0.18);
        cairo_set_line_width(cr, 92);
        cairo_stroke(cr);
        road(cr);
        setRgb(cr, hex(0xd9826b));
        cairo_set_line_width(cr, 80);
        cairo_stroke(cr);
        road(cr);
        setRgb(cr, hex(0xfff0d8));
        cairo_set_line_width(cr, 66);
        cairo_stroke(cr);
        road(cr);
        // Dashes of almost no length with round caps become dots 16 across, the line width, one
        // every 34.1 points along the road.
        const double dash[] = {0.1, 34};
        cairo_set_dash(cr, dash, 2, 0);
        setRgb(cr, hex(0xff6fa6));
        cairo_set_line_width(cr, 16);
        cairo_stroke(cr);
        // Dashes stay in the cairo state, so they are switched off before the platforms are drawn.
        cairo_set_dash(cr, nullptr, 0, 0);
        // A cookie platform under every box.
        for (auto& p : places) {
            BoxSize b = boxSize(p.type);
            // The platform's centre lies 8 points above the lower edge of the box. A box 100 high
            // at y = 500 gives 500 - 50 + 8 = 458, which is row 1752.
            double cx = W / 2.0 + p.x, cy = H - (p.y - b.h / 2.0 + 8);
            // The ellipse is a unit circle under a scale, 16 percent wider than the box and 60
            // high. The restore keeps the path but drops the scale, so a later outline is not
            // stretched.
            auto plate = [=](cairo_t* c) {
                cairo_save(c);
                cairo_translate(c, cx, cy);
                cairo_scale(c, b.w * 0.58, 30);
                cairo_arc(c, 0, 0, 1, 0, 2 * M_PI);
                cairo_restore(c);
            };
            shadow(cr, plate, 6, 0.22);
            candy(cr, plate, hex(0xf2b36b), 3, false);
        }
    });
}

// Draws one cloud, white at the top and shading to col at the bottom. The shadow is scaled by
// alpha too, so faint night clouds get a faint shadow.
Surface cloudPicture(int w, int h, unsigned seed, Rgb col, double alpha) {
    return draw(w, h, [=](cairo_t* cr) {
        // The outline is inset by 6 points at the left, right and top and by 8 at the bottom,
        // which leaves room for the shadow.
        auto p = [=](cairo_t* c) { cloudPath(c, 6, 6, w - 12, h - 14, seed); };
        cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
        shadow(cr, p, 5, 0.12 * alpha);
        p(cr);
        setGradient(cr, cairo_pattern_create_linear(0, 0, 0, h),
                    {{0, {1, 1, 1}, alpha}, {1, col, alpha}});
        cairo_fill(cr);
    });
}

// A band of cloud that repeats every T = width points, so copies side by side join.
Surface cloudLine(int w, int h, Rgb col, double alpha, unsigned seed) {
    return draw(w, h, [=](cairo_t* cr) {
        Rand rnd(seed);
        // The solid lower 40 percent of the band. The circles are centred just below its upper
        // edge, so only their tops stand out as bumps.
        cairo_rectangle(cr, 0, h * 0.6, w, h * 0.4);
        const int n = 8;
        for (int i = 0; i < n; ++i) {
            // Eight evenly spaced centres with varying radii. At 512 by 110 the first centre is at
            // 32 and a radius can reach 39.6, so a bump may cross the picture's edge.
            double x = (i + 0.5) * w / n, r = rnd.uniform(0.22, 0.36) * h;
            // Each circle is also drawn one width to the left and right, so a part cut off at one
            // edge appears at the other. This is what makes the band repeat.
            for (int k = -1; k <= 1; ++k) {
                // Without a new sub-path, cairo would join each circle to the previous one with a
                // straight line.
                cairo_new_sub_path(cr);
                cairo_arc(cr, x + k * w, h * 0.62, r, 0, 2 * M_PI);
            }
        }
        // Circles and rectangle overlap in one path. The winding rule fills the overlaps instead
        // of leaving holes, and the single fill keeps the transparency even.
        cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
        setRgb(cr, col, alpha);
        cairo_fill(cr);
    });
}

// Adds the clouds, stars, meteor and cloud bands to the atlas. Frame names count from 1, while the
// width tables count from 0.
void addSkyLife(Atlas& a) {
    // The height follows from the width as two fifths plus 20, so a cloud 220 wide is 108 high.
    const int dayW[5] = {220, 160, 420, 260, 190};
    for (int i = 1; i <= 5; ++i)
        a.add("cloud-day-" + std::to_string(i) + ".png",
              cloudPicture(dayW[i - 1], dayW[i - 1] * 2 / 5 + 20, 10 + i, hex(0xd8efff), 0.95));
    const int nightW[3] = {240, 180, 300};
    // The seeds 21 to 23 differ from the day clouds' 11 to 15, so the night clouds get seeds of
    // their own.
    for (int i = 1; i <= 3; ++i)
        a.add("cloud-night-" + std::to_string(i) + ".png",
              cloudPicture(nightW[i - 1], nightW[i - 1] * 2 / 5 + 20, 20 + i, hex(0x6c6aa8), 0.55));
    for (int i = 1; i <= 2; ++i) {
        int s = i == 1 ? 24 : 34;
        a.add("launch-star-" + std::to_string(i) + ".png", draw(s, s, [s](cairo_t* cr) {
                  // A thin four-pointed star one point inside the picture, with a small white disc
                  // as its bright core.
                  starPath(cr, s / 2.0, s / 2.0, s / 2.0 - 1, s / 9.0, 4);
                  cairo_set_source_rgba(cr, 1, 1, 0.85, 1);
                  cairo_fill(cr);
                  cairo_arc(cr, s / 2.0, s / 2.0, s / 7.0, 0, 2 * M_PI);
                  cairo_set_source_rgba(cr, 1, 1, 1, 1);
                  cairo_fill(cr);
              }));
    }
    // The meteor falls down and to the left; its tail points up and to the right.
    a.add("launch-meteor-1.png", draw(140, 140, [](cairo_t* cr) {
              cairo_move_to(cr, 22, 118);
              cairo_line_to(cr, 136, 4);
              cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
              // The gradient runs along the line itself, from opaque at the head to fully
              // transparent at the tail's far end. The disc drawn afterwards covers the line's
              // round start.
              setGradient(cr, cairo_pattern_create_linear(22, 118, 136, 4),
                          {{0, {1, 1, 0.9}, 1}, {1, {0.6, 0.7, 1}, 0}});
              cairo_set_line_width(cr, 7);
              cairo_stroke(cr);
              cairo_arc(cr, 22, 118, 8, 0, 2 * M_PI);
              cairo_set_source_rgba(cr, 1, 1, 1, 1);
              cairo_fill(cr);
          }));
    // Both bands come from cloudLine, so each can be repeated sideways every 512 points.
    a.add("cloud-line-day.png", cloudLine(512, 110, {1, 1, 1}, 0.85, 41));
    a.add("cloud-line-night.png", cloudLine(512, 110, hex(0x8a86c8), 0.45, 42));
}

// Draws the string first, then the bows, then the sail, whose lower corner covers the start of the
// string. All positions scale with w and h, so one drawing serves several sizes.
void kite(cairo_t* cr, Rgb col, double w, double h) {
    // Diamond kite in the upper left, its string running to the lower right corner.
    cairo_move_to(cr, w * 0.34, h * 0.62);
    // The string must end in the lower right corner, because addDecorations uses that corner as
    // the kite's position.
    cairo_curve_to(cr, w * 0.5, h * 0.75, w * 0.7, h * 0.8, w - 2, h - 2);
    setRgb(cr, hex(0x7a5a40));
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    // Three bows spaced evenly, close to the string. On a kite of 130 by 160 the first is centred
    // at about (49, 109).
    for (int i = 0; i < 3; ++i) {
        double x = w * (0.38 + 0.12 * i), y = h * (0.68 + 0.06 * i);
        starPath(cr, x, y, 8, 3, 4, 0.4);
        setRgb(cr, i % 2 ? hex(0xffe066) : hex(0xff7ad9));
        cairo_fill(cr);
    }
    auto p = [=](cairo_t* c) {
        linePath(c,
                 {{w * 0.34, 4}, {w * 0.62, h * 0.3}, {w * 0.34, h * 0.62}, {w * 0.06, h * 0.3}});
        cairo_close_path(c);
    };
    candy(cr, p, col, 3);
    // The two cross sticks join opposite corners of the sail, so these numbers must change
    // together with those of the outline.
    cairo_move_to(cr, w * 0.34, 4);
    cairo_line_to(cr, w * 0.34, h * 0.62);
    cairo_move_to(cr, w * 0.06, h * 0.3);
    cairo_line_to(cr, w * 0.62, h * 0.3);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.7);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
}

// Draws one blade four times, a quarter turn apart, in a square picture of side s. Opposite blades
// share a colour.
void pinwheel(cairo_t* cr, Rgb a, Rgb b, double s) {
    double c = s / 2;
    for (int i = 0; i < 4; ++i) {
        cairo_save(cr);
        // Moves the origin to the hub, so the blade is described once and only the rotation
        // differs. The tip stays 4 points inside the picture.
        cairo_translate(cr, c, c);
        cairo_rotate(cr, i * M_PI / 2);
        candy(
            cr,
            [=](cairo_t* k) {
                cairo_move_to(k, 0, 0);
                cairo_line_to(k, 0, -c + 4);
                cairo_curve_to(k, c * 0.6, -c + 4, c * 0.6, -c * 0.2, 0, 0);
                cairo_close_path(k);
            },
            i % 2 ? a : b, 2.5, false);
        cairo_restore(cr);
    }
    // The hub is drawn last to cover the point where the four blades meet.
    candy(
        cr, [=](cairo_t* k) { cairo_arc(k, c, c, s * 0.06, 0, 2 * M_PI); }, hex(0xffe066), 2);
}

// Draws the decoration frames, then chooses their spots. The frames must be in the atlas first,
// because the search reads their sizes from there. The result goes both to c.decorations and to
// garnish.plist.
void addDecorations(Content& c, Atlas& a) {
    a.add("garnish-1.png", draw(130, 160, [](cairo_t* cr) { kite(cr, hex(0xff4d5e), 130, 160); }));
    a.add("garnish-2.png", draw(130, 160, [](cairo_t* cr) { kite(cr, hex(0x3d86ff), 130, 160); }));
    a.add("garnish-3.png", draw(110, 140, [](cairo_t* cr) { kite(cr, hex(0x46cf5c), 110, 140); }));
    a.add("garnish-4.png",
          draw(110, 110, [](cairo_t* cr) { pinwheel(cr, hex(0xff72d2), hex(0xffd23b), 110); }));
    a.add("garnish-5.png",
          draw(110, 110, [](cairo_t* cr) { pinwheel(cr, hex(0x22cbbf), hex(0x9c5cff), 110); }));
    a.add("garnish-6.png", draw(110, 170, [](cairo_t* cr) {  // lollipop tree
              candy(
                  cr, [](cairo_t* k) { roundRect(k, 49, 70, 12, 96, 5); }, hex(0xfff4e8), 2);
              candy(
                  cr, [](cairo_t* k) { cairo_arc(k, 55, 55, 50, 0, 2 * M_PI); }, hex(0xff5fa2), 3);
              cairo_arc(cr, 55, 55, 30, 0, 2 * M_PI);
              cairo_set_source_rgba(cr, 1, 1, 1, 0.5);
              cairo_set_line_width(cr, 8);
              cairo_stroke(cr);
          }));
    a.add("garnish-7.png", draw(80, 170, [](cairo_t* cr) {  // candy cane
              cairo_move_to(cr, 52, 164);
              cairo_line_to(cr, 52, 50);
              // The negative direction takes the arc from the right side over the top to the left,
              // which forms the hook at the end of the stick.
              cairo_arc_negative(cr, 34, 50, 18, 0, M_PI);
              cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
              setRgb(cr, hex(0x9a2038));
              cairo_set_line_width(cr, 22);
              // Preserving the path lets the strokes share one outline; the wider dark stroke
              // stays visible as a rim.
              cairo_stroke_preserve(cr);
              setRgb(cr, {1, 1, 1});
              cairo_set_line_width(cr, 16);
              cairo_stroke_preserve(cr);
              const double dash[] = {10, 10};
              cairo_set_dash(cr, dash, 2, 0);
              setRgb(cr, hex(0xff3b5c));
              cairo_stroke(cr);
          }));
    a.add("garnish-8.png", draw(130, 190, [](cairo_t* cr) {  // balloons
              const unsigned cols[3] = {0xff4d5e, 0xffd23b, 0x3d86ff};
              for (int i = 0; i < 3; ++i) {
                  // Centres at x = 30, 65 and 100, with the middle balloon 18 points lower. The
                  // three strings all end at (65, 186).
                  double x = 30 + i * 35, y = 45 + (i % 2) * 18;
                  cairo_move_to(cr, x, y + 38);
                  cairo_curve_to(cr, x + 5, y + 80, 60, 130, 65, 186);
                  setRgb(cr, hex(0x7a5a40));
                  cairo_set_line_width(cr, 1.5);
                  cairo_stroke(cr);
                  candy(
                      cr,
                      [=](cairo_t* k) {
                          cairo_save(k);
                          cairo_translate(k, x, y);
                          cairo_scale(k, 26, 34);
                          cairo_arc(k, 0, 0, 1, 0, 2 * M_PI);
                          cairo_restore(k);
                      },
                      hex(cols[i]), 2.5);
              }
          }));
    a.add("garnish-9.png", draw(150, 150, [](cairo_t* cr) {  // cupcake house
              candy(
                  cr,
                  [](cairo_t* k) {
                      linePath(k, {{22, 78}, {128, 78}, {114, 146}, {36, 146}});
                      cairo_close_path(k);
                  },
                  hex(0xf2b36b), 3);
              candy(
                  cr, [](cairo_t* k) { cloudPath(k, 10, 20, 130, 66, 9); }, hex(0xff9ad0), 3);
              candy(
                  cr, [](cairo_t* k) { cairo_arc(k, 75, 16, 13, 0, 2 * M_PI); }, hex(0xff3b5c), 2);
              candy(
                  cr, [](cairo_t* k) { roundRect(k, 62, 104, 26, 42, 12); }, hex(0x9a5a2a), 2);
          }));
    a.add("garnish-10.png", draw(220, 120, [](cairo_t* cr) {  // rainbow
              const unsigned cols[5] = {0xff4d5e, 0xff9a2e, 0xffd23b, 0x46cf5c, 0x3d86ff};
              for (int i = 0; i < 5; ++i) {
                  // With y pointing down, the angles from pi to 2 pi give the upper half circle.
                  // The radii shrink by 13, the same as the line width, so the bands touch without
                  // gaps.
                  cairo_arc(cr, 110, 116, 100 - i * 13, M_PI, 2 * M_PI);
                  setRgb(cr, hex(cols[i]));
                  cairo_set_line_width(cr, 13);
                  cairo_stroke(cr);
              }
              // The clouds are drawn after the arcs to cover both feet of the rainbow.
              cloudPath(cr, 2, 80, 60, 38, 3);
              cloudPath(cr, 158, 80, 60, 38, 4);
              setRgb(cr, {1, 1, 1});
              cairo_fill(cr);
          }));
    a.add("garnish-11.png", draw(150, 150, [](cairo_t* cr) {  // the sun
              candy(
                  cr, [](cairo_t* k) { cairo_arc(k, 75, 75, 60, 0, 2 * M_PI); }, hex(0xffc928), 3);
              cairo_arc(cr, 55, 68, 6, 0, 2 * M_PI);
              cairo_arc(cr, 95, 68, 6, 0, 2 * M_PI);
              setRgb(cr, hex(0x7a3b12));
              cairo_fill(cr);
              // An arc through the lower half of the circle, since y points down, cut short by
              // 0.35 at both ends to make a smile.
              cairo_arc(cr, 75, 80, 24, 0.35, M_PI - 0.35);
              cairo_set_line_width(cr, 5);
              cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
              cairo_stroke(cr);
          }));
    a.add("garnish-12.png", draw(260, 260, [](cairo_t* cr) {  // rays behind the sun
              // Sixteen rays, 22.5 degrees apart, with lengths that alternate between 128 and 112.
              // They start 60 points from the centre, the radius of the sun in garnish-11.
              for (int i = 0; i < 16; ++i) {
                  double ang = i * M_PI / 8;
                  cairo_save(cr);
                  cairo_translate(cr, 130, 130);
                  cairo_rotate(cr, ang);
                  cairo_move_to(cr, -12, -60);
                  cairo_line_to(cr, 0, i % 2 ? -112 : -128);
                  cairo_line_to(cr, 12, -60);
                  cairo_close_path(cr);
                  // Restoring drops the rotation but keeps the path, so all the rays gather in one
                  // path and are filled once.
                  cairo_restore(cr);
              }
              cairo_set_source_rgba(cr, 1, 0.86, 0.3, 0.9);
              cairo_fill(cr);
          }));
    a.add("garnish-13.png", draw(130, 130, [](cairo_t* cr) {  // the moon, second sky light
              auto p = [](cairo_t* k) { crescentPath(k, 60, 65, 55); };
              cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
              candy(cr, p, hex(0xfff3b0), 3);
          }));

    // The decoration list: one decoration in every gap between rows of level boxes over
    // all 19 pages, alternating sides; kites and pinwheels move, the rest stand still.
    // Decorations are drawn behind the level buttons, so each is moved to the nearest
    // spot that keeps it clear of every box (and of the other decorations) and inside the
    // part of the map the screen shows.
    auto places = readPlaces(c.tools / "level_places.json");
    // A decoration's type number, which also sets how its position is read, and its frame in the
    // atlas.
    struct Kind {
        int type;
        const char* img;
    };
    // Moving and still kinds take turns. The list has an even length, so the moving ones always
    // aim for the right side and the still ones for the left. The names must match frames added
    // above.
    const Kind kinds[] = {{2, "garnish-1.png"}, {1, "garnish-6.png"}, {8, "garnish-4.png"},
                          {1, "garnish-8.png"}, {2, "garnish-2.png"}, {1, "garnish-9.png"},
                          {8, "garnish-5.png"}, {1, "garnish-7.png"}, {2, "garnish-3.png"},
                          {1, "garnish-10.png"}};
    struct Box {
        double x0, y0, x1, y1;
        // The strict comparisons let two boxes share an edge without counting as an overlap.
        bool meets(const Box& o) const { return x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1; }
    };
    // Looks a frame up by name to get its size, and throws if the name is unknown, so a wrong
    // entry in kinds stops the run.
    auto frameSize = [&](const std::string& name) {
        for (const auto& f : a.frames())
            if (f.name == name) return std::pair<int, int>(width(f.image), height(f.image));
        throw std::runtime_error("no decoration frame " + name);
    };
    // A kite turns about its lower right corner, so that corner is its position.
    auto footprint = [](int type, double x, double y, int w, int h) {
        // Page coordinates, with y up. A kite of 130 by 160 at (200, 384) covers x from 70 to 200
        // and y from 384 to 544; other kinds are centred on their position.
        return type == 2 ? Box{x - w, y, x, y + h}
                         : Box{x - w / 2.0, y - h / 2.0, x + w / 2.0, y + h / 2.0};
    };
    std::vector<Box> taken;  // the boxes of this page and of its neighbours, with a margin
    for (const auto& p : places) {
        const BoxSize bs = boxSize(p.type);
        // Copies one page below and one above are included, because a decoration near the end of a
        // page can reach the boxes of the next.
        for (int dp = -1; dp <= 1; ++dp)
            taken.push_back({p.x - bs.w / 2.0 - 14, p.y + dp * kPage - bs.h / 2.0 - 14,
                             p.x + bs.w / 2.0 + 14, p.y + dp * kPage + bs.h / 2.0 + 14});
    }
    const double kHalfWidth = 470;  // of the map's near layer that the screen shows
    std::string o =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
        "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n<plist version=\"1.0\">\n<array>\n";
    // Wanted heights within a page, one for each gap. The search below may move a decoration up to
    // 200 points from them.
    const double gaps[] = {384, 752, 1120, 1488, 1856, 2140};
    int n = 0;
    for (int page = 0; page < 19; ++page) {
        // Each page starts from the level boxes alone and gains the decorations placed on it;
        // taken itself stays unchanged.
        std::vector<Box> used = taken;
        // n counts gaps across all pages and advances even when a gap stays empty, so the order of
        // kinds and sides does not slip.
        for (size_t g = 0; g < std::size(gaps); ++g, ++n) {
            const Kind& k = kinds[n % std::size(kinds)];
            const auto [w, h] = frameSize(k.img);
            // The wanted distance from the centre line varies from 120 to 209. For n = 3 it is 120
            // + 111 % 90 = 141, on the left because n is odd.
            const double wantX = ((n % 2) ? -1 : 1) * (120 + (n * 37) % 90), wantY = gaps[g];
            double bestCost = -1, bestX = 0, bestY = 0;
            // Tries a grid of spots, 10 points apart in height and 5 across, and keeps the
            // cheapest one that is free.
            for (double dy = -200; dy <= 200; dy += 10) {
                for (double x = -kHalfWidth; x <= kHalfWidth; x += 5) {
                    // Moving up or down costs twice as much as moving sideways: 10 points up cost
                    // as much as 20 to the side.
                    const double cost = std::abs(x - wantX) + 2 * std::abs(dy);
                    // Skips spots that can't improve the result before the costlier overlap test.
                    // A bestCost of -1 means nothing was found yet; on a tie the earlier spot,
                    // lower and then further left, stays.
                    if (bestCost >= 0 && cost >= bestCost) continue;
                    const Box f = footprint(k.type, x, wantY + dy, w, h);
                    if (f.x0 < -kHalfWidth || f.x1 > kHalfWidth) continue;
                    bool clear = true;
                    for (const Box& t : used) clear = clear && !f.meets(t);
                    if (!clear) continue;
                    bestCost = cost;
                    bestX = x;
                    bestY = wantY + dy;
                }
            }
            if (bestCost < 0) continue;  // no room in this gap: leave it empty
            // Recorded before the next gap is searched, so later decorations of this page keep
            // clear of this one.
            used.push_back(footprint(k.type, bestX, bestY, w, h));
            // The search works in page coordinates; the page offset is added only here and in the
            // text below.
            c.decorations.push_back({k.type, k.img, bestX, bestY + page * kPage});
            char buf[400];
            std::snprintf(buf, sizeof buf,
                          "    <dict>\n        <key>type</key>\n        <integer>%d</integer>\n"
                          "        <key>img</key>\n        <string>%s</string>\n"
                          "        <key>x</key>\n        <real>%.1f</real>\n"
                          "        <key>y</key>\n        <real>%.1f</real>\n"
                          "        <key>z</key>\n        <integer>%d</integer>\n    </dict>\n",
                          k.type, k.img, bestX, bestY + page * kPage, n % 5);
            o += buf;
        }
    }
    o += "</array>\n</plist>\n";
    c.textFile("garnish.plist", o);
}

}  // namespace

// Writes all map pictures and fills the launch atlas. level_places.json is read for the rack and
// again for the decorations, so road, platforms and decorations follow the same places.
void makeMap(Content& c) {
    c.png("launch/launch-bottom-back.png", ground());
    // Six tiles carry the sky from 418 up to 4018. Tile 6 lies wholly above 3400 and so has one
    // even night colour.
    for (int k = 1; k <= 6; ++k) {
        char name[64];
        std::snprintf(name, sizeof name, "launch/background/launch-bg-%02d.png", k);
        c.png(name, skyTile(k));
    }
    c.png("launch/launch-rack.png", rack(readPlaces(c.tools / "level_places.json")));
    c.png("launch/launch-top-cloud.png", draw(1000, 420, [](cairo_t* cr) {
              cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
              // The cloud is wider than the picture by 40 points on each side, so its rounded ends
              // are cut off.
              cloudPath(cr, -40, 20, 1080, 400, 77);
              // Fills the upper part solidly across the full width, so only the lower edge keeps
              // the cloud's shape. The winding rule keeps the overlap filled.
              cairo_rectangle(cr, 0, 0, 1000, 230);
              setGradient(cr, cairo_pattern_create_linear(0, 0, 0, 420),
                          {{0, {1, 1, 1}}, {1, {0.82, 0.85, 1}}});
              cairo_fill(cr);
          }));
    Atlas& a = c.atlas("launch/launch.plist");
    addSkyLife(a);
    addDecorations(c, a);
    addTextFrame(c, "launch-top-tip.png", 460, 80, "More levels soon!", "更多关卡即将到来！",
                 hex(0xff5fa2), {1, 1, 1});
}

}  // namespace artgen
