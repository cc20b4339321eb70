/*
 * Draws the difficulty chart with cairo, running the same drawing code once for an SVG and once
 * for a PNG. From top to bottom it holds the legend, the share curves, the panel of steps and the
 * strip of colour counts, which share Frame's mapping from level to x. Later strokes cover earlier
 * ones, and colour, line width and dash stay set in the context until changed, so the order of
 * calls matters. The points must come in ascending level order, since the last one sets the scale.
 */
#include "Chart.h"

#include <cairo-svg.h>
#include <cairo.h>

#include <algorithm>
#include <cstdio>

namespace {

// The bottom margin also holds the step panel and the colour strip, so the share plot itself runs
// from y 66 to y 430.
constexpr double kWidth = 1200, kHeight = 720;
constexpr double kLeft = 70, kRight = 30, kTop = 66, kBottom = 290;
// The panel of steps between neighbours, under the shares.
constexpr double kStepTop = kHeight - kBottom + 68, kStepHeight = 110, kStepRange = 0.6;

struct Frame {
    int levels;
    double x(double level) const {
        // With 101 levels, level 51 lands at 70 + 50 / 100 * 1100 = 620. The max keeps a chart of
        // one level from dividing by zero.
        return kLeft + (level - 1) / std::max(1, levels - 1) * (kWidth - kLeft - kRight);
    }
    // Cairo's y grows downwards, so a share of 1 is at 66, 0.5 at 248 and 0 at 430.
    double y(double share) const { return kTop + (1.0 - share) * (kHeight - kTop - kBottom); }
};

// The y given is the baseline, and the colour and font face are whatever the caller has set. The
// size must be set before measuring, as the extents depend on it.
void text(cairo_t* cr, double x, double y, const char* s, double size, bool centred = false) {
    cairo_set_font_size(cr, size);
    cairo_text_extents_t e;
    cairo_text_extents(cr, s, &e);
    cairo_move_to(cr, centred ? x - e.width / 2 : x, y);
    cairo_show_text(cr, s);
}

// Joins one value per point into a single line; get picks which field of the point is plotted.
template <typename Get>
void series(cairo_t* cr, const Frame& f, const std::vector<CurvePoint>& points, Get get, double r,
            double g, double b, double width) {
    cairo_set_source_rgb(cr, r, g, b);
    cairo_set_line_width(cr, width);
    for (size_t i = 0; i < points.size(); ++i) {
        const double px = f.x(points[i].level), py = f.y(get(points[i]));
        if (i == 0)
            cairo_move_to(cr, px, py);
        else
            cairo_line_to(cr, px, py);
    }
    cairo_stroke(cr);
}

void draw(cairo_t* cr, const std::vector<CurvePoint>& points) {
    // Without points the frame still has one level, so the grid and legend are drawn.
    const Frame f{points.empty() ? 1 : points.back().level};
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);

    // Grid and axes.
    cairo_set_line_width(cr, 1);
    for (int i = 0; i <= 10; ++i) {
        const double share = i / 10.0;
        cairo_set_source_rgb(cr, 0.9, 0.9, 0.9);
        cairo_move_to(cr, kLeft, f.y(share));
        cairo_line_to(cr, kWidth - kRight, f.y(share));
        cairo_stroke(cr);
        char label[16];
        std::snprintf(label, sizeof label, "%d%%", i * 10);
        cairo_set_source_rgb(cr, 0.3, 0.3, 0.3);
        text(cr, 20, f.y(share) + 4, label, 12);
    }
    for (int level = 50; level <= f.levels; level += 50) {
        char label[16];
        std::snprintf(label, sizeof label, "%d", level);
        text(cr, f.x(level), kHeight - kBottom + 18, label, 12, true);
    }
    text(cr, kWidth / 2, kHeight - kBottom + 38, "level", 13, true);

