#include "Image.h"

#include "FileUtils.h"
#include "Log.h"

#include <png.h>
#include <zlib.h>

#include <cstring>

namespace fe {

namespace {

// Larger pictures are refused instead of trusting a header's size for an allocation.
constexpr uint32_t kMaxSide = 8192;
bool gPVRPremultiplied = true;

// Deflate never packs more than 1032 bytes into one, so a header that promises more
// pixels than its compressed bytes can hold is lying; refused before any allocation.
constexpr uint64_t kDeflateMaxRatio = 1032;
bool promisesTooMuch(size_t compressedBytes, uint64_t inflatedBytes) {
    return inflatedBytes > uint64_t(compressedBytes) * kDeflateMaxRatio;
}

uint32_t readLE32(const unsigned char* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}
uint32_t readBE32(const unsigned char* p) {
    return uint32_t(p[3]) | uint32_t(p[2]) << 8 | uint32_t(p[1]) << 16 | uint32_t(p[0]) << 24;
}

// Version 3 PVR header: 13 little-endian 32-bit words (the pixel format takes two).
constexpr size_t kPVRHeaderSize = 52;
constexpr uint32_t kPVRMagic = 0x03525650;  // "PVR\3"
constexpr uint32_t kPVRFlagPremultiplied = 0x02;

struct ChannelLayout {
    char names[4];
    int bits[4];
    int count = 0;
    int totalBits = 0;
    bool packed = false;  // all channels in one 16-bit word rather than a byte each
};

// The low word of an uncompressed format names the channels in order, the high word
// their bit sizes; a high word of zero means a compressed format, which we cannot draw.
bool parseLayout(const unsigned char* format, ChannelLayout& layout) {
    for (int i = 0; i < 4; ++i) {
        char n = static_cast<char>(format[i]);
        int b = format[4 + i];
        if (n == 0 && b == 0) break;
        if (std::strchr("rgbal", n) == nullptr || b < 1 || b > 8) return false;
        layout.names[layout.count] = n;
        layout.bits[layout.count] = b;
        layout.totalBits += b;
        ++layout.count;
    }
    if (layout.count == 0) return false;
    // Either every channel is a whole byte, or all of them pack into one 16-bit word.
    bool bytes = true;
    for (int i = 0; i < layout.count; ++i) bytes = bytes && layout.bits[i] == 8;
    layout.packed = !bytes;
    return bytes || layout.totalBits == 16;
}

}  // namespace

void Image::setPVRImagesHavePremultipliedAlpha(bool on) {
    gPVRPremultiplied = on;
}

bool Image::getPVRImagesHavePremultipliedAlpha() {
    return gPVRPremultiplied;
}

bool Image::initWithImageFile(const std::string& name) {
    auto* files = FileUtils::getInstance();
    std::string path = files->fullPathForFilename(name);
    if (path.empty()) {
        log("Image: cannot find %s", name.c_str());
        return false;
    }
    auto bytes = files->getDataFromFile(path);
    return initWithImageData(bytes.data(), bytes.size(), name);
}

bool Image::initWithImageData(const unsigned char* data, size_t size, const std::string& name) {
    _pixels.clear();
    _width = _height = 0;
    _format = Format::Unknown;
    _premultiplied = false;
    static const unsigned char kPNGSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    if (data && size >= 8 && std::memcmp(data, kPNGSignature, 8) == 0)
        return decodePNG(data, size, name);
    if (data && size >= 4 && readLE32(data) == kPVRMagic) return decodePVR(data, size, name);
    if (data && size >= 4 && std::memcmp(data, "CCZ!", 4) == 0) return decodeCCZ(data, size, name);
    log("Image: %s is neither a PNG nor a PVR picture", name.c_str());
    return false;
}

bool Image::decodePNG(const unsigned char* data, size_t size, const std::string& name) {
    png_image png;
    std::memset(&png, 0, sizeof png);
    png.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&png, data, size)) {
        log("Image: %s is a broken PNG (%s)", name.c_str(), png.message);
        return false;
    }
    if (png.width == 0 || png.height == 0 || png.width > kMaxSide || png.height > kMaxSide) {
        log("Image: %s has an unusable size %ux%u", name.c_str(), png.width, png.height);
        png_image_free(&png);
        return false;
    }
    // At the least one bit a pixel and a filter byte a row must come out of the stream.
    if (promisesTooMuch(size, uint64_t(png.height) * (1 + (uint64_t(png.width) + 7) / 8))) {
        log("Image: %s is too short for its size %ux%u", name.c_str(), png.width, png.height);
        png_image_free(&png);
        return false;
    }
    png.format = PNG_FORMAT_RGBA;
    std::vector<unsigned char> pixels(PNG_IMAGE_SIZE(png));
    if (!png_image_finish_read(&png, nullptr, pixels.data(), 0, nullptr)) {
        log("Image: %s is a broken PNG (%s)", name.c_str(), png.message);
        png_image_free(&png);
        return false;
    }
    _width = static_cast<int>(png.width);
    _height = static_cast<int>(png.height);
    _pixels = std::move(pixels);
    _format = Format::PNG;
    return true;
}

