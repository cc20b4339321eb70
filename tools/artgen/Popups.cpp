// Popups: the level panel with its stars, the result and failure pieces, the game-over
// popup, and the shared buttons.
#include <cmath>
#include <cstdio>
#include <string>

#include "Content.h"

namespace artgen {

namespace {

// Outline colour shared by the level and high-score titles. The failure word passes its own.
const Rgb kBrown = hex(0x7a3b12);

// Lays one path chosen by name, then paints that same path several times. A name that matches no
// branch falls through to the last one and draws the buy symbol, so a misspelt name gives a wrong
// picture and no error.
void symbol(cairo_t* cr, const std::string& s) {
    // Symbols are drawn in a 100 x 100 box, white with a dark outline.
    cairo_new_path(cr);
    if (s == "play") {
        cairo_move_to(cr, 30, 18);
        cairo_line_to(cr, 82, 50);
        cairo_line_to(cr, 30, 82);
        cairo_close_path(cr);
    } else if (s == "next") {
        // The second triangle starts at x 52, exactly where the tip of the first ends (18 + 34),
        // so the pair spans 18 to 86.
        for (int k = 0; k < 2; ++k) {
            double x = 18 + k * 34;
            cairo_move_to(cr, x, 22);
            cairo_line_to(cr, x + 34, 50);
            cairo_line_to(cr, x, 78);
            cairo_close_path(cr);
        }
    } else if (s == "retry") {
        cairo_arc(cr, 50, 52, 30, -0.4, 1.5 * M_PI - 0.1);
        // Runs back along the inner radius. Cairo joins the two arcs with a straight line and the
        // close joins the other ends, which makes an open ring 14 units thick with its gap at the
        // upper right, where the arrowhead goes.
        cairo_arc_negative(cr, 50, 52, 16, 1.5 * M_PI - 0.1, -0.4);
        cairo_close_path(cr);
        cairo_move_to(cr, 52, 6);
        cairo_line_to(cr, 74, 22);
        cairo_line_to(cr, 50, 38);
        cairo_close_path(cr);
    } else if (s == "playon") {
        cairo_move_to(cr, 14, 20);
        cairo_line_to(cr, 60, 50);
        cairo_line_to(cr, 14, 80);
        cairo_close_path(cr);
        crossPath(cr, 76, 50, 18);
    } else if (s == "giveup") {
        xMarkPath(cr, 50, 50, 36);
    } else if (s == "share") {
        cairo_arc(cr, 28, 50, 12, 0, 2 * M_PI);
        // Without a new sub-path, cairo_arc would draw a line from the end of the previous circle
        // to the start of this one.
        cairo_new_sub_path(cr);
        cairo_arc(cr, 72, 26, 12, 0, 2 * M_PI);
        cairo_new_sub_path(cr);
        cairo_arc(cr, 72, 74, 12, 0, 2 * M_PI);
        linePath(cr, {{28, 45}, {72, 21}, {72, 31}, {28, 55}, {72, 79}, {72, 69}});
        cairo_close_path(cr);
    } else {  // buy: add the pack
        crossPath(cr, 50, 50, 36);
    }
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    // cairo_fill clears the current path, so a copy is kept to lay the same shape again for the
    // outline and the white fill.
    cairo_path_t* path = cairo_copy_path(cr);
    cairo_set_source_rgba(cr, 0.25, 0.1, 0.2, 0.35);
    cairo_save(cr);
    cairo_translate(cr, 0, 3);
    cairo_fill(cr);
    cairo_restore(cr);
    // Outline first and the white fill over it: where parts of a symbol overlap, the
    // fill hides the inner edges, so only the outer outline shows.
    cairo_append_path(cr, path);
    setRgb(cr, hex(0x5a2340));
    // The stroke straddles the edge and the white fill then covers its inner half, so about 3.5 of
    // the 7 units stay visible around a shape such as play.
    cairo_set_line_width(cr, 7);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke_preserve(cr);
    setRgb(cr, {1, 1, 1});
    cairo_fill(cr);
    // The caller owns the path returned by cairo_copy_path and has to free it.
    cairo_path_destroy(path);
}

Surface star(int size, bool lit) {
    return draw(size, size,
                [=](cairo_t* cr) { drawStar(cr, size / 2.0, size / 2.0, size * 0.42, lit); });
}

}  // namespace

Surface buttonBack(Rgb colour) {
    // 200 x 82: the corners live in the 60-point ends, the middle band stretches.
    return draw(200, 82, [colour](cairo_t* cr) {
        // The radius is half the height of 70, so the ends are half circles. The corners run from
        // x 4 to 39 and from 161 to 196, inside the ends that stretchedBack keeps unstretched. A
        // radius above 56 would reach into the stretching band.
        auto p = [](cairo_t* c) { roundRect(c, 4, 4, 192, 70, 35); };
        shadow(cr, p, 4);
        candy(cr, p, colour, 4);
    });
}

Surface buttonFront(const std::string& s) {
    return draw(72, 72, [&](cairo_t* cr) {
        // Maps the 100-unit symbol box onto the 72-pixel picture.
        cairo_scale(cr, 0.72, 0.72);
        symbol(cr, s);
    });
}

// The caller's sym draws in the same 100 x 100 box as symbol(). It is scaled to 62% of the button
// and centred, so size 76 gives a box about 47 pixels wide starting about 14.4 pixels in.
Surface roundButton(int size, Rgb colour, const std::function<void(cairo_t*)>& sym) {
    return draw(size, size, [&](cairo_t* cr) {
        double r = size / 2.0 - 4;
        auto p = [=](cairo_t* c) { cairo_arc(c, size / 2.0, size / 2.0, r, 0, 2 * M_PI); };
        shadow(cr, p, 3);
        candy(cr, p, colour, 3.5);
        cairo_save(cr);
        double s = size * 0.62 / 100;
        // The translation comes before the scale because its offset is in pixels. It puts the
        // box's point (50, 50) on the centre of the button.
        cairo_translate(cr, size / 2.0 - 50 * s, size / 2.0 - 50 * s);
        cairo_scale(cr, s, s);
        sym(cr);
        cairo_restore(cr);
    });
}

// Adds a frame of the same name and size to the English and the Chinese atlas, so a layout can use
// either without changing positions. A negative textCx centres the words in the frame.
void addTextFrame(Content& c, const std::string& name, int w, int h, const std::string& en,
                  const std::string& zh, Rgb fill, Rgb outline,
                  const std::function<void(cairo_t*)>& backdrop, double textCx) {
    for (int lang = 0; lang < 2; ++lang) {
        const std::string& words = lang ? zh : en;
        Surface s = draw(w, h, [&](cairo_t* cr) {
            // The backdrop is optional, and calling an empty std::function would throw. It is
            // painted first so that the words lie on top.
            if (backdrop) backdrop(cr);
            double cx = textCx >= 0 ? textCx : w / 2.0;
            // With a given centre, the limit is twice the distance to the nearer edge, less 8:
            // centre 100 in a width of 400 gives 192. A textCx close to 0 or to w would make it
            // negative.
            double maxW = textCx >= 0 ? 2 * std::min(cx, w - cx) - 8 : w - 12;
            // Text size and outline follow the frame height: 50 gives 31 and 3. Below a height of
            // about 33 the outline stays at 2.
            TextStyle st{lang ? "Droid Sans Fallback" : "DejaVu Sans",
                         h * 0.62,
                         true,
                         fill,
                         outline,
                         std::max(2.0, h * 0.06)};
            text(cr, words, cx, h / 2.0, st, maxW);
        });
        c.atlas(lang ? "text-ch.plist" : "text-en.plist").add(name, s);
    }
}

// makePreviews finds these frames by name and throws when one is missing, so this has to run
// before it, and a renamed frame has to be renamed there too.
void makePopups(Content& c) {
    Atlas& a = c.atlas("popup/popup.plist");
    // Panel 560 x 660: a title band at the top for the level label, room for the star
    // ribbon, the score and one or two buttons; the close button sits on the top-right.
    a.add("popup-bg-front.png", draw(560, 660, [](cairo_t* cr) {
              auto body = [](cairo_t* c) { roundRect(c, 10, 30, 540, 620, 60); };
              shadow(cr, body, 8, 0.3);
              candy(cr, body, hex(0xffa8cf), 6, false);
              // The pale sheet starts at y 110 and the title band ends at 118, so the band is
              // painted later to cover the sheet's top edge.
              roundRect(cr, 34, 110, 492, 514, 44);
              setRgb(cr, hex(0xfff4f9));
              cairo_fill(cr);
              // Scalloped title band.
              auto band = [](cairo_t* c) { roundRect(c, 60, 34, 440, 84, 40); };
              candy(cr, band, hex(0xff5fa2), 4);
              Rand rnd(3);
              for (int i = 0; i < 26; ++i) {
                  // With these ranges the dots reach at most from 42 to 518 across and 122 to 618
                  // down, which keeps them below the title band and within the sheet's extent.
                  cairo_arc(cr, rnd.uniform(50, 510), rnd.uniform(130, 610), rnd.uniform(3, 8), 0,
                            2 * M_PI);
                  cairo_set_source_rgba(cr, 1, 0.6, 0.8, 0.25);
                  cairo_fill(cr);
              }
          }));
    a.add("popup-btn-close.png",
          roundButton(76, hex(0xff4d5e), [](cairo_t* cr) { symbol(cr, "giveup"); }));
    a.add("popup-back-stencil.png", draw(320, 320, [](cairo_t* cr) {
              starPath(cr, 160, 168, 158, 78, 5);
              setRgb(cr, {1, 1, 1});
              cairo_fill(cr);
          }));
    // Star ribbon: the three stars stand at (-118.5, -1.5), (4, 23) and (114, -1.5) from
    // its centre; the front piece covers their lower tips.
    a.add("popup-level-star-back.png", draw(440, 180, [](cairo_t* cr) {
              auto p = [](cairo_t* c) {
                  cairo_move_to(c, 10, 120);
                  cairo_curve_to(c, 120, 40, 320, 40, 430, 120);
                  cairo_line_to(c, 430, 160);
                  cairo_curve_to(c, 320, 90, 120, 90, 10, 160);
                  cairo_close_path(c);
              };
              candy(cr, p, hex(0xb78cff), 4);
              // The star positions converted to picture pixels from the centre (220, 90), with y
              // turned downwards: 220 - 118.5 = 101.5 and 90 + 1.5 = 91.5 for the left star, 224
              // and 90 - 23 = 67 for the middle one. Moving a star means changing levelPopup as
              // well.
              for (double x : {101.5, 224.0, 334.0}) {
                  // The exact comparison holds because x is copied unchanged from the same literal
                  // in the list.
                  double y = x == 224.0 ? 67 : 91.5;
                  cairo_arc(cr, x, y, 50, 0, 2 * M_PI);
                  cairo_set_source_rgba(cr, 0.45, 0.25, 0.6, 0.35);
                  cairo_fill(cr);
              }
          }));
    a.add("popup-level-star-front.png", draw(440, 180, [](cairo_t* cr) {
              auto p = [](cairo_t* c) {
                  cairo_move_to(c, 30, 150);
                  cairo_curve_to(c, 140, 110, 300, 110, 410, 150);
                  cairo_line_to(c, 410, 176);
                  cairo_curve_to(c, 300, 136, 140, 136, 30, 176);
                  cairo_close_path(c);
              };
              candy(cr, p, hex(0xff5fa2), 3);
          }));
    for (int i = 1; i <= 3; ++i) {
        // The middle star is larger than its neighbours. Each star gets an unlit frame and a lit
        // "-h-" frame of equal size, so one can replace the other in place.
        int size = i == 2 ? 170 : 150;
        char name[32];
        std::snprintf(name, sizeof name, "popup-star-%d.png", i);
        a.add(name, star(size, false));
        std::snprintf(name, sizeof name, "popup-star-h-%d.png", i);
        a.add(name, star(size, true));
    }
    a.add("popup-btn-back.png", buttonBack(hex(0x3cc95a)));
    a.add("popup-btn-retry-back.png", buttonBack(hex(0xffa21f)));
    for (const char* s : {"play", "next", "retry", "playon", "giveup"})
        a.add(std::string("popup-btn-") + s + ".png", buttonFront(s));
    a.add("popup-btn-share-normal.png",
          roundButton(90, hex(0x3d86ff), [](cairo_t* cr) { symbol(cr, "share"); }));
    // Same size and symbol as the normal state, only darker, so nothing shifts when the two are
    // swapped.
    a.add("popup-btn-share-selected.png",
          roundButton(90, hex(0x2a5fc0), [](cairo_t* cr) { symbol(cr, "share"); }));
    // Failure: the word picture is centred at (255, 290) of this 510 x 400 piece.
    a.add("popup-failed-bg.png", draw(510, 400, [](cairo_t* cr) {
              auto p = [](cairo_t* c) { roundRect(c, 36, 24, 438, 352, 46); };
              candy(cr, p, hex(0xc9b6e8), 5, false);
              // The word's centre is 290 up from the bottom, which is 110 down from the top. Its
              // 84-high frame therefore covers y 68 to 152, and the pale sheet starts at 150 to
              // leave that area to the word.
              roundRect(cr, 58, 150, 394, 204, 32);
              setRgb(cr, hex(0xf5efff));
              cairo_fill(cr);
              // A broken candy.
              drawGem(cr, 10, 200, 170, 110);
              linePath(cr, {{255, 165}, {245, 200}, {262, 225}, {250, 285}});
              setRgb(cr, hex(0x5a4b70));
              cairo_set_line_width(cr, 5);
              cairo_stroke(cr);
          }));
    a.add("gameover-line.png", draw(420, 10, [](cairo_t* cr) {
              roundRect(cr, 2, 2, 416, 6, 3);
              // The colour is the same at all three stops and only the opacity changes, so the
              // line fades out towards both ends.
              setGradient(
                  cr, cairo_pattern_create_linear(0, 0, 420, 0),
                  {{0, {1, 0.4, 0.65}, 0}, {0.5, {1, 0.4, 0.65}, 1}, {1, {1, 0.4, 0.65}, 0}});
              cairo_fill(cr);
          }));

    // Word pictures. The level title sits left of its number (which starts 196 points to
    // its right); the high-score title leaves a slot centred at x 296 for the number.
    addTextFrame(c, "popup-tex-level.png", 190, 50, "LEVEL", "关卡", {1, 1, 1}, kBrown);
    addTextFrame(
        c, "popup-tex-highscore.png", 400, 64, "BEST", "最高分", hex(0xffe066), kBrown,
        [](cairo_t* cr) {
            // The slot runs from x 206 to 386, so its middle is 296, where levelPopup centres the
            // number. The title is centred at 100 with a limit of 192, which ends at 196 and
            // leaves 10 pixels before the slot.
            roundRect(cr, 206, 8, 180, 48, 24);
            cairo_set_source_rgba(cr, 0.55, 0.2, 0.35, 0.35);
            cairo_fill(cr);
        },
        100);
    addTextFrame(c, "popup-text-failed.png", 320, 84, "FAILED", "失败了", hex(0xffe0f0),
                 hex(0x6a2a7a));
}

}  // namespace artgen
