#include "Chart.h"

#include <cairo-svg.h>
#include <cairo.h>

#include <algorithm>
#include <cstdio>

namespace {

constexpr double kWidth = 1200, kHeight = 560;
constexpr double kLeft = 70, kRight = 30, kTop = 66, kBottom = 130;

struct Frame {
    int levels;
    double x(double level) const {
        return kLeft + (level - 1) / std::max(1, levels - 1) * (kWidth - kLeft - kRight);
    }
    double y(double share) const { return kTop + (1.0 - share) * (kHeight - kTop - kBottom); }
};

void text(cairo_t* cr, double x, double y, const char* s, double size, bool centred = false) {
    cairo_set_font_size(cr, size);
    cairo_text_extents_t e;
    cairo_text_extents(cr, s, &e);
    cairo_move_to(cr, centred ? x - e.width / 2 : x, y);
    cairo_show_text(cr, s);
}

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

    // The bands: 90 % below level 30, 25 % everywhere.
    const double dash[] = {6, 4};
    cairo_set_dash(cr, dash, 2, 0);
    cairo_set_source_rgb(cr, 0.85, 0.2, 0.2);
    cairo_set_line_width(cr, 1.5);
    cairo_move_to(cr, f.x(4), f.y(0.9));
    cairo_line_to(cr, f.x(29), f.y(0.9));
    cairo_move_to(cr, f.x(1), f.y(0.25));
    cairo_line_to(cr, f.x(f.levels), f.y(0.25));
    cairo_stroke(cr);
    cairo_set_dash(cr, nullptr, 0, 0);

    series(
        cr, f, points, [](const CurvePoint& p) { return p.human; }, 0.65, 0.65, 0.65, 1.0);
    series(
        cr, f, points, [](const CurvePoint& p) { return p.heuristic; }, 0.95, 0.55, 0.1, 1.3);
    series(
        cr, f, points, [](const CurvePoint& p) { return p.winnable; }, 0.15, 0.35, 0.8, 2.0);
    // Drawn last and dashed so that it shows where it runs along the solver's line.
    const double boostedDash[] = {3, 2};
    cairo_set_dash(cr, boostedDash, 2, 0);
    series(
        cr, f, points, [](const CurvePoint& p) { return p.boosted; }, 0.1, 0.6, 0.25, 1.4);
    cairo_set_dash(cr, nullptr, 0, 0);

    // Colour counts as a strip under the axis.
    const double stripTop = kHeight - kBottom + 52, stripHeight = 40;
    for (const CurvePoint& p : points) {
        const double shade = 1.0 - std::clamp((p.colours - 2) / 10.0, 0.0, 1.0) * 0.85;
        cairo_set_source_rgb(cr, shade, shade, 1.0);
        const double x0 = f.x(p.level - 0.5), x1 = f.x(p.level + 0.5);
        cairo_rectangle(cr, x0, stripTop, x1 - x0 + 0.5, stripHeight);
        cairo_fill(cr);
    }
    cairo_set_source_rgb(cr, 0.3, 0.3, 0.3);
    text(cr, kLeft, stripTop + stripHeight + 16, "colours per level (light 3, dark 12)", 12);

    cairo_set_source_rgb(cr, 0.1, 0.1, 0.1);
    text(cr, kLeft, 28, "Share of random deals per level", 18);
    const struct {
        const char* name;
        double r, g, b;
    } legend[] = {{"proved winnable (solver)", 0.15, 0.35, 0.8},
                  {"strong heuristic player wins", 0.95, 0.55, 0.1},
                  {"human-pace player wins", 0.65, 0.65, 0.65},
                  {"heuristic with boosters, play-on", 0.2, 0.65, 0.3},
                  {"bands", 0.85, 0.2, 0.2}};
    double lx = kLeft;
    for (const auto& l : legend) {
        cairo_set_source_rgb(cr, l.r, l.g, l.b);
        cairo_rectangle(cr, lx, 40, 14, 10);
        cairo_fill(cr);
        cairo_set_source_rgb(cr, 0.2, 0.2, 0.2);
        text(cr, lx + 18, 50, l.name, 12);
        lx += 215;
    }
}

}  // namespace

bool drawCurve(const std::vector<CurvePoint>& points, const std::string& svgPath,
               const std::string& pngPath) {
    cairo_surface_t* svg = cairo_svg_surface_create(svgPath.c_str(), kWidth, kHeight);
    cairo_t* cr = cairo_create(svg);
    draw(cr, points);
    cairo_destroy(cr);
    cairo_surface_finish(svg);
    const bool svgOk = cairo_surface_status(svg) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(svg);

    cairo_surface_t* png = cairo_image_surface_create(CAIRO_FORMAT_RGB24, static_cast<int>(kWidth),
                                                      static_cast<int>(kHeight));
    cr = cairo_create(png);
    draw(cr, points);
    cairo_destroy(cr);
    const bool pngOk = cairo_surface_write_to_png(png, pngPath.c_str()) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(png);
    return svgOk && pngOk;
}