bool Image::decodePVR(const unsigned char* data, size_t size, const std::string& name) {
    if (size < kPVRHeaderSize) {
        log("Image: %s has a truncated PVR header", name.c_str());
        return false;
    }
    uint32_t flags = readLE32(data + 4);
    const unsigned char* format = data + 8;
    uint32_t channelType = readLE32(data + 20);
    uint32_t height = readLE32(data + 24);
    uint32_t width = readLE32(data + 28);
    uint32_t metaSize = readLE32(data + 48);

    ChannelLayout layout;
    if (!parseLayout(format, layout)) {
        log("Image: %s uses a PVR pixel format we cannot read (compressed or unusual)",
            name.c_str());
        return false;
    }
    // Unsigned integer channels only (normalised or not, bytes or shorts).
    if (channelType != 0 && channelType != 2 && channelType != 4 && channelType != 6) {
        log("Image: %s uses PVR channel type %u, which we cannot read", name.c_str(), channelType);
        return false;
    }
    if (width == 0 || height == 0 || width > kMaxSide || height > kMaxSide) {
        log("Image: %s has an unusable size %ux%u", name.c_str(), width, height);
        return false;
    }
    size_t bytesPerPixel = static_cast<size_t>(layout.totalBits / 8);
    size_t needed = size_t(width) * height * bytesPerPixel;
    if (metaSize > size - kPVRHeaderSize || size - kPVRHeaderSize - metaSize < needed) {
        log("Image: %s is shorter than its PVR header says", name.c_str());
        return false;
    }
    const unsigned char* src = data + kPVRHeaderSize + metaSize;
    _premultiplied = gPVRPremultiplied || (flags & kPVRFlagPremultiplied) != 0;
    _pixels.assign(size_t(width) * height * 4, 0);
    for (size_t i = 0; i < size_t(width) * height; ++i, src += bytesPerPixel) {
        int value[4];
        if (layout.packed) {
            // Packed into one little-endian word, the first channel in the highest bits.
            unsigned word = unsigned(src[0]) | unsigned(src[1]) << 8;
            int shift = 16;
            for (int c = 0; c < layout.count; ++c) {
                shift -= layout.bits[c];
                unsigned max = (1u << layout.bits[c]) - 1;
                value[c] = static_cast<int>(((word >> shift) & max) * 255 / max);
            }
        } else {
            for (int c = 0; c < layout.count; ++c) value[c] = src[c];
        }
        unsigned char rgba[4] = {0, 0, 0, 255};
        bool hasColour = false;
        for (int c = 0; c < layout.count; ++c) {
            auto v = static_cast<unsigned char>(value[c]);
            switch (layout.names[c]) {
                case 'r':
                    rgba[0] = v;
                    hasColour = true;
                    break;
                case 'g':
                    rgba[1] = v;
                    hasColour = true;
                    break;
                case 'b':
                    rgba[2] = v;
                    hasColour = true;
                    break;
                case 'a':
                    rgba[3] = v;
                    break;
                case 'l':
                    rgba[0] = rgba[1] = rgba[2] = v;
                    hasColour = true;
                    break;
            }
        }
        // An alpha-only picture is a white mask that the node's colour tints.
        if (!hasColour) rgba[0] = rgba[1] = rgba[2] = _premultiplied ? rgba[3] : 255;
        std::memcpy(&_pixels[i * 4], rgba, 4);
    }
    _width = static_cast<int>(width);
    _height = static_cast<int>(height);
    _format = Format::PVR;
    return true;
}

// "CCZ!", compression type (0 = zlib) and version as big-endian 16-bit words, a reserved
// word, then the inflated length as a big-endian 32-bit word and the zlib stream.
bool Image::decodeCCZ(const unsigned char* data, size_t size, const std::string& name) {
    constexpr size_t kHeader = 16;
    if (size < kHeader || data[4] != 0 || data[5] != 0) {
        log("Image: %s is not a zlib CCZ container", name.c_str());
        return false;
    }
    uLongf length = readBE32(data + 12);
    if (length < kPVRHeaderSize || length > kMaxSide * kMaxSide * 4ul + (1u << 20)) {
        log("Image: %s has an unusable CCZ length %lu", name.c_str(),
            static_cast<unsigned long>(length));
        return false;
    }
    if (promisesTooMuch(size - kHeader, length)) {
        log("Image: %s is too short for its CCZ length %lu", name.c_str(),
            static_cast<unsigned long>(length));
        return false;
    }
    std::vector<unsigned char> inflated(length);
    if (uncompress(inflated.data(), &length, data + kHeader, static_cast<uLong>(size - kHeader)) !=
        Z_OK) {
        log("Image: %s holds a broken zlib stream", name.c_str());
        return false;
    }
    if (length < 4 || readLE32(inflated.data()) != kPVRMagic) {
        log("Image: %s does not wrap a PVR picture", name.c_str());
        return false;
    }
    return decodePVR(inflated.data(), length, name);
}

bool Image::decodeFileToRGBA(const std::string& name, std::vector<unsigned char>& pixels,
                             int& width, int& height) {
    Image image;
    if (!image.initWithImageFile(name)) {
        pixels.clear();
        width = height = 0;
        return false;
    }
    pixels = std::move(image._pixels);
    width = image._width;
    height = image._height;
    return true;
}

}  // namespace fe
