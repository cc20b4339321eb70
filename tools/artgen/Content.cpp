/*
 * Gathers named images into sprite sheets and writes them out, with helpers for single PNG, text
 * and PVR files. Makers ask Content for a sheet by its plist path and add frames; a sheet reaches
 * the disk in writeAtlases, so frames added later are missing from the output. Writing a sheet
 * packs its frames, paints them onto one texture, records their places in a plist and draws a
 * labelled contact sheet.
 */
#include "Content.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <stdexcept>

namespace artgen {

// Names become keys of the plist's frames dictionary, so a repeated one throws. The stored Surface
// shares its pixels with the caller, and drawing into it afterwards changes the frame too.
void Atlas::add(const std::string& name, const Surface& image) {
    for (auto& f : _frames)
        if (f.name == name) throw std::runtime_error("frame added twice: " + name);
    _frames.push_back({name, image});
}

namespace {

// Points into the atlas's own frame vector, so it is valid while that vector stays unchanged;
// write() also uses the address to match a frame with its place.
struct Placed {
    const Frame* frame;
    int x, y;
};

// Shelf packing: tallest frames first, rows left to right, a width near the square root
// of the total area so the sheet stays roughly square.
std::vector<Placed> pack(const std::vector<Frame>& frames, int pad, int& outW, int& outH) {
    std::vector<const Frame*> order;
    double area = 0;
    int widest = 0;
    for (auto& f : frames) {
        order.push_back(&f);
        area += double(width(f.image) + pad) * (height(f.image) + pad);
        widest = std::max(widest, width(f.image) + pad * 2);
    }
    std::stable_sort(order.begin(), order.end(), [](const Frame* a, const Frame* b) {
        return height(a->image) > height(b->image);
    });
    // At least widest, so any frame fits on an empty row. Four 98x98 frames with pad 2 have area
    // 40000 and a limit near 220: two fit (x goes 2, 102, 202), the third would end at 302 and
    // wraps, and the sheet comes out 202x202.
    int limit = std::max(widest, static_cast<int>(std::ceil(std::sqrt(area) * 1.1)));
    std::vector<Placed> out;
    int x = pad, y = pad, rowH = 0, usedW = 0;
    for (auto* f : order) {
        int w = width(f->image), h = height(f->image);
        if (x + w + pad > limit) {
            x = pad;
            y += rowH + pad;
            rowH = 0;
        }
        out.push_back({f, x, y});
        x += w + pad;
        // x already includes the gap after the frame, which doubles as the sheet's right margin.
        usedW = std::max(usedW, x);
        rowH = std::max(rowH, h);
    }
    outW = usedW;
    outH = y + rowH + pad;
    return out;
}

// Covers what element text needs; quotes stay as they are, so the result is not meant for
// attribute values.
std::string xmlEscape(const std::string& s) {
    std::string o;
    for (char ch : s) {
        if (ch == '&')
            o += "&amp;";
        else if (ch == '<')
            o += "&lt;";
        else if (ch == '>')
            o += "&gt;";
        else
            o += ch;
    }
    return o;
}

std::string rectText(int x, int y, int w, int h) {
    return "{{" + std::to_string(x) + "," + std::to_string(y) + "},{" + std::to_string(w) + "," +
           std::to_string(h) + "}}";
}

}  // namespace

void Atlas::write(const fs::path& res, const fs::path& docs) const {
    int W = 0, H = 0;
    auto placed = pack(_frames, 2, W, H);
    Surface sheet = newSurface(W, H);
    {
        Pen cr(sheet);
        for (auto& p : placed) {
            // Outside its own picture the source is transparent, so painting the whole sheet
            // leaves frames already placed untouched.
            cairo_set_source_surface(cr, p.frame->image.get(), p.x, p.y);
            cairo_paint(cr);
        }
    }
    fs::path plistPath = res / _plist;
    fs::create_directories(plistPath.parent_path());
    std::string texName = plistPath.stem().string() + ".png";
    writePng(plistPath.parent_path() / texName, sheet);

    std::string o =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
        "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
        "<plist version=\"1.0\">\n<dict>\n    <key>frames</key>\n    <dict>\n";
    // Entries keep the order of adding, not of packing. pack() places each frame once, so the
    // search by address finds a match.
    for (auto& f : _frames) {
        const Placed* p = nullptr;
        for (auto& q : placed)
            if (q.frame == &f) p = &q;
        int w = width(f.image), h = height(f.image);
        o += "        <key>" + xmlEscape(f.name) + "</key>\n        <dict>\n";
        o += "            <key>frame</key>\n            <string>" + rectText(p->x, p->y, w, h) +
             "</string>\n";
        // Frames are neither trimmed nor rotated, hence the zero offset and a source rectangle of
        // the full size.
        o += "            <key>offset</key>\n            <string>{0,0}</string>\n";
        o += "            <key>rotated</key>\n            <false/>\n";
        o += "            <key>sourceColorRect</key>\n            <string>" + rectText(0, 0, w, h) +
             "</string>\n";
        o += "            <key>sourceSize</key>\n            <string>{" + std::to_string(w) + "," +
             std::to_string(h) + "}</string>\n        </dict>\n";
    }
    o += "    </dict>\n    <key>metadata</key>\n    <dict>\n";
    o += "        <key>format</key>\n        <integer>2</integer>\n";
    o += "        <key>textureFileName</key>\n        <string>" + texName + "</string>\n";
    o += "        <key>size</key>\n        <string>{" + std::to_string(W) + "," +
         std::to_string(H) + "}</string>\n";
    o += "    </dict>\n</dict>\n</plist>\n";
    std::ofstream(plistPath, std::ios::binary) << o;

    // Contact sheet: every frame in a grid cell with its name and size under it.
    const int cell = 200, label = 30, cols = 6;
    int n = static_cast<int>(_frames.size());
    // Rounds up: 7 frames give (7 + 5) / 6 = 2 rows.
    int rows = (n + cols - 1) / cols;
    Surface contact = draw(cols * cell, rows * (cell + label) + 40, [&](cairo_t* cr) {
        cairo_set_source_rgb(cr, 0.93, 0.93, 0.95);
        cairo_paint(cr);
        text(cr, _plist + "  (" + std::to_string(W) + "x" + std::to_string(H) + ")",
             cols * cell / 2.0, 20, {"DejaVu Sans", 18, true, {0.1, 0.1, 0.2}, {1, 1, 1}, 0});
        for (int i = 0; i < n; ++i) {
            auto& f = _frames[i];
            // The integer division picks the row: frame 8 lands at x = 400, y = 40 + 230 = 270.
            double x = (i % cols) * cell, y = 40 + (i / cols) * (cell + label);
            // Checkerboard so transparency shows.
            for (int cy = 0; cy < cell - 8; cy += 12)
                for (int cx = 0; cx < cell - 8; cx += 12) {
                    bool dark = ((cx + cy) / 12) % 2;
                    cairo_set_source_rgb(cr, dark ? 0.8 : 0.9, dark ? 0.8 : 0.9,
                                         dark ? 0.82 : 0.92);
                    cairo_rectangle(cr, x + 4 + cx, y + 4 + cy, std::min(12, cell - 8 - cx),
                                    std::min(12, cell - 8 - cy));
                    cairo_fill(cr);
                }
            int w = width(f.image), h = height(f.image);
            // Brings large frames down to 188 on the longer side but enlarges none: 376x94 gets
            // 0.5, 50x50 stays at 1.
            double s = std::min(1.0, (cell - 12.0) / std::max(w, h));
            cairo_save(cr);
            cairo_translate(cr, x + cell / 2.0 - w * s / 2, y + (cell - 4) / 2.0 - h * s / 2);
            cairo_scale(cr, s, s);
            cairo_set_source_surface(cr, f.image.get(), 0, 0);
            cairo_paint(cr);
            cairo_restore(cr);
            TextStyle st{"DejaVu Sans", 11, false, {0.1, 0.1, 0.2}, {1, 1, 1}, 0};
            text(cr, f.name, x + cell / 2.0, y + cell + 2, st, cell - 6);
            text(cr, std::to_string(w) + "x" + std::to_string(h), x + cell / 2.0, y + cell + 16, st,
                 cell - 6);
        }
    });
    // The folder goes into the file name, so sheets with equal names in different folders stay
    // apart: game/game.plist gives game_game.png.
    std::string sheetName = _plist;
    std::replace(sheetName.begin(), sheetName.end(), '/', '_');
    fs::create_directories(docs);
    writePng(docs / (fs::path(sheetName).stem().string() + ".png"), contact);
}

// Creates the sheet on first use. Map nodes do not move, so a returned reference stays valid while
// further sheets are added.
Atlas& Content::atlas(const std::string& plist) {
    auto it = _atlases.find(plist);
    if (it == _atlases.end()) it = _atlases.emplace(plist, Atlas(plist)).first;
    return it->second;
}

fs::path Content::prepare(const std::string& rel) const {
    fs::path p = res / rel;
    fs::create_directories(p.parent_path());
    return p;
}

void Content::png(const std::string& rel, const Surface& image) const {
    writePng(prepare(rel), image);
}

void Content::textFile(const std::string& rel, const std::string& body) const {
    std::ofstream(prepare(rel), std::ios::binary) << body;
}

void Content::writeAtlases() const {
    for (auto& [name, a] : _atlases) a.write(res, docs);
}

// Does not create folders, so the target's folder must exist. A cairo failure becomes an
// exception.
void writePng(const fs::path& path, const Surface& image) {
    if (cairo_surface_write_to_png(image.get(), path.c_str()) != CAIRO_STATUS_SUCCESS)
        throw std::runtime_error("cannot write " + path.string());
}

void writePvr(const fs::path& path, const Surface& image) {
    // Pending drawing must reach the pixel memory before it is read directly.
    cairo_surface_flush(image.get());
    int w = width(image), h = height(image);
    int stride = cairo_image_surface_get_stride(image.get());
    const unsigned char* px = cairo_image_surface_get_data(image.get());
    std::vector<unsigned char> out;
    // Writes the low byte first whatever the host's byte order: 0x03525650 becomes 50 56 52 03.
    auto u32 = [&](uint32_t v) {
        for (int i = 0; i < 4; ++i) out.push_back((v >> (8 * i)) & 255);
    };
    u32(0x03525650);  // version
    u32(0x02);        // flags: premultiplied alpha
    const unsigned char fmt[8] = {'r', 'g', 'b', 'a', 8, 8, 8, 8};
    out.insert(out.end(), fmt, fmt + 8);
    u32(0);  // colour space: linear RGB
    u32(0);  // channel type: unsigned byte, normalised
    u32(h);
    u32(w);
    u32(1);  // depth
    u32(1);  // surfaces
    u32(1);  // faces
    u32(1);  // mipmaps
    u32(0);  // metadata size
    for (int y = 0; y < h; ++y) {
        // Cairo rows may be padded, so each starts at a multiple of the stride; the output rows
        // are packed tightly.
        const uint32_t* row = reinterpret_cast<const uint32_t*>(px + y * stride);
        for (int x = 0; x < w; ++x) {
            uint32_t v = row[x];  // cairo: premultiplied ARGB in native order
            // Reorders to red, green, blue, alpha: 0x80402010 becomes 40 20 10 80.
            out.push_back((v >> 16) & 255);
            out.push_back((v >> 8) & 255);
            out.push_back(v & 255);
            out.push_back((v >> 24) & 255);
        }
    }
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(out.data()), static_cast<std::streamsize>(out.size()));
}

}  // namespace artgen
