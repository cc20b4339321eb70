/*
 * Wraps cairo for the makers: surfaces with shared ownership, a canvas helper, path builders, and
 * painters for fills, shadows, hills and text. The builders add outlines to the context's current
 * path and leave the colouring to the caller. candy and shadow instead take the outline as a
 * callback, because they lay it under their own state, candy twice when it draws the gloss. Angles
 * grow clockwise from the right, since y points down.
 */
#include "Draw.h"

#include <algorithm>
#include <cmath>

namespace artgen {

Rgb hex(unsigned rgb) {
    return {((rgb >> 16) & 255) / 255.0, ((rgb >> 8) & 255) / 255.0, (rgb & 255) / 255.0};
}
Rgb mix(Rgb a, Rgb b, double t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}
Rgb lighter(Rgb c, double t) {
    return mix(c, {1, 1, 1}, t);
}
Rgb darker(Rgb c, double t) {
    return mix(c, {0, 0, 0}, t);
}

// The last copy of the handle destroys the surface. A new ARGB32 image starts fully transparent.
Surface newSurface(int w, int h) {
    return Surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h), cairo_surface_destroy);
}
int width(const Surface& s) {
    return cairo_image_surface_get_width(s.get());
}
int height(const Surface& s) {
    return cairo_image_surface_get_height(s.get());
}

Pen::Pen(const Surface& s) : _cr(cairo_create(s.get())) {
    cairo_set_antialias(_cr, CAIRO_ANTIALIAS_BEST);
}
Pen::~Pen() {
    cairo_destroy(_cr);
}

Surface draw(int w, int h, const std::function<void(cairo_t*)>& paint) {
    Surface s = newSurface(w, h);
    {
        // The inner scope ends the context before the flush, so the returned pixels can be read
        // directly.
        Pen cr(s);
        paint(cr);
    }
    cairo_surface_flush(s.get());
    return s;
}

void setRgb(cairo_t* cr, Rgb c, double a) {
    cairo_set_source_rgba(cr, c.r, c.g, c.b, a);
}

void setGradient(cairo_t* cr, cairo_pattern_t* pattern, std::initializer_list<Stop> stops) {
    for (const Stop& s : stops)
        cairo_pattern_add_color_stop_rgba(pattern, s.at, s.c.r, s.c.g, s.c.b, s.a);
    cairo_set_source(cr, pattern);
    // The context holds its own reference by now, so this drops the creator's; releasing it any
    // earlier would free the pattern.
    cairo_pattern_destroy(pattern);
}

void linePath(cairo_t* cr, std::initializer_list<std::pair<double, double>> points) {
    bool first = true;
    for (auto [x, y] : points) {
        if (first)
            cairo_move_to(cr, x, y);
        else
            cairo_line_to(cr, x, y);
        first = false;
    }
}

void roundRect(cairo_t* cr, double x, double y, double w, double h, double r) {
    // Capped at half the shorter side so that the corners cannot overlap: 30 x 8 with r = 10 gets
    // 4.
    r = std::min({r, w / 2, h / 2});
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - r, y + r, r, -M_PI / 2, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, M_PI / 2);
    cairo_arc(cr, x + r, y + h - r, r, M_PI / 2, M_PI);
    cairo_arc(cr, x + r, y + r, r, M_PI, 1.5 * M_PI);
    cairo_close_path(cr);
}

// Alternates outer and inner corners, starting with an outer one straight up at turn 0; four
// points give eight corners 45 degrees apart.
void starPath(cairo_t* cr, double cx, double cy, double ro, double ri, int points, double turn) {
    cairo_new_sub_path(cr);
    for (int i = 0; i < points * 2; ++i) {
        double a = -M_PI / 2 + turn + i * M_PI / points;
        double r = (i % 2) ? ri : ro;
        cairo_line_to(cr, cx + r * std::cos(a), cy + r * std::sin(a));
    }
    cairo_close_path(cr);
}