    // The bands of the solver's share: every deal below level 4, 90 % below level 30,
    // 25 % everywhere; of the boosted player's: half the deals everywhere.
    const double dash[] = {6, 4};
    cairo_set_dash(cr, dash, 2, 0);
    cairo_set_line_width(cr, 1.5);
    cairo_set_source_rgb(cr, 0.85, 0.2, 0.2);
    // Each move starts a separate piece of the same path, so one stroke draws all three bands
    // without joining them.
    cairo_move_to(cr, f.x(1), f.y(1.0));
    cairo_line_to(cr, f.x(3), f.y(1.0));
    cairo_move_to(cr, f.x(4), f.y(0.9));
    cairo_line_to(cr, f.x(29), f.y(0.9));
    cairo_move_to(cr, f.x(1), f.y(0.25));
    cairo_line_to(cr, f.x(f.levels), f.y(0.25));
    cairo_stroke(cr);
    cairo_set_source_rgb(cr, 0.1, 0.6, 0.25);
    cairo_move_to(cr, f.x(1), f.y(0.5));
    cairo_line_to(cr, f.x(f.levels), f.y(0.5));
    cairo_stroke(cr);
    // Turns dashing off again; otherwise the curves that follow would be dashed too.
    cairo_set_dash(cr, nullptr, 0, 0);

    series(
        cr, f, points, [](const CurvePoint& p) { return p.human; }, 0.45, 0.45, 0.45, 1.2);
    series(
        cr, f, points, [](const CurvePoint& p) { return p.winnable; }, 0.15, 0.35, 0.8, 2.0);
    // Drawn last and dashed so that it shows where it runs along the solver's line.
    const double boostedDash[] = {3, 2};
    cairo_set_dash(cr, boostedDash, 2, 0);
    series(
        cr, f, points, [](const CurvePoint& p) { return p.boosted; }, 0.1, 0.6, 0.25, 1.4);
    cairo_set_dash(cr, nullptr, 0, 0);

    // The human-pace dips, each followed by two easier levels.
    cairo_set_source_rgb(cr, 0.85, 0.2, 0.2);
    // A dip is lower than the level before and no higher than the one after. In 0.6, 0.4, 0.4 only
    // the first 0.4 counts. The end points lack a neighbour and are skipped.
    for (size_t i = 1; i + 1 < points.size(); ++i)
        if (points[i].human < points[i - 1].human && points[i].human <= points[i + 1].human) {
            cairo_arc(cr, f.x(points[i].level), f.y(points[i].human), 2.2, 0, 6.2832);
            cairo_fill(cr);
        }

    // The human-pace steps from each level to the next: none falls below -0.3.
    const auto stepY = [](double step) {
        // Zero sits in the middle of the panel at y 553, and its 110 pixels span changes from +0.3
        // at y 498 to -0.3 at y 608.
        return kStepTop + kStepHeight / 2 - step / kStepRange * kStepHeight;
    };
    cairo_set_source_rgb(cr, 0.6, 0.6, 0.6);
    cairo_set_line_width(cr, 1);
    cairo_move_to(cr, kLeft, stepY(0));
    cairo_line_to(cr, kWidth - kRight, stepY(0));
    cairo_stroke(cr);
    for (size_t i = 1; i < points.size(); ++i) {
        // Clamping keeps the bar inside the panel, so a rise of 0.45 is drawn as 0.3.
        const double step =
            std::clamp(points[i].human - points[i - 1].human, -kStepRange / 2, kStepRange / 2);
        // Falls are darker and bluish, rises and unchanged levels lighter and greenish.
        cairo_set_source_rgb(cr, step < 0 ? 0.55 : 0.7, step < 0 ? 0.55 : 0.8, 0.7);
        const double x = f.x(points[i].level);
        // A rectangle starts at its upper edge, which is the zero line for a fall and the bar's
        // tip for a rise.
        cairo_rectangle(cr, x - 1.1, std::min(stepY(0), stepY(step)), 2.2,
                        std::abs(stepY(step) - stepY(0)));
        cairo_fill(cr);
    }
    cairo_set_dash(cr, dash, 2, 0);
    cairo_set_source_rgb(cr, 0.85, 0.2, 0.2);
    cairo_set_line_width(cr, 1.5);
    cairo_move_to(cr, kLeft, stepY(-0.3));
    cairo_line_to(cr, kWidth - kRight, stepY(-0.3));
    cairo_stroke(cr);
    cairo_set_dash(cr, nullptr, 0, 0);
    cairo_set_source_rgb(cr, 0.3, 0.3, 0.3);
    text(cr, kLeft, kStepTop - 6,
         "human-pace share, change from the level before (band: never below -0.3)", 12);
    text(cr, 20, stepY(0.2) + 4, "+0.2", 11);
    text(cr, 20, stepY(-0.3) + 4, "-0.3", 11);

