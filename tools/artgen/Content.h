#pragma once
// Where generated files go and the sprite sheets being filled. Every maker function
// adds its pictures here; main writes the sheets at the end.
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "Draw.h"

namespace artgen {

namespace fs = std::filesystem;

struct Frame {
    std::string name;
    Surface image;
};

// One sprite sheet: a plist (relative to the resource root) and its texture beside it.
class Atlas {
public:
    explicit Atlas(std::string plist) : _plist(std::move(plist)) {}
    void add(const std::string& name, const Surface& image);
    const std::string& plist() const { return _plist; }
    const std::vector<Frame>& frames() const { return _frames; }
    // Packs the frames on shelves (2 px apart), writes texture and plist under res and a
    // labelled contact sheet under docs.
    void write(const fs::path& res, const fs::path& docs) const;

private:
    std::string _plist;
    std::vector<Frame> _frames;
};

// A decoration of the map's decoration list: kind, frame and place (from the map's centre
// line and bottom); the map picture for the docs draws them.
struct Decoration {
    int type;
    std::string img;
    double x, y;
};

class Content {
public:
    Content(fs::path res, fs::path docs, fs::path tools)
        : res(std::move(res)), docs(std::move(docs)), tools(std::move(tools)) {}
    const fs::path res, docs, tools;

    Atlas& atlas(const std::string& plist);
    // Writes a picture file (straight alpha PNG) at a path relative to res.
    void png(const std::string& rel, const Surface& image) const;
    // Writes a text file at a path relative to res.
    void textFile(const std::string& rel, const std::string& body) const;
    fs::path prepare(const std::string& rel) const;  // creates the folders of res/rel
    void writeAtlases() const;
    std::vector<Decoration> decorations;  // filled by the map maker

private:
    std::map<std::string, Atlas> _atlases;
};

// Writes a straight-alpha PNG; cairo keeps premultiplied pixels and un-premultiplies.
void writePng(const fs::path& path, const Surface& image);
// Writes an uncompressed RGBA8888 PVR v3 file with premultiplied alpha.
void writePvr(const fs::path& path, const Surface& image);

// Pictures reused across screens (help pages and the wheel show gems and boosters).
// drawGem: gem of colour 1..12 in a size x size box with its top-left at (x, y).
void drawGem(cairo_t* cr, int colour, double x, double y, double size);
Rgb gemColour(int colour);
// drawItemIcon: booster or life icon (eid 1 cannon, 2 laser, 3 shuffle, 11 life),
// centred at (cx, cy) in a box of size s.
void drawItemIcon(cairo_t* cr, int eid, double cx, double cy, double s);
// The candy-style star used by badges, targets and popups.
void drawStar(cairo_t* cr, double cx, double cy, double r, bool lit);

// Buttons: the stretchable back (room for a fixed centre band from x 60 to 140) and a
// language-neutral front symbol: "play", "next", "retry", "playon", "giveup", "buy".
Surface buttonBack(Rgb colour);
Surface buttonFront(const std::string& symbol);
// A round candy button with a symbol drawn by the callback in a 100 x 100 box.
Surface roundButton(int size, Rgb colour, const std::function<void(cairo_t*)>& symbol);

// A picture with words: the same frame name in "text-en.plist" and "text-ch.plist".
void addTextFrame(Content& c, const std::string& name, int w, int h, const std::string& en,
                  const std::string& zh, Rgb fill, Rgb outline,
                  const std::function<void(cairo_t*)>& backdrop = {}, double textCx = -1);

// The gift-box sizes by box type 1..7 (the plate and badge places fall on each box).
struct BoxSize {
    int w, h;
};
BoxSize boxSize(int type);

// The prize wheel, size x size; without prizes for the small map button.
Surface wheelPicture(int size, bool withPrizes);

// The makers, one per area of the game.
void makeGems(Content& c);
void makeIcons(Content& c);
void makeGameScreen(Content& c);
void makeItems(Content& c);
void makeMap(Content& c);
void makeLevelButtons(Content& c);
void makePopups(Content& c);
void makeSettingsAndHelp(Content& c);
void makeWheel(Content& c);
void makeParticles(Content& c);
void makeSounds(Content& c);
void makeTexts(Content& c);
void makeFonts(Content& c);
// Assembled parts for the docs; runs after the makers have filled the sheets.
void makePreviews(Content& c);

}  // namespace artgen
