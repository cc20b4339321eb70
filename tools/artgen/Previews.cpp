// Pictures of assembled parts for the docs: the frames put together with the positions
// and anchors the screens use, so that a reviewer sees how the pieces meet (the tray with
// gems and needle, the cannon with a muzzle flash, the gun sight on a gem).
#include <cmath>
#include <functional>
#include <stdexcept>
#include <vector>

#include "Content.h"

namespace artgen {

namespace {

// A node-space canvas: y grows upwards from the origin, as on screen.
struct Stage {
    cairo_t* cr;
    std::vector<Atlas*> atlases;  // searched in order, as the frame cache keeps the first

    const Surface& frame(const std::string& name) const {
        for (const Atlas* a : atlases)
            for (const auto& f : a->frames())
                if (f.name == name) return f.image;
        throw std::runtime_error("preview: no frame " + name);
    }
    // A sprite of the frame at (x, y) with its anchor, turned clockwise by degrees.
    void sprite(const std::string& name, double x, double y, double ax = 0.5, double ay = 0.5,
                double degrees = 0, double scale = 1, double alpha = 1) const {
        const Surface& s = frame(name);
        const double w = width(s), h = height(s);
        cairo_save(cr);
        cairo_translate(cr, x, y);
        cairo_rotate(cr, -degrees * M_PI / 180);
        cairo_scale(cr, scale, scale);
        cairo_translate(cr, -ax * w, -ay * h + h);
        cairo_scale(cr, 1, -1);  // pictures are stored top row first
        cairo_set_source_surface(cr, s.get(), 0, 0);
        cairo_paint_with_alpha(cr, alpha);
        cairo_restore(cr);
    }
};

void tray(const Stage& st) {
    // The scale's own parts, 690 x 130, with five gems settled and the needle showing five.
    st.sprite("pool-bottom.png", 44, 0, 0, 0);
    st.sprite("pool-cover.png", 56, 22, 0, 0);
    const double panelX = 56 + width(st.frame("pool-cover.png")) / 2.0;
    st.sprite("pool-panel.png", panelX, -4, 0.5, 0);
    const int colours[] = {1, 1, 4, 6, 6};
    for (int i = 0; i < 5; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "block_%02d.png", colours[i]);
        st.sprite(name, (i + 0.5) * 70 + 86, 86, 0.5, 0.5, 0, 0.875);
    }
    const double angle = 5 * 10 - 35;
    const double needleH = height(st.frame("pool-pointer.png"));
    st.sprite("pool-pointer.png", panelX, -4 + 16 + std::abs(angle) / 35 * 7 - 3 * needleH, 0.5, -3,
              angle);
}

void cannon(const Stage& st) {
    const double aw = width(st.frame("artilery-bottom.png"));
    const double ah = height(st.frame("artilery-bottom.png"));
    st.sprite("artilery-bottom.png", aw / 2, ah / 2);
    const char* barrels[] = {"artilery-left.png", "artilery-center.png", "artilery-right.png"};
    for (int k = 0; k < 3; ++k) st.sprite(barrels[k], aw / 2 + 50 * (k - 1), ah / 2 + 30);
    // The left barrel mid-shot: its flash and bullet at the muzzle.
    const double bh = height(st.frame("artilery-left.png"));
    const double mx = aw / 2 - 50, my = ah / 2 + 30 - bh / 2;
    st.sprite("tools-artilery-fire-3.png", mx, my, 0.5, 0.5, 0, 0.7);
    st.sprite("artilery-bullet.png", mx, my - 60);
}

// A character-map label ("0123456789" from '0') drawn from its picture file, the text's
// lower left corner at (x, y).
void charLabel(cairo_t* cr, const fs::path& file, int cw, int ch, const std::string& digits,
               double x, double y) {
    Surface map(cairo_image_surface_create_from_png(file.c_str()), cairo_surface_destroy);
    for (size_t i = 0; i < digits.size(); ++i) {
        const int cell = digits[i] - '0';
        cairo_save(cr);
        cairo_translate(cr, x + double(i) * cw, y + ch);
        cairo_scale(cr, 1, -1);
        cairo_rectangle(cr, 0, 0, cw, ch);
        cairo_clip(cr);
        cairo_set_source_surface(cr, map.get(), -cell * cw, 0);
        cairo_paint(cr);
        cairo_restore(cr);
    }
}

const double cx = 320, cy = 480;  // the centre of a 640 x 960 screen

// What every level popup shows: panel, level label (level 12) and close button.
void popupFrame(const Stage& st, const Content& c) {
    st.sprite("popup-bg-front.png", cx, cy);
    const double pw = width(st.frame("popup-bg-front.png"));
    const double ph = height(st.frame("popup-bg-front.png"));
    // Level label: 262 x 64 centred at (cx, cy + 256).
    const double lx = cx - 131, ly = cy + 256 - 32;
    st.sprite("popup-tex-level.png", lx + 22, ly + 8, 0, 0);
    charLabel(st.cr, c.res / "popup/popup-num-gold.png", 26, 35, "12", lx + 218, ly + 5);
    st.sprite("popup-btn-close.png", cx + pw / 2 - 29, cy + ph / 2 - 68);
}

// Before the level: two stars won, best score 1280, Play.
void levelPopup(const Stage& st, const Content& c) {
    popupFrame(st, c);
    st.sprite("popup-level-star-back.png", cx, cy + 60);
    const double stars[3][2] = {{cx - 118.5, cy + 58.5}, {cx + 4, cy + 83}, {cx + 114, cy + 58.5}};
    for (int i = 0; i < 3; ++i)
        st.sprite((i < 2 ? "popup-star-h-" : "popup-star-") + std::to_string(i + 1) + ".png",
                  stars[i][0], stars[i][1]);
    st.sprite("popup-level-star-front.png", cx, cy + 60);
    // High-score label: the title's size, centred at (cx, cy - 36); number centred at 296.
    const double tw = width(st.frame("popup-tex-highscore.png"));
    const double th = height(st.frame("popup-tex-highscore.png"));
    const double hx = cx - tw / 2, hy = cy - 36 - th / 2;
    st.sprite("popup-tex-highscore.png", hx, hy, 0, 0);
    charLabel(st.cr, c.res / "popup/popup-num-white.png", 18, 31, "1280", hx + 296 - 2 * 18,
              hy + 26);
    st.sprite("popup-btn-back.png", cx, cy - 168);
    st.sprite("popup-btn-play.png", cx, cy - 168);
}

// After a lost level: the failure picture, the reason and Retry.
void lostPopup(const Stage& st, const Content& c) {
    popupFrame(st, c);
    const Surface& bg = st.frame("popup-failed-bg.png");
    st.sprite("popup-failed-bg.png", cx, cy);
    st.sprite("popup-text-failed.png", cx - width(bg) / 2.0 + 255, cy - height(bg) / 2.0 + 290);
    cairo_save(st.cr);
    cairo_translate(st.cr, cx, cy - 126);
    cairo_scale(st.cr, 1, -1);
    const TextStyle reason{"Comic Neue", 28, true, hex(0x5a2340), {1, 1, 1}, 0};
    text(st.cr, "The tray is full!", 0, -16, reason);
    text(st.cr, "Try again?", 0, 17, reason);
    cairo_restore(st.cr);
    st.sprite("popup-btn-retry-back.png", cx, cy - 206);
    st.sprite("popup-btn-retry.png", cx, cy - 206);
}

// A button back stretched to width w the way the nine-slice sprite does it: the 60-point
// ends stay, the middle band from 60 to 140 stretches.
void stretchedBack(const Stage& st, const std::string& name, double x, double y, double w) {
    const Surface& s = st.frame(name);
    const double sw = width(s), sh = height(s);
    const double parts[3][3] = {{0, 60, 0}, {60, sw - 120, 60}, {sw - 60, 60, w - 60}};
    for (const auto& p : parts) {
        const double dw = &p == &parts[1] ? w - 120 : 60;
        cairo_save(st.cr);
        cairo_translate(st.cr, x - w / 2 + p[2], y - sh / 2);
        cairo_rectangle(st.cr, 0, 0, dw, sh);
        cairo_clip(st.cr);
        cairo_translate(st.cr, 0, sh);
        cairo_scale(st.cr, dw / p[1], -1);
        cairo_set_source_surface(st.cr, s.get(), -p[0], 0);
        cairo_paint(st.cr);
        cairo_restore(st.cr);
    }
}

void words(const Stage& st, const std::string& s, double x, double y, const TextStyle& style) {
    cairo_save(st.cr);
    cairo_translate(st.cr, x, y);
    cairo_scale(st.cr, 1, -1);
    text(st.cr, s, 0, 0, style);
    cairo_restore(st.cr);
}

// The game-over popup: play on with the laser, or give up.
void gameOverPopup(const Stage& st) {
    st.sprite("popup-bg-front.png", cx, cy);
    // The item box at scale 0.7, its number hidden.
    const double ix = cx - 116, iy = cy + 76;
    st.sprite("item-popup-itembox.png", ix, iy, 0.5, 0.5, 0, 0.7);
    st.sprite("item-popup-light.png", ix, iy, 0.5, 0.5, 20, 0.7);
    st.sprite("item-bigicon-2.png", ix, iy - 4 * 0.7, 0.5, 0.5, 0, 0.7);
    st.sprite("gameover-line.png", cx, cy - 70);
    const TextStyle ink{"Comic Neue", 38, true, hex(0x5a2340), {1, 1, 1}, 0};
    words(st, "Play on?", cx + 106, cy + 130,
          {"DejaVu Serif Condensed", 40, true, hex(0x5a2340), {1, 1, 1}, 0});
    words(st, "Laser", cx + 110, cy + 60, ink);
    TextStyle small = ink;
    small.size = 28;
    words(st, "Zaps one colour", cx + 100, cy - 24 + 16, small);
    words(st, "from the tray", cx + 100, cy - 24 - 17, small);
    stretchedBack(st, "popup-btn-back.png", cx - 32, cy - 148, 320);
    st.sprite("popup-btn-playon.png", cx - 32, cy - 148);
    // The laser icon right of the play-on button, the sight's glow at (0, 90) inside it.
    const double lx = cx - 32 + 160 + 32, ly = cy - 148 + 18;
    const Surface& icon = st.frame("lasergun-icon.png");
    st.sprite("lasergun-icon.png", lx, ly);
    st.sprite("gunsight-light-point.png", lx - width(icon) / 2.0, ly - height(icon) / 2.0 + 90);
    st.sprite("popup-btn-back.png", cx, cy - 246);
    st.sprite("popup-btn-giveup.png", cx, cy - 246);
}

// The settings corner, closed or opened, with the row of host buttons along the bottom
// edge (the share button steps aside while the panel is open).
void settingsCorner(const Stage& st, const Content& c, bool open) {
    if (open) {
        st.sprite("setting-background.png", 0, 0, 0, 0);
        st.sprite("setting-bgm-on.png", 40, 199);
        st.sprite("setting-effect-off.png", 124, 172);
        st.sprite("setting-help.png", 176, 110);
        st.sprite("setting-back.png", 203, 35);
    }
    st.sprite("setting-button.png", 0, 0, 0, 0);
    if (!open) st.sprite("setting-share.png", 180, 40);
    st.sprite("setting-more.png", 310, 40);
    st.sprite("setting-rate.png", 440, 40);
    Surface web(cairo_image_surface_create_from_png((c.res / "launch/privacypolicy.png").c_str()),
                cairo_surface_destroy);
    cairo_save(st.cr);
    cairo_translate(st.cr, 570 - width(web) / 2.0, 40 + height(web) / 2.0);
    cairo_scale(st.cr, 1, -1);
    cairo_set_source_surface(st.cr, web.get(), 0, 0);
    cairo_paint(st.cr);
    cairo_restore(st.cr);
}

// The lives display of the map's upper left corner: three lives, 18:42 to the next.
void livesDisplay(const Stage& st, const Content& c) {
    const Surface& bg = st.frame("bg_game_coins.png");
    const double w = width(bg), h = height(bg);
    st.sprite("bg_game_coins.png", w / 2, h / 2);
    words(st, "3", 41, 36, {"Liberation Sans", 28, false, {1, 1, 1}, {0, 0, 0}, 0});
    words(st, "18:42", 150, h / 2, {"Liberation Sans", 24, false, {1, 1, 1}, {0, 0, 0}, 0});
    st.sprite("btn_add_normal.png", w - 27, 33);
    Surface wheel(
        cairo_image_surface_create_from_png((c.res / "launch/wheel_circle_icon.png").c_str()),
        cairo_surface_destroy);
    cairo_save(st.cr);
    cairo_translate(st.cr, 585 - width(wheel) / 2.0, h / 2 + height(wheel) / 2.0);
    cairo_scale(st.cr, 1, -1);
    cairo_set_source_surface(st.cr, wheel.get(), 0, 0);
    cairo_paint(st.cr);
    cairo_restore(st.cr);
}

// The booster popup offering the laser, its container at the 0.8 it grows to.
void boosterPopup(const Stage& st) {
    cairo_translate(st.cr, cx, cy);
    cairo_scale(st.cr, 0.8, 0.8);
    cairo_translate(st.cr, -cx, -cy);
    const double bx = cx + 80, by = cy - 30;
    st.sprite("item-popup-bg.png", bx, by);
    // The item box: box, pack count, turning light and the bobbing icon.
    const double ix = bx - 245, iy = by + 68;
    const double w = width(st.frame("item-popup-itembox.png"));
    const double h = height(st.frame("item-popup-itembox.png"));
    const double ox = ix - w / 2, oy = iy - h / 2;
    st.sprite("item-popup-itembox.png", ox + w / 2, oy + h / 2);
    st.sprite("item-popup-num6.png", ox + w / 2 + 100, oy + h / 2 - 70);
    st.sprite("item-popup-light.png", ox + w / 2, oy + h / 2, 0.5, 0.5, 20);
    st.sprite("item-bigicon-2.png", ox + w / 2, oy + h / 2 - 4);
    const TextStyle ink{"Comic Neue", 48, true, hex(0x5a2340), {1, 1, 1}, 0};
    TextStyle small = ink;
    small.size = 28;
    words(st, "Laser", bx + 60, by + 176, ink);
    words(st, "Zaps one colour from", bx + 60, by + 103 + 16, small);
    words(st, "the tray and the board.", bx + 60, by + 103 - 17, small);
    st.sprite("item-popup-close.png", cx + 328, cy + 190);
    st.sprite("popup-btn-back.png", cx, cy - 214);
    st.sprite("popup-btn-buy.png", cx, cy - 214);
    const double stars[5][3] = {
        {-300, 168, 1.2}, {-266, -94, 1.2}, {316, 112, 1.2}, {336, 22, 1.0}, {306, -98, 0.8}};
    for (const auto& star : stars)
        st.sprite("tools-flashstar.png", cx + star[0], cy + star[1], 0.5, 0.5, 0, star[2]);
}

// A preview canvas in node space: the backdrop, then y flipped to grow upwards from
// originY, as the screens place their nodes.
Surface stagePicture(int w, int h, Rgb backdrop, double originY,
                     const std::function<void(cairo_t*)>& body) {
    return draw(w, h, [&](cairo_t* cr) {
        setRgb(cr, backdrop);
        cairo_paint(cr);
        cairo_translate(cr, 0, originY);
        cairo_scale(cr, 1, -1);
        body(cr);
    });
}

const Rgb kDusk{0.35, 0.3, 0.45};  // behind the popups, as the dimmed screen

}  // namespace

