// Level buttons on the map: gift boxes closed and opened, the hanging number plate and its
// unlock flash, the star badges, and the lives panel.
#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <string>

#include "Content.h"

namespace artgen {

namespace {

// Where the plate hangs and the star badge sits, by box type (from the box's lower left,
// y up). The box is drawn so that the plate hangs from its lid edge and the badge rests
// on its lid.
struct Mount {
    // Besides placing the plate and the badge, these numbers set the picture's size in boxSize and
    // the lid's height in giftBox, so editing a row reshapes that box.
    double plateX, plateY, badgeX, badgeY;
};
// Row type - 1 belongs to box type 1 to 7, and the two colour tables below follow the same order.
// boxSize wraps other types round, but the drawing code indexes directly and needs a type in that
// range.
const Mount kMounts[7] = {
    {157.7714, 107.9898, 27.9641, 95.7805}, {155.6107, 204.8672, 21.8849, 193.5873},
    {179.3578, 85.9374, 31.8818, 84.8333},  {154.8826, 117.0156, 27.9641, 113.8153},
    {150.8006, 93.0185, 22.0201, 83.8248},  {162.6925, 242.6803, 45.9219, 221.7843},
    {134.6725, 222.8349, 18.0158, 213.7434}};
const unsigned kBoxColour[7] = {0xff5fa2, 0x3d86ff, 0xffa21f, 0x9c5cff,
                                0x22cbbf, 0xff4d5e, 0x46cf5c};
const unsigned kRibbon[7] = {0xffe066, 0xff72d2, 0x46cf5c, 0xffd23b, 0xff5fa2, 0xffe066, 0xff9a2e};

// The badge height also counts towards the box height in boxSize and places the badge on the
// preview page, so the three stay in step through this constant.
const int kBadgeW = 100, kBadgeH = 40;

void giftBox(cairo_t* cr, int type, bool opened) {
    const Mount& m = kMounts[type - 1];
    BoxSize s = boxSize(type);
    Rgb col = hex(kBoxColour[type - 1]), rib = hex(kRibbon[type - 1]);
    // Converts a height above the box's bottom into cairo's downward y. The mounts and the box
    // edges below are kept as heights, and go through here when drawn.
    auto Y = [&](double yUp) { return s.h - yUp; };
    double lidTop = m.badgeY + 6;                        // the badge rests on the lid
    // Taking the lower of the two heights keeps the lid at least 26 deep. For type 3 the lid top
    // is 90.8 and the plate hangs at 85.9, so the lid goes down to 59.9 and is about 31 deep.
    double lidBottom = std::min(m.plateY, lidTop) - 26;  // the plate hangs from the lid edge
    double left = 8, right = s.w - 8;
    // Stacked presents (the tall types) get a lower box under the main one.
    double mainBottom = 4;
    // By the mount table this holds for types 2, 6 and 7. Type 2 is 257 high with its lid bottom
    // at about 173.6, so the main box starts at 78.6 and the second one fills the space beneath.
    if (s.h > 220) {
        mainBottom = lidBottom - 95;
        auto lower = [&](cairo_t* c) {
            roundRect(c, left - 2, Y(mainBottom), right - left + 4, mainBottom - 4 + 1, 14);
        };
        auto lowerBody = [&](cairo_t* c) {
            roundRect(c, left - 2, Y(mainBottom + 2), right - left + 4, mainBottom - 2, 14);
        };
        (void)lower;
        shadow(cr, lowerBody, 4);
        candy(cr, lowerBody, mix(col, rib, 0.5), 3);
        roundRect(cr, s.w * 0.42 - 10, Y(mainBottom + 2), 20, mainBottom - 4, 4);
        setRgb(cr, lighter(rib, 0.3));
        cairo_fill(cr);
    }
    auto body = [&](cairo_t* c) {
        // The body reaches 4 above the lid's lower edge. The lid is drawn later and covers that
        // strip, so no gap shows when it is shut.
        roundRect(c, left + 6, Y(lidBottom + 4), right - left - 12, lidBottom + 4 - mainBottom, 12);
    };
    shadow(cr, body, 4);
    candy(cr, body, col, 3);
    double rx = s.w * 0.42;
    roundRect(cr, rx - 12, Y(lidBottom), 24, lidBottom - mainBottom - 2, 4);
    setRgb(cr, rib);
    cairo_fill(cr);
    // Lid: shut on the box, or tipped open with light pouring out.
    cairo_save(cr);
    if (opened) {
        // The glow is drawn before the tilt is applied, so it stays upright over the opening, and
        // before the lid, which then lies in front of it.
        cairo_arc(cr, rx, Y(lidBottom), 70, M_PI, 2 * M_PI);
        setGradient(cr, cairo_pattern_create_radial(rx, Y(lidBottom), 10, rx, Y(lidBottom), 80),
                    {{0, {1, 1, 0.7}, 0.95}, {1, {1, 1, 0.7}, 0}});
        cairo_fill(cr);
        cairo_translate(cr, left, Y(lidBottom));
        // The two translations make the lid turn about its own lower left corner; without them it
        // would swing about the picture's origin. The angle is about 20 degrees anticlockwise,
        // lifting the right end. The lid and bow below use the same coordinates whether shut or
        // open.
        cairo_rotate(cr, -0.35);
        cairo_translate(cr, -left, -Y(lidBottom));
    }
    auto lid = [&](cairo_t* c) {
        roundRect(c, left, Y(lidTop), right - left, lidTop - lidBottom, 10);
    };
    candy(cr, lid, lighter(col, 0.1), 3);
    roundRect(cr, rx - 13, Y(lidTop), 26, lidTop - lidBottom, 3);
    setRgb(cr, rib);
    cairo_fill(cr);
    // Bow on the lid.
    for (int side = -1; side <= 1; side += 2) {
        candy(
            cr,
            [&](cairo_t* c) {
                cairo_save(c);
                cairo_translate(c, rx + side * 20, Y(lidTop + 14));
                // The angle changes sign with the side, so the outer ends of both loops droop. The
                // knot comes afterwards and covers the place where the loops meet.
                cairo_rotate(c, side * 0.5);
                cairo_scale(c, 22, 12);
                cairo_arc(c, 0, 0, 1, 0, 2 * M_PI);
                cairo_restore(c);
            },
            rib, 2.5);
    }
    candy(
        cr, [&](cairo_t* c) { cairo_arc(c, rx, Y(lidTop + 10), 9, 0, 2 * M_PI); }, rib, 2.5);
    // Ends the lid's tilt, so the hook stays exactly at the mount point on opened boxes too.
    cairo_restore(cr);
    // The hook the plate hangs from.
    cairo_arc(cr, m.plateX, Y(m.plateY), 5, 0, 2 * M_PI);
    setRgb(cr, hex(0xffe066));
    cairo_fill_preserve(cr);
    setRgb(cr, hex(0x7a3b12));
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
}

// The plate: 70 x 110, hung from (34, 107) above its bottom; the number sits at (39, 45).
void plate(cairo_t* cr, bool locked) {
    // The strings meet at (34, 3), the point that has to land on the box's hook. They run down to
    // y = 26, inside the card that starts at 22, and are drawn first so the card hides their ends.
    cairo_move_to(cr, 34, 3);
    cairo_line_to(cr, 20, 26);
    cairo_move_to(cr, 34, 3);
    cairo_line_to(cr, 50, 26);
    setRgb(cr, hex(0x7a3b12));
    cairo_set_line_width(cr, 2.5);
    cairo_stroke(cr);
    auto body = [](cairo_t* c) { roundRect(c, 4, 22, 64, 84, 16); };
    shadow(cr, body, 3);
    candy(cr, body, locked ? hex(0xc9b6e8) : hex(0xfff1c9), 3);
    cairo_arc(cr, 34, 30, 3.5, 0, 2 * M_PI);
    setRgb(cr, hex(0x7a3b12));
    cairo_fill(cr);
    if (locked) {
        // The shackle is an upper half circle whose ends, at x = 25 and 49, stop at the top of the
        // lock body, which spans 21 to 53 and is painted over them.
        cairo_arc(cr, 37, 56, 12, M_PI, 2 * M_PI);
        setRgb(cr, hex(0x6b5a80));
        cairo_set_line_width(cr, 6);
        cairo_stroke(cr);
        candy(
            cr, [](cairo_t* c) { roundRect(c, 21, 56, 32, 28, 6); }, hex(0xffc61a), 2.5);
        cairo_arc(cr, 37, 68, 4, 0, 2 * M_PI);
        setRgb(cr, hex(0x7a3b12));
        cairo_fill(cr);
    }
}

// Draws three stars, of which the first n are lit, so n = 2 leaves the right one dull and 0 would
// leave them all dull. The middle star is larger, with the others 28 to either side.
Surface levelStars(int n) {
    return draw(kBadgeW, kBadgeH, [n](cairo_t* cr) {
        auto p = [](cairo_t* c) { roundRect(c, 2, 8, kBadgeW - 4, kBadgeH - 10, 14); };
        candy(cr, p, hex(0x8a5cff), 2.5, false);
        for (int i = 0; i < 3; ++i) drawStar(cr, 22 + i * 28, 20, i == 1 ? 17 : 14, i < n);
    });
}

}  // namespace

// Wraps the type into the table, so 0 reads the last row and 8 the first. The 44 right of the hook
// holds the plate, which reaches 36 past its hanging point. Type 1 gives 157.77 + 44, cut to 201
// wide, and 95.78 + 40 + 24, cut to 159 high.
BoxSize boxSize(int type) {
    const Mount& m = kMounts[(type - 1 + 7) % 7];
    int w = std::max(200, static_cast<int>(m.plateX + 44));
    int h = static_cast<int>(std::max(m.badgeY + kBadgeH, m.plateY) + 24);
    return {w, h};
}

void previewMapPage(Content& c);

void makeLevelButtons(Content& c) {
    for (int t = 1; t <= 7; ++t) {
        BoxSize s = boxSize(t);
        for (bool opened : {false, true}) {
            char name[64];
            // The letter tells the two states apart: o for opened, l for closed. The preview
            // builds the same names to load these pictures, so both places must change together.
            std::snprintf(name, sizeof name, "launch/launch-level-box-%c%d.png", opened ? 'o' : 'l',
                          t);
            c.png(name, draw(s.w, s.h, [=](cairo_t* cr) { giftBox(cr, t, opened); }));
        }
    }
    Atlas& a = c.atlas("launch/launch.plist");
    for (int n = 1; n <= 3; ++n)
        a.add("launch-level-star" + std::to_string(n) + ".png", levelStars(n));
    a.add("launch-level-lock.png", draw(70, 110, [](cairo_t* cr) { plate(cr, true); }));
    a.add("launch-level-lblbg.png", draw(70, 110, [](cairo_t* cr) { plate(cr, false); }));
    for (int f = 0; f <= 9; ++f) {
        double t = f / 9.0;
        a.add("launch-unlock-" + std::to_string(f) + ".png", draw(160, 160, [t](cairo_t* cr) {
                  double fade = 1 - t;
                  // The square root makes the burst leap out and then slow down: at frame 1, t is
                  // 0.11 but the radius is already 40, a third of the way from 20 to 80. On frame
                  // 9 fade is 0 and the picture is empty.
                  starPath(cr, 80, 80, 20 + 60 * std::sqrt(t), 8 + 20 * t, 8, t);
                  cairo_set_source_rgba(cr, 1, 0.95, 0.6, 0.95 * fade);
                  cairo_fill(cr);
                  cairo_arc(cr, 80, 80, 14 + 50 * t, 0, 2 * M_PI);
                  cairo_set_source_rgba(cr, 1, 1, 1, 0.8 * fade);
                  cairo_set_line_width(cr, 6 * fade + 1);
                  cairo_stroke(cr);
              }));
    }
    // Lives panel 270 x 70: the count over the heart at (41, 36), the timer around x 150,
    // the add button at (w - 27, 33).
    a.add("bg_game_coins.png", draw(270, 70, [](cairo_t* cr) {
              auto p = [](cairo_t* c) { roundRect(c, 3, 5, 264, 60, 30); };
              shadow(cr, p, 3);
              candy(cr, p, hex(0x8a5cff), 3, false);
              roundRect(cr, 80, 15, 130, 40, 20);
              cairo_set_source_rgba(cr, 0.2, 0.1, 0.4, 0.35);
              cairo_fill(cr);
              // Id 11 falls to the default in drawItemIcon, which draws the heart.
              drawItemIcon(cr, 11, 41, 36, 78);
          }));
    auto addButton = [](Rgb col) {
        return draw(50, 50, [col](cairo_t* cr) {
            auto p = [](cairo_t* c) { cairo_arc(c, 25, 25, 21, 0, 2 * M_PI); };
            shadow(cr, p, 2);
            candy(cr, p, col, 2.5);
            crossPath(cr, 25, 25, 12);
            setRgb(cr, {1, 1, 1});
            cairo_fill(cr);
        });
    };
    a.add("btn_add_normal.png", addButton(hex(0x3cc95a)));
    a.add("btn_add_press.png", addButton(hex(0x2a9a44)));
    for (bool press : {false, true}) {
        c.png(press ? "launch/wheel_circle_icon_press.png" : "launch/wheel_circle_icon.png",
              draw(96, 96, [press](cairo_t* cr) {
                  auto p = [](cairo_t* k) { cairo_arc(k, 48, 48, 44, 0, 2 * M_PI); };
                  shadow(cr, p, 3);
                  candy(cr, p, press ? hex(0xd99a00) : hex(0xffc61a), 3);
                  Surface w = wheelPicture(72, false);
                  // The offset of 12 on each side centres a 72-pixel wheel in the 96-pixel button,
                  // leaving a coloured rim around it.
                  cairo_set_source_surface(cr, w.get(), 12, 12);
                  cairo_paint(cr);
              }));
    }
    // Comes last because the preview reads back the box pictures made above. It also needs the
    // rack, the background tile and the decoration frames, which must have been produced before
    // this function runs.
    previewMapPage(c);
}

// A picture of one map page for the docs: rack, boxes and plates where the game puts them.
void previewMapPage(Content& c) {
    auto load = [&](const std::string& rel) {
        // When a PNG cannot be read, cairo returns a surface in an error state, not null, and
        // using it as a source stops further drawing on that context. The file therefore has to
        // exist before load is called.
        return Surface(cairo_image_surface_create_from_png((c.res / rel).c_str()),
                       cairo_surface_destroy);
    };
    Surface rackPic = load("launch/launch-rack.png");
    Surface tile = load("launch/background/launch-bg-03.png");
    const double s = 0.3;
    Surface out = draw(1000 * s, 2210 * s, [&](cairo_t* cr) {
        // Everything below is placed in map units, 1000 wide and 2210 high, which come out as a
        // 300 x 663 picture.
        cairo_scale(cr, s, s);
        for (int y = 0; y < 2210; y += 600) {
            // The offset works out to 30, centring a tile 940 wide on the 1000-wide page. Steps of
            // 600 place four tiles, the last at 1800.
            cairo_set_source_surface(cr, tile.get(), -(940 - 1000) / 2.0, y);
            cairo_paint(cr);
        }
        cairo_set_source_surface(cr, rackPic.get(), 0, 0);
        cairo_paint(cr);
        // The decorations of this page, behind the boxes as on the map.
        Atlas& sheet = c.atlas("launch/launch.plist");
        for (const auto& d : c.decorations) {
            if (d.y >= 2210) continue;
            for (const auto& f : sheet.frames()) {
                if (f.name != d.img) continue;
                const double w = width(f.image), h = height(f.image);
                // Map positions count x from the page's middle and y up from its bottom. Type 2
                // decorations are placed by their lower right corner and other types by their
                // centre.
                const double left = 500 + d.x - (d.type == 2 ? w : w / 2);
                const double top = 2210 - d.y - (d.type == 2 ? h : h / 2);
                cairo_set_source_surface(cr, f.image.get(), left, top);
                cairo_paint(cr);
            }
        }
        std::ifstream in(c.tools / "level_places.json");
        auto doc = nlohmann::json::parse(in);
        for (auto& p : doc.at("places")) {
            // The box type must be 1 to 7, as it indexes the mounts directly. A missing key makes
            // at() throw, so a bad places file stops the run.
            int t = p.at("boxtype").get<int>(), lvl = p.at("level").get<int>();
            double x = 500 + p.at("x").get<double>(), y = 2210 - p.at("y").get<double>();
            BoxSize b = boxSize(t);
            // The level number stands in for progress: multiples of 3 show a closed box without a
            // badge, others an opened one with lvl % 3 stars. Level 5 is open with two stars.
            Surface box = load("launch/launch-level-box-" + std::string(lvl % 3 ? "o" : "l") +
                               std::to_string(t) + ".png");
            double bx = x - b.w / 2.0, by = y - b.h / 2.0;
            cairo_set_source_surface(cr, box.get(), bx, by);
            cairo_paint(cr);
            const Mount& m = kMounts[t - 1];
            cairo_save(cr);
            // Taking off 34 and 3, the plate's own hanging point, puts that point right on the
            // hook giftBox drew.
            cairo_translate(cr, bx + m.plateX - 34, by + b.h - m.plateY - 3);
            plate(cr, false);
            text(cr, (lvl < 10 ? "0" : "") + std::to_string(lvl), 39, 65,
                 {"DejaVu Sans", 30, true, hex(0xa8440d), {1, 1, 1}, 0});
            cairo_restore(cr);
            if (lvl % 3) {
                Surface badge = levelStars(lvl % 3);
                // The mount gives the badge's lower edge, while cairo places a picture by its top,
                // hence the extra kBadgeH. For type 1 the badge starts 159 - 95.78 - 40, about 23
                // below the top of the box.
                cairo_set_source_surface(cr, badge.get(), bx + m.badgeX,
                                         by + b.h - m.badgeY - kBadgeH);
                cairo_paint(cr);
            }
        }
    });
    writePng(c.docs / "map_page.png", out);
}

}  // namespace artgen
