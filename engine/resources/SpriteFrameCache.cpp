/*
 * Loads texture atlases described by property lists and keeps their pictures as sprite frames that
 * can be looked up by name. Each addSpriteFramesWithFile overload first checks whether the plist
 * is already loaded, then reads the atlas, settles on a texture and passes both to addFrames,
 * which validates and registers the entries. Two tables carry the state: _frames maps a name to
 * its frame, and _framesOfFile records which names each plist brought in, which also marks that
 * plist as loaded.
 */
#include "SpriteFrameCache.h"

#include "FileUtils.h"
#include "Log.h"
#include "PlistReader.h"
#include "TextureCache.h"

#include <cstdlib>
#include <vector>

namespace fe {

namespace {

// Reads the numbers of "{{x,y},{w,h}}" or "{x,y}"; false unless exactly `count` are found.
bool parseNumbers(const std::string& text, size_t count, float* out) {
    // Gathered here first, so out stays untouched unless the count is right. Braces, commas and
    // blanks are all mere separators: "{{1,2},{3,4}}" reads the same as "1 2 3 4". Empty text
    // gives no numbers and fails.
    std::vector<float> numbers;
    const char* p = text.c_str();
    while (*p) {
        if (*p == '{' || *p == '}' || *p == ',' || *p == ' ' || *p == '\t' || *p == '\n') {
            ++p;
            continue;
        }
        char* end = nullptr;
        float v = std::strtof(p, &end);
        // strtof leaves end at p when no number starts there; without this return the loop would
        // not advance.
        if (end == p) return false;
        numbers.push_back(v);
        p = end;
    }
    if (numbers.size() != count) return false;
    for (size_t i = 0; i < count; ++i) out[i] = numbers[i];
    return true;
}

// Like parsePoint and parseSize, leaves its output alone on failure, so a default set by the
// caller survives unreadable text.
bool parseRect(const Value& v, Rect& r) {
    float n[4];
    if (!parseNumbers(v.asString(), 4, n)) return false;
    r = Rect(n[0], n[1], n[2], n[3]);
    return true;
}

bool parsePoint(const Value& v, Point& p) {
    float n[2];
    if (!parseNumbers(v.asString(), 2, n)) return false;
    p = Point(n[0], n[1]);
    return true;
}

bool parseSize(const Value& v, Size& s) {
    float n[2];
    if (!parseNumbers(v.asString(), 2, n)) return false;
    s = Size(n[0], n[1]);
    return true;
}

// The region a frame takes in its texture, turned when stored rotated, must lie inside the
// picture; a packer never writes one that does not, so such an entry is broken.
bool liesInside(const Rect& rect, bool rotated, const Texture2D& texture) {
    // In a 128 x 128 texture, a 30 x 50 frame at (90, 0) fits upright, ending at column 120, but
    // not rotated, as it would then end at column 140.
    const float w = rotated ? rect.size.height : rect.size.width;
    const float h = rotated ? rect.size.width : rect.size.height;
    const float x = rect.origin.x, y = rect.origin.y;
    // Written as "not outside" so that NaN fails every test.
    return x >= 0 && y >= 0 && w >= 0 && h >= 0 &&
           x + w <= static_cast<float>(texture.getPixelsWide()) &&
           y + h <= static_cast<float>(texture.getPixelsHigh());
}

// Keeps the trailing slash so that a file name can be appended directly: "ui/hud.plist" gives
// "ui/", and "hud.plist" gives "".
std::string directoryOf(const std::string& path) {
    auto slash = path.rfind('/');
    return slash == std::string::npos ? "" : path.substr(0, slash + 1);
}

// The key names of one frame dictionary in a given format.
struct FrameKeys {
    const char* rect;
    const char* rotated;
    const char* offset;
    const char* sourceSize;
};
constexpr FrameKeys kFormat2Keys{"frame", "rotated", "offset", "sourceSize"};
constexpr FrameKeys kFormat3Keys{"textureRect", "textureRotated", "spriteOffset",
                                 "spriteSourceSize"};

}  // namespace

SpriteFrameCache* SpriteFrameCache::getInstance() {
    static SpriteFrameCache instance;
    return &instance;
}

std::string SpriteFrameCache::texturePathFor(const std::string& plist,
                                             const ValueMap& atlas) const {
    std::string textureName = Value(atlas)["metadata"]["textureFileName"].asString();
    if (textureName.empty()) {
        textureName = plist;
        // With no texture named, the plist's own name is used: "ui/hud.plist" gives "ui/hud.png".
        // The dot must come after the last slash, or "v1.2/hud" would be cut inside its folder
        // name.
        auto dot = textureName.rfind('.');
        auto slash = textureName.rfind('/');
        if (dot != std::string::npos && (slash == std::string::npos || dot > slash))
            textureName.erase(dot);
        return textureName + ".png";
    }
    // The texture lies beside the plist: first in the very folder the plist was found
    // in, else wherever the search paths find it under the plist's relative folder.
    std::string plistFull = FileUtils::getInstance()->fullPathForFilename(plist);
    std::string beside = directoryOf(plistFull) + textureName;
    // An empty plistFull would reduce beside to the bare texture name, which could match an
    // unrelated file.
    if (!plistFull.empty() && FileUtils::getInstance()->isFileExist(beside)) return beside;
    return directoryOf(plist) + textureName;
}

void SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist) {
    // Tested before any reading, so repeated calls for a loaded plist cost neither a parse nor a
    // texture load.
    if (isSpriteFramesWithFileLoaded(plist)) return;
    ValueMap atlas;
    if (!readAtlas(plist, atlas)) return;
    addFrames(plist, atlas, loadTexture(plist, texturePathFor(plist, atlas)));
}

void SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist,
                                               const std::string& textureFile) {
    if (isSpriteFramesWithFileLoaded(plist)) return;
    ValueMap atlas;
    if (!readAtlas(plist, atlas)) return;
    addFrames(plist, atlas, loadTexture(plist, textureFile));
}

void SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist, Texture2D* texture) {
    if (isSpriteFramesWithFileLoaded(plist)) return;
    if (!texture) {
        log("SpriteFrameCache: no texture for atlas %s", plist.c_str());
        return;
    }
    ValueMap atlas;
    if (!readAtlas(plist, atlas)) return;
    addFrames(plist, atlas, texture);
}

// Fills atlas only on success; on false the caller stops before a texture is loaded or anything is
// registered.
bool SpriteFrameCache::readAtlas(const std::string& plist, ValueMap& atlas) const {
    Value root = PlistReader::readFile(plist);
    if (root.isNull()) return false;  // the reader has said why
    if (!root.isMap()) {
        log("SpriteFrameCache: atlas %s is not a dictionary", plist.c_str());
        return false;
    }
    atlas = root.asValueMap();
    return true;
}

Texture2D* SpriteFrameCache::loadTexture(const std::string& plist,
                                         const std::string& textureFile) const {
    // Checked ahead of addImage so that the log line can name the atlas that wanted the texture.
    if (!FileUtils::getInstance()->isFileExist(textureFile)) {
        log("SpriteFrameCache: texture %s of atlas %s not found", textureFile.c_str(),
            plist.c_str());
        return nullptr;
    }
    return TextureCache::getInstance()->addImage(textureFile);  // logs when broken
}

