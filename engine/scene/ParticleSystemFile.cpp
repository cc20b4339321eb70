// Loading a particle system from a Particle Designer property list.
#include "FileUtils.h"
#include "Image.h"
#include "Log.h"
#include "ParticleSystem.h"
#include "PlistReader.h"
#include "TextureCache.h"

#include <zlib.h>

#include <cstring>
#include <filesystem>
#include <map>

namespace fe {

namespace {

// Far beyond any particle picture; refuses a hostile stream's unbounded growth.
constexpr size_t kMaxInflated = 32u << 20;

// A missing key reads as 0, just like an entry that holds 0. Callers that must tell the two apart
// test values.count() first, as positionType does below.
float number(const ValueMap& values, const char* key) {
    auto it = values.find(key);
    return it == values.end() ? 0.0f : it->second.asFloat();
}

// A code or a kind read as an int; text beyond any int (1e30, nan) reads as 0, since
// converting such a float is undefined.
int wholeNumber(const ValueMap& values, const char* key) {
    // Both comparisons are false for NaN, so it falls to 0 with the out-of-range values. The
    // bounds lie inside a 32-bit int, and a fraction is cut toward zero, so 1.9 gives 1.
    const float v = number(values, key);
    return v > -1e9f && v < 1e9f ? static_cast<int>(v) : 0;
}

// The four channel names are appended to the prefix, so "startColor" reads startColorRed,
// startColorGreen and so on. A missing channel is 0, and that goes for alpha too.
Color4F colour(const ValueMap& values, const std::string& prefix) {
    return {number(values, (prefix + "Red").c_str()), number(values, (prefix + "Green").c_str()),
            number(values, (prefix + "Blue").c_str()), number(values, (prefix + "Alpha").c_str())};
}

// Gathers six bits a character and writes a byte whenever eight are waiting. "TWFu" has the values
// 19, 22, 5 and 46 and comes out as the bytes 77, 97 and 110. Bytes are appended, so the caller
// passes an empty vector.
bool base64Decode(const std::string& text, std::vector<unsigned char>& out) {
    static const std::string kAlphabet =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    unsigned buffer = 0;
    int bits = 0;
    for (char ch : text) {
        if (ch == '=') break;
        if (ch == '\n' || ch == '\r' || ch == ' ' || ch == '\t') continue;
        auto v = kAlphabet.find(ch);
        if (v == std::string::npos) return false;
        // Bits already written stay in the buffer and drop off its top as it shifts. That is well
        // defined for an unsigned type, and the 0xFF mask below hides them from the next byte.
        buffer = (buffer << 6) | static_cast<unsigned>(v);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            out.push_back(static_cast<unsigned char>((buffer >> bits) & 0xFF));
        }
    }
    // Up to six bits may be left over here and are dropped: "TQ==" yields the byte 77 and leaves
    // four. Text that gives no byte at all counts as a failure.
    return !out.empty();
}

// gzip or zlib streams are inflated; anything else is taken as it is.
bool inflateIfCompressed(std::vector<unsigned char>& data) {
    bool gzip = data.size() > 2 && data[0] == 0x1f && data[1] == 0x8b;
    // A zlib header read as one big-endian number is a multiple of 31: 0x789c is 30876, or 31 *
    // 996. The test keeps other data that happens to start with 0x78 from being taken for a
    // stream.
    bool zlib = data.size() > 2 && data[0] == 0x78 && ((data[0] << 8) | data[1]) % 31 == 0;
    if (!gzip && !zlib) return true;
    z_stream zs;
    std::memset(&zs, 0, sizeof zs);
    // 15 is the largest window and the added 32 makes zlib detect a gzip or zlib header by itself,
    // so one path serves both kinds.
    if (inflateInit2(&zs, 15 + 32) != Z_OK) return false;
    std::vector<unsigned char> out;
    unsigned char chunk[16384];
    zs.next_in = data.data();
    zs.avail_in = static_cast<uInt>(data.size());
    int rc = Z_OK;
    while (rc == Z_OK) {
        zs.next_out = chunk;
        zs.avail_out = sizeof chunk;
        rc = inflate(&zs, Z_NO_FLUSH);
        if (rc != Z_OK && rc != Z_STREAM_END) break;
        // The output is kept before the end of the stream is acted on, because the call that
        // returns Z_STREAM_END usually delivers the last bytes too.
        out.insert(out.end(), chunk, chunk + (sizeof chunk - zs.avail_out));
        // Checked after the append, so the vector can pass the limit by at most one 16384-byte
        // chunk. A stream that ends beyond the limit is refused as well, since its Z_STREAM_END is
        // overwritten.
        if (out.size() > kMaxInflated) rc = Z_MEM_ERROR;
        // All input is used and the chunk still has room, so the stream was cut short. With a full
        // chunk, zlib may still hold output, and the loop must go round again.
        if (rc == Z_OK && zs.avail_in == 0 && zs.avail_out != 0) rc = Z_DATA_ERROR;
    }
    inflateEnd(&zs);
    if (rc != Z_STREAM_END) return false;
    // The caller's bytes are replaced only after a complete stream; on failure they are left as
    // they were.
    data = std::move(out);
    return true;
}

// The slash is kept so that a name can be appended directly: "fx/a.plist" gives "fx/". A path
// without a slash gives an empty prefix.
std::string directoryOf(const std::string& path) {
    auto slash = path.rfind('/');
    return slash == std::string::npos ? "" : path.substr(0, slash + 1);
}

// Effects such as a gem's crush are made many times a level; their file is parsed once and
// again only when it changes on disk. Null when it cannot be read (the reader says why).
const Value* readParticleFile(const std::string& plist) {
    namespace fs = std::filesystem;
    struct Entry {
        fs::file_time_type written;
        // Compared along with the time, so a rewrite within one tick of the file clock is still
        // noticed if the length changed.
        std::uintmax_t size = 0;
        Value root;
    };
    static std::map<std::string, Entry> cache;
    std::string path = FileUtils::getInstance()->fullPathForFilename(plist);
    std::error_code ec;
    fs::file_time_type written{};
    std::uintmax_t size = 0;
    if (!path.empty()) written = fs::last_write_time(path, ec);
    // Skipped once the time could not be read, so that ec keeps the first error and the file
    // counts as not cacheable.
    if (!path.empty() && !ec) size = fs::file_size(path, ec);
    bool cacheable = !path.empty() && !ec;
    // The pointer handed out leads into the static map. Adding other files does not move it, but
    // rereading a changed file replaces the value in place, so callers should use it at once and
    // not store it.
    if (auto it = cache.find(path);
        cacheable && it != cache.end() && it->second.written == written && it->second.size == size)
        return &it->second.root;
    Value root = PlistReader::readFile(plist);
    if (root.isNull()) return nullptr;
    if (!cacheable) {
        // One slot shared by all files without a usable path or time; the next such read
        // overwrites what the last returned pointer shows.
        static Value uncached;
        uncached = std::move(root);
        return &uncached;
    }
    Entry& entry = cache[path];
    entry = Entry{written, size, std::move(root)};
    return &entry.root;
}

}  // namespace