void heartPath(cairo_t* cr, double cx, double cy, double s) {
    cairo_new_sub_path(cr);
    cairo_move_to(cr, cx, cy + 0.9 * s);
    cairo_curve_to(cr, cx - 1.3 * s, cy + 0.05 * s, cx - 1.0 * s, cy - 1.0 * s, cx, cy - 0.45 * s);
    cairo_curve_to(cr, cx + 1.0 * s, cy - 1.0 * s, cx + 1.3 * s, cy + 0.05 * s, cx, cy + 0.9 * s);
    cairo_close_path(cr);
}

void dropPath(cairo_t* cr, double cx, double cy, double s) {
    cairo_new_sub_path(cr);
    cairo_move_to(cr, cx, cy - s);
    cairo_curve_to(cr, cx + 0.35 * s, cy - 0.45 * s, cx + 0.75 * s, cy - 0.05 * s, cx + 0.75 * s,
                   cy + 0.3 * s);
    // Half circle through the bottom; it starts where the curve before it ended, so the outline
    // has no step.
    cairo_arc(cr, cx, cy + 0.3 * s, 0.75 * s, 0, M_PI);
    cairo_curve_to(cr, cx - 0.75 * s, cy - 0.05 * s, cx - 0.35 * s, cy - 0.45 * s, cx, cy - s);
    cairo_close_path(cr);
}

void polygonPath(cairo_t* cr, double cx, double cy, double r, int n, double turn) {
    cairo_new_sub_path(cr);
    for (int i = 0; i < n; ++i) {
        double a = -M_PI / 2 + turn + i * 2 * M_PI / n;
        cairo_line_to(cr, cx + r * std::cos(a), cy + r * std::sin(a));
    }
    cairo_close_path(cr);
}

void flowerPath(cairo_t* cr, double cx, double cy, double r, int petals) {
    cairo_new_sub_path(cr);
    for (int i = 0; i <= 360; i += 2) {
        double a = i * M_PI / 180;
        // The radius swings between 0.44 r and r once per petal; the quarter turn below puts one
        // petal at the top.
        double rr = r * (0.72 + 0.28 * std::cos(petals * a));
        cairo_line_to(cr, cx + rr * std::cos(a - M_PI / 2), cy + rr * std::sin(a - M_PI / 2));
    }
    cairo_close_path(cr);
}

void crescentPath(cairo_t* cr, double cx, double cy, double r) {
    // Outer arc of the moon and an inner arc of a shifted circle, both clockwise-safe.
    double d = 0.45 * r, r2 = 0.82 * r;
    // Intersection angles of the two circles.
    double x = (r * r - r2 * r2 + d * d) / (2 * d);
    double y = std::sqrt(std::max(0.0, r * r - x * x));
    // Each pair of angles is seen from its own circle's centre, hence x - d for the shifted one.
    // With r = 1 the circles meet at x = 0.589, y = 0.808 and its mirror point.
    double a1 = std::atan2(y, x), a2 = std::atan2(-y, x);
    double b1 = std::atan2(y, x - d), b2 = std::atan2(-y, x - d);
    cairo_new_sub_path(cr);
    // The added full turn sends this arc round the left side; the negative arc then returns, also
    // by the left, and cuts the hollow.
    cairo_arc(cr, cx, cy, r, a1, a2 + 2 * M_PI);
    cairo_arc_negative(cr, cx + d, cy, r2, b2, b1);
    cairo_close_path(cr);
}

void boltPath(cairo_t* cr, double cx, double cy, double s) {
    const double p[][2] = {{0.25, -1}, {-0.55, 0.1}, {-0.05, 0.1},
                           {-0.3, 1},  {0.6, -0.2},  {0.08, -0.2}};
    cairo_new_sub_path(cr);
    for (auto& q : p) cairo_line_to(cr, cx + q[0] * s, cy + q[1] * s);
    cairo_close_path(cr);
}

