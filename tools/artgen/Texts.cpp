// Language files and the fonts the labels use.
#include <fstream>
#include <iterator>
#include <sstream>
#include <stdexcept>
#include <utility>
#include <vector>

#include "Content.h"

namespace artgen {

namespace {

using Pairs = std::vector<std::pair<const char*, const char*>>;

// One "key" = "value"; line per text. Values hold no quote, no "/*" and no "////" (such
// lines are skipped by the reader); a line break is written as backslash-n.
std::string languageFile(const char* title, const Pairs& pairs) {
    std::string o = std::string("/* Fondelia texts: ") + title + " */\n";
    for (auto& [k, v] : pairs) {
        std::string value = v;
        // A value the reader would lose stops the run with its key in the message, so no
        // incomplete language file is written.
        if (value.find('"') != std::string::npos || value.find("/*") != std::string::npos ||
            value.find("////") != std::string::npos)
            throw std::runtime_error(std::string("text not storable: ") + k);
        // Yields lines such as "model_life" = "Life Pack"; with the value copied byte for byte.
        o += std::string("\"") + k + "\" = \"" + value + "\";\n";
    }
    return o;
}

// Both tables hold the same keys in the same order. Nothing compares them, so a key added or
// renamed here needs the same change in the Chinese table. The doubled backslash in a value puts a
// backslash and an n into the file, which keeps the entry on one line.
const Pairs kEnglish = {
    {"model_cannon", "Cannon"},
    {"model_laser", "Laser"},
    {"model_spell", "Sunflower"},
    {"model_life", "Life Pack"},
    {"model_cannon_des", "Blasts three matching candies off the board."},
    {"model_laser_des", "Zaps one colour from the tray and the board."},
    {"model_spell_des", "Shuffles the colours of all the candies."},
    {"model_life_des", "Six extra lives, right away!"},
    {"game_fail_des", "The tray is full!\\nTry again?"},
    {"game_fail_quit_des", "You left the level.\\nGive it another go!"},
    {"game_over_use_booster", "Play on?"},
    {"share_content", "I'm playing Fondelia, a sweet candy puzzle. Can you beat my score?"},
    {"g_sUserGuideStep1", "Tap a candy that nothing covers to put it on the tray."},
    {"g_sUserGuideStep2", "Three of a kind on the tray vanish. Don't fill all 7 places!"},
    {"g_sUserGuideStep3", "Stuck? Cannon, laser and sunflower clear the way."},
    {"checkin_had", "You've had today's spin. Come back tomorrow!"},
    {"checkin_network_fail", "No connection. Please try again later."},
    {"hint_no_winning_move", "No winning move left: try a booster"},
};

// These bytes reach the language file unconverted, so the encoding of this source file is also the
// encoding of the output.
const Pairs kChinese = {
    {"model_cannon", "加农炮"},
    {"model_laser", "激光枪"},
    {"model_spell", "向日葵"},
    {"model_life", "生命礼包"},
    {"model_cannon_des", "从棋盘上轰掉三颗相同的糖果。"},
    {"model_laser_des", "清除托盘和棋盘上同色的糖果。"},
    {"model_spell_des", "把棋盘上所有糖果的颜色重新打乱。"},
    {"model_life_des", "立即获得六条生命！"},
    {"game_fail_des", "托盘满了！\\n再试一次吧？"},
    {"game_fail_quit_des", "你离开了这一关。\\n再来一次吧！"},
    {"game_over_use_booster", "继续游戏？"},
    {"share_content", "我在玩 Fondelia，一款甜甜的糖果消除游戏。来挑战我的分数吧！"},
    {"g_sUserGuideStep1", "点击没有被压住的糖果，把它放到托盘上。"},
    {"g_sUserGuideStep2", "托盘上三颗相同的糖果会消除，别把七个位置占满！"},
    {"g_sUserGuideStep3", "卡住了？加农炮、激光枪和向日葵帮你开路。"},
    {"checkin_had", "今天已经转过了，明天再来吧！"},
    {"checkin_network_fail", "网络连接失败，请稍后再试。"},
    {"hint_no_winning_move", "已经没有能赢的走法了：试试道具吧"},
};

// Checks for the source first, so that a font package not yet installed gives a message saying how
// to get it. Existing targets are overwritten, which lets the tool be run again over earlier
// output.
void copyFile(const fs::path& from, const fs::path& to) {
    if (!fs::exists(from))
        throw std::runtime_error("missing " + from.string() +
                                 " (scripts/make-content.sh installs the font packages)");
    fs::create_directories(to.parent_path());
    fs::copy_file(from, to, fs::copy_options::overwrite_existing);
}

}  // namespace

// Each table is checked and assembled in full before its file is handed over, so a refused text
// throws before that file is written.
void makeTexts(Content& c) {
    c.textFile("share/local/Localized_en", languageFile("English", kEnglish));
    c.textFile("share/local/Localized_zh", languageFile("简体中文", kChinese));
}

void makeFonts(Content& c) {
    // The engine's font table looks each face name up as "fonts/<name>.ttf" beside the
    // game, so every face is shipped under that name (FreeType reads the OpenType outlines
    // of Comic Neue whatever the file is called). Each one is an open-licensed stand-in of
    // similar weight and feel; Chinese text falls back to Droid Sans Fallback.
    struct Font {
        // Used three times: as the name of the copied file, as the key in fonts.json and in the
        // README line.
        const char* face;
        // Points into one of the path strings below, which live until the function ends.
        const char* file;
        const char* family;
    };
    const std::string comic = "/usr/share/fonts/opentype/comic-neue/ComicNeue-Bold.otf";
    const std::string liberation =
        "/usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf";
    const std::string dejavuBold = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
    const std::string dejavuSerif =
        "/usr/share/fonts/truetype/dejavu/DejaVuSerifCondensed-Bold.ttf";
    const std::string droid = "/usr/share/fonts/truetype/droid/DroidSansFallbackFull.ttf";
    const std::string dejavu = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    // Two faces may share one source, as Arial and Helvetica do; the font is then copied once
    // under each name.
    const Font fonts[] = {
        {"Marker Felt", comic.c_str(), "Comic Neue Bold"},
        {"Arial", liberation.c_str(), "Liberation Sans Regular"},
        {"Helvetica", liberation.c_str(), "Liberation Sans Regular"},
        {"AvenirNext-Heavy", dejavuBold.c_str(), "DejaVu Sans Bold"},
        {"AmericanTypewriter-CondensedBold", dejavuSerif.c_str(), "DejaVu Serif Condensed Bold"},
    };
    // Both texts grow in the same loop that copies the fonts, so the mapping, the README and the
    // files on disk agree.
    std::string
        map = "{\n  \"fonts\": {\n",
        readme =
            "Open-licensed fonts from Debian packages, copied by tools/artgen with their\n"
            "licence texts: Comic Neue (SIL OFL 1.1), Liberation Sans (SIL OFL 1.1),\n"
            "DejaVu Sans and DejaVu Serif Condensed (Bitstream Vera licence, public domain\n"
            "changes), Droid Sans Fallback (Apache 2.0, Chinese glyphs).\n\n"
            "The game asks for fonts by face name; each file is named after the face it\n"
            "stands in for:\n";
    for (size_t i = 0; i < std::size(fonts); ++i) {
        const Font& f = fonts[i];
        std::string file = std::string(f.face) + ".ttf";
        copyFile(f.file, c.res / "fonts" / file);
        // JSON allows no comma after the last entry, so the fifth and last line ends without one.
        // Names go in unescaped and must not contain quotes or backslashes.
        map += "    \"" + std::string(f.face) + "\": \"fonts/" + file + "\"" +
               (i + 1 < std::size(fonts) ? ",\n" : "\n");
        readme += "  " + file + " is " + f.family + "\n";
    }
    // Droid Sans Fallback has the Chinese glyphs but no Latin letters, digits or symbols
    // such as the star; DejaVu Sans fills those in, so a mixed label never shows a box.
    copyFile(droid, c.res / "fonts" / "DroidSansFallbackFull.ttf");
    // These two are copied under their own names, outside the face table, because they serve as
    // fallbacks and do not stand in for a face.
    copyFile(dejavu, c.res / "fonts" / "DejaVuSans.ttf");
    readme +=
        "  DroidSansFallbackFull.ttf is Droid Sans Fallback, for Chinese text\n"
        "  DejaVuSans.ttf is DejaVu Sans, for digits and symbols the other fonts lack\n\n"
        "fonts.json lists the same mapping.\n";
    const std::pair<const char*, const char*> licences[] = {
        {"LICENSE-ComicNeue.txt", "/usr/share/doc/fonts-comic-neue/copyright"},
        {"LICENSE-Liberation.txt", "/usr/share/doc/fonts-liberation2/copyright"},
        {"LICENSE-DejaVu.txt", "/usr/share/doc/fonts-dejavu-core/copyright"},
        {"LICENSE-DroidSansFallback.txt", "/usr/share/doc/fonts-droid-fallback/copyright"},
    };
    for (auto& [to, from] : licences) copyFile(from, c.res / "fonts" / to);
    // Closes the face table and adds the default, which must be one of the files copied above;
    // Arial.ttf holds Liberation Sans. The fallback list puts the Chinese font before DejaVu Sans.
    map +=
        "  },\n  \"default\": \"fonts/Arial.ttf\",\n"
        "  \"fallback\": [\"fonts/DroidSansFallbackFull.ttf\", \"fonts/DejaVuSans.ttf\"]\n}\n";
    // Written after the copies, so a font or licence that cannot be found throws before the
    // mapping is produced.
    c.textFile("fonts/fonts.json", map);
    c.textFile("fonts/README.txt", readme);
}

}  // namespace artgen