bool ParticleSystem::initWithFile(const std::string& plist) {
    const Value* root = readParticleFile(plist);
    if (!root) return false;  // the reader has said why
    if (!root->isMap()) {
        log("ParticleSystem: %s is not a particle file (no dictionary)", plist.c_str());
        return false;
    }
    return initWithDictionary(root->asValueMap(), plist);
}

// The pool is made first, since the emission rate below divides its size by the lifetime. A false
// return can come after many fields are set, so a system that failed here should be discarded, as
// ParticleSystemQuad::create does.
bool ParticleSystem::initWithDictionary(const ValueMap& values, const std::string& plist) {
    _plist = plist;
    float maxParticles = number(values, "maxParticles");
    if (!(maxParticles >= 1)) {  // NaN too
        log("ParticleSystem: %s is not a particle file (maxParticles missing or below 1)",
            plist.c_str());
        return false;
    }
    // The cap is applied while the count is still a float, because converting infinity or a huge
    // value to unsigned is undefined. A fraction is cut, so 2.7 asks for 2 particles.
    if (!initWithTotalParticles(static_cast<unsigned>(std::min(maxParticles, 100000.0f))))
        return false;

    _duration = number(values, "duration");
    _mode = wholeNumber(values, "emitterType") == 1 ? Mode::Radius : Mode::Gravity;
    // Without the key the position type stays as it was; with it, any code other than 1 or 2 means
    // Free.
    if (values.count("positionType")) {
        int t = wholeNumber(values, "positionType");
        _positionType = t == 1   ? PositionType::Relative
                        : t == 2 ? PositionType::Grouped
                                 : PositionType::Free;
    }
    int src = wholeNumber(values, "blendFuncSource");
    int dst = wholeNumber(values, "blendFuncDestination");
    // Additive needs destination 1 together with source 770 or 1. Missing keys read as 0 and so
    // give the normal blend.
    setBlendAdditive(dst == 1 && (src == 770 || src == 1));

    // Values for both modes are read whichever one was chosen. A misspelt key would quietly read
    // as 0, so note the uneven names, such as radialAcceleration beside radialAccelVariance.
    Emission& e = _emission;
    e.angle = number(values, "angle");
    e.angleVar = number(values, "angleVariance");
    // The lifetime also sets the emission rate further down: 200 particles living 2 seconds give
    // 100 a second. A lifetime of 0 or less takes 60 times the pool size instead of dividing by
    // it.
    e.life = number(values, "particleLifespan");
    e.lifeVar = number(values, "particleLifespanVariance");
    e.startSize = number(values, "startParticleSize");
    e.startSizeVar = number(values, "startParticleSizeVariance");
    e.endSize = number(values, "finishParticleSize");
    e.endSizeVar = number(values, "finishParticleSizeVariance");
    e.startSpin = number(values, "rotationStart");
    e.startSpinVar = number(values, "rotationStartVariance");
    e.endSpin = number(values, "rotationEnd");
    e.endSpinVar = number(values, "rotationEndVariance");
    e.startColor = colour(values, "startColor");
    e.startColorVar = colour(values, "startColorVariance");
    e.endColor = colour(values, "finishColor");
    e.endColorVar = colour(values, "finishColorVariance");
    e.gravity = Point(number(values, "gravityx"), number(values, "gravityy"));
    e.speed = number(values, "speed");
    e.speedVar = number(values, "speedVariance");
    e.radialAccel = number(values, "radialAcceleration");
    e.radialAccelVar = number(values, "radialAccelVariance");
    e.tangentialAccel = number(values, "tangentialAcceleration");
    e.tangentialAccelVar = number(values, "tangentialAccelVariance");
    // The names cross over here: a particle starts at the file's maxRadius and ends at its
    // minRadius.
    e.startRadius = number(values, "maxRadius");
    e.startRadiusVar = number(values, "maxRadiusVariance");
    e.endRadius = number(values, "minRadius");
    e.endRadiusVar = number(values, "minRadiusVariance");
    e.rotatePerSecond = number(values, "rotatePerSecond");
    e.rotatePerSecondVar = number(values, "rotatePerSecondVariance");

    // The designer's emitter position is where the effect starts; the game moves it.
    setPosition(Point(number(values, "sourcePositionx"), number(values, "sourcePositiony")));
    _posVar =
        Point(number(values, "sourcePositionVariancex"), number(values, "sourcePositionVariancey"));
    // Enough particles a second that the pool stays full over one lifetime.
    _emissionRate = e.life > 0 ? float(_totalParticles) / e.life : float(_totalParticles) * 60;
    return loadTexture(values, plist);
}