void crossPath(cairo_t* cr, double cx, double cy, double s) {
    // One outline around the whole plus, so that a stroke draws no seams inside it.
    const double a = 0.34 * s, r = a * 0.6, q = M_PI / 2;
    // Starts in the upper left inner corner and goes clockwise; cairo joins each arc to the
    // previous point with a straight line, which forms the edges of the arms.
    cairo_move_to(cr, cx - a, cy - a);
    cairo_arc(cr, cx - a + r, cy - s + r, r, 2 * q, 3 * q);
    cairo_arc(cr, cx + a - r, cy - s + r, r, 3 * q, 4 * q);
    cairo_line_to(cr, cx + a, cy - a);
    cairo_arc(cr, cx + s - r, cy - a + r, r, 3 * q, 4 * q);
    cairo_arc(cr, cx + s - r, cy + a - r, r, 0, q);
    cairo_line_to(cr, cx + a, cy + a);
    cairo_arc(cr, cx + a - r, cy + s - r, r, 0, q);
    cairo_arc(cr, cx - a + r, cy + s - r, r, q, 2 * q);
    cairo_line_to(cr, cx - a, cy + a);
    cairo_arc(cr, cx - s + r, cy + a - r, r, q, 2 * q);
    cairo_arc(cr, cx - s + r, cy - a + r, r, 2 * q, 3 * q);
    cairo_close_path(cr);
}

void xMarkPath(cairo_t* cr, double cx, double cy, double s) {
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_rotate(cr, M_PI / 4);
    crossPath(cr, 0, 0, s);
    // Points are transformed when added and the path is not part of the saved state, so the turned
    // outline outlives this restore.
    cairo_restore(cr);
}

void cloudPath(cairo_t* cr, double x, double y, double w, double h, unsigned seed) {
    Rand rnd(seed);
    // Wider clouds get more puffs: 220 x 90 gives 4 + 2 = 6.
    int n = 4 + static_cast<int>(w / h);
    cairo_new_sub_path(cr);
    roundRect(cr, x, y + h * 0.45, w, h * 0.55, h * 0.27);
    for (int i = 0; i < n; ++i) {
        double t = (i + 0.5) / n;
        double r = h * rnd.uniform(0.28, 0.45) * (1 - 0.5 * std::abs(t - 0.5));
        double px = x + w * (0.12 + 0.76 * t), py = y + h * 0.55 - r * rnd.uniform(0.3, 0.8);
        // Without a new subpath a line would join the puffs. They all run clockwise, so a winding
        // fill merges the overlaps.
        cairo_new_sub_path(cr);
        cairo_arc(cr, px, py, r, 0, 2 * M_PI);
    }
}

void candy(cairo_t* cr, const PathFn& path, Rgb base, double outline, bool gloss) {
    double x1, y1, x2, y2;
    cairo_save(cr);
    cairo_new_path(cr);
    path(cr);
    cairo_path_extents(cr, &x1, &y1, &x2, &y2);
    Rgb top = lighter(base, 0.35), bottom = darker(base, 0.18);
    setGradient(cr, cairo_pattern_create_linear(0, y1, 0, y2),
                {{0, top}, {0.55, base}, {1, bottom}});
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    cairo_fill_preserve(cr);
    if (gloss) {
        cairo_save(cr);
        cairo_clip_preserve(cr);
        cairo_new_path(cr);
        double w = x2 - x1, h = y2 - y1;
        cairo_save(cr);
        cairo_translate(cr, x1 + w / 2, y1 + h * 0.28);
        cairo_scale(cr, w * 0.42, h * 0.22);
        cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
        // The scale is undone before filling, so the gradient uses the shape's units while the
        // stretched circle stays an ellipse, from 6 to 50 percent of the height.
        cairo_restore(cr);
        setGradient(cr, cairo_pattern_create_linear(0, y1, 0, y1 + h * 0.5),
                    {{0, {1, 1, 1}, 0.75}, {1, {1, 1, 1}, 0.05}});
        cairo_fill(cr);
        cairo_restore(cr);
        // Filling the gloss consumed the current path, so the outline is laid again for the
        // stroke.
        cairo_new_path(cr);
        path(cr);
    }
    if (outline > 0) {
        setRgb(cr, darker(base, 0.55));
        // The stroke straddles the edge, so half of outline lies outside the path and the picture
        // needs that much margin.
        cairo_set_line_width(cr, outline);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        cairo_stroke(cr);
    }
    // A path survives the restore and, with outline 0, would leak into the caller's next drawing.
    cairo_new_path(cr);
    cairo_restore(cr);
}