void makePreviews(Content& c) {
    Atlas& game = c.atlas("game/game.plist");
    Atlas& plus = c.atlas("game/items-plus.plist");
    Surface out = draw(980, 300, [&](cairo_t* cr) {
        cairo_set_source_rgb(cr, 0.93, 0.91, 0.98);
        cairo_paint(cr);
        cairo_save(cr);
        cairo_translate(cr, 20, 200);
        cairo_scale(cr, 1, -1);
        tray(Stage{cr, {&game}});
        cairo_restore(cr);
        cairo_save(cr);
        cairo_translate(cr, 760, 220);
        cairo_scale(cr, 1, -1);
        Stage gun{cr, {&plus}};
        cannon(gun);
        cairo_restore(cr);
        text(cr, "tray: five gems, needle at five", 365, 280,
             {"DejaVu Sans", 16, false, {0.2, 0.15, 0.3}, {1, 1, 1}, 0});
        text(cr, "cannon firing its left barrel", 850, 280,
             {"DejaVu Sans", 16, false, {0.2, 0.15, 0.3}, {1, 1, 1}, 0});
    });
    fs::create_directories(c.docs);
    writePng(c.docs / "play_parts.png", out);

    Atlas& popup = c.atlas("popup/popup.plist");
    Atlas& english = c.atlas("text-en.plist");
    Surface pop = stagePicture(1280, 960, kDusk, 960, [&](cairo_t* cr) {
        levelPopup(Stage{cr, {&popup, &english}}, c);
        cairo_translate(cr, 640, 0);
        lostPopup(Stage{cr, {&popup, &english}}, c);
    });
    writePng(c.docs / "level_popup.png", pop);

    Atlas& items = c.atlas("game/items.plist");
    // The popups below show the screen's middle 720 points.
    Surface booster = stagePicture(640, 720, kDusk, 840, [&](cairo_t* cr) {
        boosterPopup(Stage{cr, {&items, &plus}});
    });
    writePng(c.docs / "booster_popup.png", booster);

    Surface over = stagePicture(640, 720, kDusk, 840, [&](cairo_t* cr) {
        gameOverPopup(Stage{cr, {&popup, &items, &plus}});
    });
    writePng(c.docs / "game_over_popup.png", over);

    Atlas& setting = c.atlas("popup/setting.plist");
    // Over the day sky of the map behind it.
    Surface corner = stagePicture(640, 420, {0.55, 0.78, 0.98}, 420, [&](cairo_t* cr) {
        settingsCorner(Stage{cr, {&setting}}, c, false);
        cairo_translate(cr, 0, 130);
        cairo_rectangle(cr, 0, 0, 640, 290);
        cairo_set_source_rgb(cr, 0.62, 0.82, 1.0);
        cairo_fill(cr);
        settingsCorner(Stage{cr, {&setting}}, c, true);
    });
    writePng(c.docs / "settings_corner.png", corner);

    Atlas& map = c.atlas("launch/launch.plist");
    Surface lives = draw(640, 120, [&](cairo_t* cr) {
        cairo_set_source_rgb(cr, 0.55, 0.78, 0.98);
        cairo_paint(cr);
        const Stage st{cr, {&map}};
        // Placed with its anchor (0, 1) at (10, H - 10): its top 10 below the screen's.
        cairo_translate(cr, 10, 10 + height(st.frame("bg_game_coins.png")));
        cairo_scale(cr, 1, -1);
        livesDisplay(st, c);
    });
    writePng(c.docs / "lives_display.png", lives);
}

}  // namespace artgen
