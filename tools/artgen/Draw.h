#pragma once
// Drawing helpers shared by every picture of the game: one candy look (glossy fills,
// dark outlines, soft shadows) so that all screens read as one style.
#include <cairo.h>

#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <utility>

namespace artgen {

struct Rgb {
    double r, g, b;
};
Rgb hex(unsigned rgb);
Rgb mix(Rgb a, Rgb b, double t);
Rgb lighter(Rgb c, double t);  // towards white
Rgb darker(Rgb c, double t);   // towards black

using Surface = std::shared_ptr<cairo_surface_t>;
Surface newSurface(int w, int h);
int width(const Surface& s);
int height(const Surface& s);

// A cairo context on a surface, destroyed with the object.
class Pen {
public:
    explicit Pen(const Surface& s);
    ~Pen();
    Pen(const Pen&) = delete;
    Pen& operator=(const Pen&) = delete;
    cairo_t* operator*() const { return _cr; }
    operator cairo_t*() const { return _cr; }

private:
    cairo_t* _cr;
};

// Canvas of w x h with a callback drawing into it.
Surface draw(int w, int h, const std::function<void(cairo_t*)>& paint);

void setRgb(cairo_t* cr, Rgb c, double a = 1.0);
// One colour stop of a gradient: where along it, the colour and its alpha.
struct Stop {
    double at;
    Rgb c;
    double a = 1.0;
};
// Adds the stops to a new gradient and makes it the source; the context keeps the only
// reference, so callers neither hold nor free the pattern.
void setGradient(cairo_t* cr, cairo_pattern_t* pattern, std::initializer_list<Stop> stops);
using PathFn = std::function<void(cairo_t*)>;

// Paths (they only build the path).
// Moves to the first point and draws straight lines through the rest, leaving it open.
void linePath(cairo_t* cr, std::initializer_list<std::pair<double, double>> points);
void roundRect(cairo_t* cr, double x, double y, double w, double h, double r);
void starPath(cairo_t* cr, double cx, double cy, double ro, double ri, int points, double turn = 0);
void heartPath(cairo_t* cr, double cx, double cy, double s);
void dropPath(cairo_t* cr, double cx, double cy, double s);
void polygonPath(cairo_t* cr, double cx, double cy, double r, int n, double turn = 0);
void flowerPath(cairo_t* cr, double cx, double cy, double r, int petals);
void crescentPath(cairo_t* cr, double cx, double cy, double r);
void boltPath(cairo_t* cr, double cx, double cy, double s);
void crossPath(cairo_t* cr, double cx, double cy, double s);
void xMarkPath(cairo_t* cr, double cx, double cy, double s);  // the plus turned into an X
void cloudPath(cairo_t* cr, double x, double y, double w, double h, unsigned seed);

// The candy fill: vertical gradient from a light top to a deep bottom, a dark outline and
// a glossy highlight over the upper half of the shape's box.
void candy(cairo_t* cr, const PathFn& path, Rgb base, double outline = 3.0, bool gloss = true);
// Three rolling hills filling a w-wide picture from their wavy crests down to y = bottom,
// the nearer ones lower, wider and darker.
struct Hills {
    double top, rise;         // the first crest line and how much lower each next one lies
    double amplitude;         // of the crest waves
    double wave, waveGrowth;  // the first hill's wavelength and how much longer each next
    double phase;             // how far each next hill's wave is shifted
    int step;                 // x between the points of a crest
    Rgb colours[3];
};
void drawHills(cairo_t* cr, int w, double bottom, const Hills& h);
// Soft drop shadow of a path, drawn below and offset downwards.
void shadow(cairo_t* cr, const PathFn& path, double dy = 4, double alpha = 0.25);

// Text. family is a fontconfig family ("DejaVu Sans", "Droid Sans Fallback").
struct TextStyle {
    std::string family = "DejaVu Sans";
    double size = 30;
    bool bold = true;
    Rgb fill{1, 1, 1};
    Rgb outline{0.35, 0.15, 0.05};
    double outlineWidth = 4;
};
// Draws text centred at (cx, cy); shrinks to fit maxWidth when it is > 0.
void text(cairo_t* cr, const std::string& s, double cx, double cy, TextStyle style,
          double maxWidth = 0);

// Small deterministic random numbers for scattered details.
class Rand {
public:
    explicit Rand(unsigned seed) : _s(seed * 2654435761u + 12345u) {}
    unsigned next();
    double uniform(double lo, double hi);

private:
    unsigned _s;
};

}  // namespace artgen