// Paints from the first crest to the last, so each hill covers part of the one before. A full wave
// is 2 pi times the divisor, about 565 for 90.
void drawHills(cairo_t* cr, int w, double bottom, const Hills& h) {
    for (int k = 0; k < 3; ++k) {
        double base = h.top + k * h.rise;
        cairo_move_to(cr, 0, bottom);
        // step must be positive. When w is a multiple of it, the crest reaches the right edge
        // exactly, as with 656 and 8.
        for (int x = 0; x <= w; x += h.step)
            cairo_line_to(
                cr, x,
                base + h.amplitude * std::sin(x / (h.wave + h.waveGrowth * k) + k * h.phase));
        cairo_line_to(cr, w, bottom);
        cairo_close_path(cr);
        setRgb(cr, h.colours[k]);
        cairo_fill(cr);
    }
}

void shadow(cairo_t* cr, const PathFn& path, double dy, double alpha) {
    cairo_save(cr);
    // Moved before the callback runs, so the same path function serves both shape and shadow.
    cairo_translate(cr, 0, dy);
    cairo_new_path(cr);
    path(cr);
    cairo_set_source_rgba(cr, 0.1, 0.05, 0.15, alpha);
    cairo_fill(cr);
    cairo_restore(cr);
}

void text(cairo_t* cr, const std::string& s, double cx, double cy, TextStyle st, double maxWidth) {
    cairo_save(cr);
    cairo_select_font_face(cr, st.family.c_str(), CAIRO_FONT_SLANT_NORMAL,
                           st.bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, st.size);
    cairo_text_extents_t e;
    cairo_text_extents(cr, s.c_str(), &e);
    // The extents exclude the outline, which is neither counted against maxWidth nor shrunk. A
    // text 120 wide with room for 60 gets half its size.
    if (maxWidth > 0 && e.width > maxWidth) {
        st.size *= maxWidth / e.width;
        cairo_set_font_size(cr, st.size);
        cairo_text_extents(cr, s.c_str(), &e);
    }
    // Centres the inked box: the bearings are the offset from the text origin to that box.
    cairo_move_to(cr, cx - e.width / 2 - e.x_bearing, cy - e.height / 2 - e.y_bearing);
    cairo_text_path(cr, s.c_str());
    if (st.outlineWidth > 0) {
        setRgb(cr, st.outline);
        // Twice the width, because the fill painted next covers the inner half of the stroke.
        cairo_set_line_width(cr, st.outlineWidth * 2);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        cairo_stroke_preserve(cr);
    }
    setRgb(cr, st.fill);
    cairo_fill(cr);
    cairo_restore(cr);
}

// A xorshift step: a state of 0 would yield 0 for good, but no other state leads there.
unsigned Rand::next() {
    _s ^= _s << 13;
    _s ^= _s >> 17;
    _s ^= _s << 5;
    return _s;
}
// Works in 100000 steps, so hi itself is not reached: 0 to 1 ends at 0.99999. Each call advances
// the state, so adding or reordering calls changes the values that follow.
double Rand::uniform(double lo, double hi) {
    return lo + (hi - lo) * (next() % 100000) / 1e5;
}

}  // namespace artgen