void SpriteFrameCache::addFrames(const std::string& plist, const ValueMap& atlasMap,
                                 Texture2D* texture) {
    // loadTexture has already logged the reason.
    if (!texture) return;
    Value atlas(atlasMap);
    const Value& frames = atlas["frames"];
    if (!frames.isMap()) {
        log("SpriteFrameCache: atlas %s has no \"frames\" dictionary", plist.c_str());
        return;
    }
    const Value& formatValue = atlas["metadata"]["format"];
    // An atlas that states no format is read as format 2.
    int format = formatValue.isNull() ? 2 : formatValue.asInt();
    if (format < 1 || format > 3) {
        log("SpriteFrameCache: atlas %s has format %d; only 1, 2 and 3 are read", plist.c_str(),
            format);
        return;
    }
    // Formats 1 and 2 are read with the same key names; only format 3 has its own.
    const FrameKeys& keys = format == 3 ? kFormat3Keys : kFormat2Keys;
    // Creates the entry that marks the plist as loaded, even if every frame below is skipped. The
    // returns above come before it, so an atlas refused there can be tried again.
    auto& registered = _framesOfFile[plist];
    for (const auto& [name, entry] : frames.asValueMap()) {
        Rect rect;
        if (!parseRect(entry[keys.rect], rect)) {
            log("SpriteFrameCache: atlas %s: frame %s has no readable \"%s\", skipped",
                plist.c_str(), name.c_str(), keys.rect);
            continue;
        }
        Point offset;
        if (!entry[keys.offset].isNull()) parsePoint(entry[keys.offset], offset);
        // Without a source size the picture counts as untrimmed. The results of parsePoint and
        // parseSize are ignored on purpose: unreadable text leaves the zero offset and the
        // region's size in place.
        Size original = rect.size;
        if (!entry[keys.sourceSize].isNull()) parseSize(entry[keys.sourceSize], original);
        bool rotated = entry[keys.rotated].asBool();
        if (!liesInside(rect, rotated, *texture)) {
            log("SpriteFrameCache: atlas %s: frame %s lies outside its %dx%d texture, skipped",
                plist.c_str(), name.c_str(), texture->getPixelsWide(), texture->getPixelsHigh());
            continue;
        }
        // The name is not added to registered either, so removing this plist later does not take
        // away a frame that another source had registered first.
        if (_frames.at(name)) continue;  // the first registration stays
        SpriteFrame* frame =
            SpriteFrame::createWithTexture(texture, rect, rotated, offset, original);
        frame->setName(name);
        _frames.insert(name, frame);
        registered.insert(name);
    }
}

// A null frame or a name already taken is ignored, and the frame is renamed only once it is
// accepted. The name is not recorded under any plist.
void SpriteFrameCache::addSpriteFrame(SpriteFrame* frame, const std::string& name) {
    if (!frame || _frames.at(name)) return;
    frame->setName(name);
    _frames.insert(name, frame);
}

SpriteFrame* SpriteFrameCache::getSpriteFrameByName(const std::string& name) const {
    return _frames.at(name);
}

bool SpriteFrameCache::isSpriteFramesWithFileLoaded(const std::string& plist) const {
    return _framesOfFile.count(plist) > 0;
}

void SpriteFrameCache::removeSpriteFrameByName(const std::string& name) {
    _frames.erase(name);
}

// Drops the record of the plist together with its frames, so a later add reads the file afresh. An
// unknown plist changes nothing.
void SpriteFrameCache::removeSpriteFramesFromFile(const std::string& plist) {
    auto it = _framesOfFile.find(plist);
    if (it == _framesOfFile.end()) return;
    for (const auto& name : it->second) _frames.erase(name);
    _framesOfFile.erase(it);
}

void SpriteFrameCache::removeSpriteFramesFromTexture(Texture2D* texture) {
    // Entries are erased during the walk, so the loop goes over the names from keys() and not over
    // _frames itself.
    for (const auto& name : _frames.keys()) {
        if (_frames.at(name)->getTexture() == texture) _frames.erase(name);
    }
}

void SpriteFrameCache::removeUnusedSpriteFrames() {
    for (const auto& name : _frames.keys()) {
        // A count of 1 is taken to mean that the cache holds the last reference.
        if (_frames.at(name)->referenceCount() == 1) _frames.erase(name);
    }
}

// Both tables are emptied together; a leftover plist record would make the next add for that file
// return early with no frames.
void SpriteFrameCache::removeSpriteFrames() {
    _frames.clear();
    _framesOfFile.clear();
}

}  // namespace fe
