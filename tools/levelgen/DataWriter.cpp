/*
 * Reads map places from JSON and renders layouts and level lists as property-list XML. The two
 * plist functions only build strings in memory; writeTextFile is the one that touches the disk for
 * output. Failures are reported by value: an empty list from reading, false from writing. All
 * values written are numbers, so nothing needs XML escaping.
 */
#include "DataWriter.h"

#include <nlohmann/json.hpp>

#include <cstdio>
#include <fstream>
#include <sstream>

namespace {

const char* const kHeader =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
    "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
    "<plist version=\"1.0\">\n";

std::string integer(int v) {
    return "<integer>" + std::to_string(v) + "</integer>";
}

std::string real(double v) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "<real>%.1f</real>", v);
    return buf;
}

}  // namespace

std::vector<LevelPlace> readLevelPlaces(const std::string& jsonPath) {
    std::vector<LevelPlace> places;
    std::ifstream in(jsonPath);
    if (!in) return places;
    // The last argument turns parse exceptions off; broken JSON comes back as a discarded value,
    // which the next line tests before looking inside.
    const nlohmann::json doc = nlohmann::json::parse(in, nullptr, false);
    if (doc.is_discarded() || !doc.contains("places") || !doc["places"].is_array()) return places;
    for (const auto& p : doc["places"]) {
        if (!p.is_object()) continue;
        LevelPlace place;
        place.level = p.value("level", 0);
        place.x = p.value("x", 0.0);
        place.y = p.value("y", 0.0);
        place.boxType = p.value("boxtype", 0);
        // An entry without a "level" key got 0 above and is dropped here, while missing
        // coordinates or box type simply stay 0.
        if (place.level >= 1) places.push_back(place);
    }
    return places;
}

std::string mapPlist(const Layout& layout) {
    std::ostringstream out;
    out << kHeader << "<dict>\n";
    out << "  <key>Height</key>" << integer(layout.width) << "\n";
    out << "  <key>Width</key>" << integer(layout.height) << "\n";
    out << "  <key>Floor</key>" << integer(layout.floors) << "\n";
    out << "  <key>Gems</key>\n  <array>\n";
    // The swap in numbers: a gem at column 2, row 5 is written with x 5 and y 2.
    for (const GemPlace& g : layout.gems)
        out << "    <dict><key>floor</key>" << integer(g.floor) << "<key>x</key>" << integer(g.y)
            << "<key>y</key>" << integer(g.x) << "<key>type</key>" << integer(0) << "</dict>\n";
    out << "  </array>\n</dict>\n</plist>\n";
    return out.str();
}

std::string levelListPlist(const std::vector<LevelEntry>& levels,
                           const std::vector<LevelPlace>& places) {
    std::ostringstream out;
    out << kHeader << "<dict>\n";
    for (const LevelEntry& l : levels) {
        out << "  <key>" << l.level << "</key>\n  <dict>\n";
        out << "    <key>backgroundtype</key>" << integer(1) << "\n";
        out << "    <key>map</key>" << integer(l.map) << "\n";
        out << "    <key>difficulty</key>" << integer(l.difficulty) << "\n";
        out << "    <key>items</key><array>";
        for (int item : l.items) out << integer(item);
        out << "</array>\n";
        out << "    <key>targetscore3</key>" << integer(l.targetScore3) << "\n";
        // Each match writes its own three keys, so a level should occur once in places or its dict
        // would repeat them.
        for (const LevelPlace& p : places)
            if (p.level == l.level) {
                out << "    <key>x</key>" << real(p.x) << "\n";
                out << "    <key>y</key>" << real(p.y) << "\n";
                out << "    <key>boxtype</key>" << integer(p.boxType) << "\n";
            }
        out << "  </dict>\n";
    }
    out << "</dict>\n</plist>\n";
    return out.str();
}

// Binary mode keeps the newlines as they are, and an existing file is replaced. If the path cannot
// be opened, the insertion does nothing and the result is false.
bool writeTextFile(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    return static_cast<bool>(out);
}