// Tries a picture file first and falls back to the picture embedded in the plist. A named file
// that is absent or fails to load is therefore not yet an error.
bool ParticleSystem::loadTexture(const ValueMap& values, const std::string& plist) {
    auto* files = FileUtils::getInstance();
    auto* textures = TextureCache::getInstance();
    auto name = values.count("textureFileName") ? values.at("textureFileName").asString() : "";
    if (!name.empty()) {
        // Beside the plist first, then as named.
        for (const std::string& candidate : {directoryOf(plist) + name, name}) {
            // For "fx/a.plist" and "b.png" the candidates are "fx/b.png" and then "b.png".
            if (!files->isFileExist(candidate)) continue;
            _texture = textures->addImage(candidate);
            if (_texture) return true;
        }
    }
    auto data = values.count("textureImageData") ? values.at("textureImageData").asString() : "";
    if (!data.empty()) {
        // The plist's path is part of the key, so two files that embed different pictures under
        // the same name do not share a texture.
        std::string key = files->fullPathForFilename(plist) + "#" + name;
        // A hit skips the decoding and inflating below, which matters for effects created over and
        // over.
        if ((_texture = textures->getTextureForKey(key))) return true;
        std::vector<unsigned char> bytes;
        Image image;
        // The order is fixed: bytes is filled from the text, inflated in place and then read as an
        // image. The first step to fail stops the rest.
        if (base64Decode(data, bytes) && inflateIfCompressed(bytes) &&
            image.initWithImageData(bytes.data(), bytes.size(), plist + " (embedded picture)")) {
            _texture = textures->addImage(image, key);
            if (_texture) return true;
        }
    }
    log("ParticleSystem: %s has no usable picture (textureFileName \"%s\"%s)", plist.c_str(),
        name.c_str(), data.empty() ? ", no textureImageData" : ", textureImageData unreadable");
    return false;
}

}  // namespace fe