    // Colour counts as a strip under the axis.
    const double stripTop = kStepTop + kStepHeight + 14, stripHeight = 30;
    for (const CurvePoint& p : points) {
        // Two colours or fewer give 1.0 (white), seven give 0.575 and twelve or more 0.15. Blue
        // stays full, so more colours mean a deeper blue.
        const double shade = 1.0 - std::clamp((p.colours - 2) / 10.0, 0.0, 1.0) * 0.85;
        cairo_set_source_rgb(cr, shade, shade, 1.0);
        // Each cell reaches half a level to either side, so consecutive levels meet; the extra
        // half pixel of width covers the seam between them.
        const double x0 = f.x(p.level - 0.5), x1 = f.x(p.level + 0.5);
        cairo_rectangle(cr, x0, stripTop, x1 - x0 + 0.5, stripHeight);
        cairo_fill(cr);
    }
    cairo_set_source_rgb(cr, 0.3, 0.3, 0.3);
    text(cr, kLeft, stripTop + stripHeight + 16, "colours per level (light 3, dark 12)", 12);

    cairo_set_source_rgb(cr, 0.1, 0.1, 0.1);
    text(cr, kLeft, 28, "Share of random deals per level", 18);
    // These colours repeat the ones used for the lines above, so the two must be changed together.
    const struct {
        const char* name;
        double r, g, b;
    } legend[] = {{"proved winnable (solver)", 0.15, 0.35, 0.8},
                  {"human-pace player wins (dots: dips)", 0.45, 0.45, 0.45},
                  {"with boosters, play-on (band 50 %)", 0.1, 0.6, 0.25},
                  {"solver bands", 0.85, 0.2, 0.2}};
    double lx = kLeft;
    for (const auto& l : legend) {
        cairo_set_source_rgb(cr, l.r, l.g, l.b);
        cairo_rectangle(cr, lx, 40, 14, 10);
        cairo_fill(cr);
        cairo_set_source_rgb(cr, 0.2, 0.2, 0.2);
        text(cr, lx + 18, 50, l.name, 12);
        // Entries sit at a fixed spacing whatever their text, which leaves 252 pixels for each
        // name.
        lx += 270;
    }
}

}  // namespace

// Both files are attempted even if the first fails, and the result is true only when both succeed.
bool drawCurve(const std::vector<CurvePoint>& points, const std::string& svgPath,
               const std::string& pngPath) {
    cairo_surface_t* svg = cairo_svg_surface_create(svgPath.c_str(), kWidth, kHeight);
    cairo_t* cr = cairo_create(svg);
    draw(cr, points);
    cairo_destroy(cr);
    // Finishing writes out the rest of the SVG, so the status is read after it, to catch late
    // write errors, and before the surface is destroyed.
    cairo_surface_finish(svg);
    const bool svgOk = cairo_surface_status(svg) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(svg);

    // This format has no alpha; the white that draw paints first is the background.
    cairo_surface_t* png = cairo_image_surface_create(CAIRO_FORMAT_RGB24, static_cast<int>(kWidth),
                                                      static_cast<int>(kHeight));
    cr = cairo_create(png);
    draw(cr, points);
    cairo_destroy(cr);
    const bool pngOk = cairo_surface_write_to_png(png, pngPath.c_str()) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(png);
    return svgOk && pngOk;
}
