#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace fe {

// A decoded picture: 8-bit RGBA pixels, row 0 at the top. Reads PNG files (any colour
// type, through libpng) and uncompressed PVR version 3 files (8888, 4444, 565, 5551, 888,
// LA88, L8, A8 and BGRA8888 layouts), plain or wrapped in a zlib "CCZ!" container.
class Image {
public:
    enum class Format { Unknown, PNG, PVR };

    // Finds the file through the search paths; false, with one log line naming it, when
    // the file is missing or cannot be decoded.
    bool initWithImageFile(const std::string& name);
    // Decodes bytes in memory; name only labels the log line.
    bool initWithImageData(const unsigned char* data, size_t size, const std::string& name);

    int getWidth() const { return _width; }
    int getHeight() const { return _height; }
    Format getFormat() const { return _format; }
    // width × height × 4 bytes.
    const std::vector<unsigned char>& getData() const { return _pixels; }
    std::vector<unsigned char>& getData() { return _pixels; }
    bool hasPremultipliedAlpha() const { return _premultiplied; }

    // Compressed PVR pictures are made with premultiplied alpha (on by default); PNG
    // files always hold straight alpha.
    static void setPVRImagesHavePremultipliedAlpha(bool on);
    static bool getPVRImagesHavePremultipliedAlpha();

    // The game's picture probe: decodes a file into RGBA pixels, row 0 at the top.
    // False (logged) when the file cannot be read; the outputs are then empty / 0.
    static bool decodeFileToRGBA(const std::string& name, std::vector<unsigned char>& pixels,
                                 int& width, int& height);

private:
    bool decodePNG(const unsigned char* data, size_t size, const std::string& name);
    bool decodePVR(const unsigned char* data, size_t size, const std::string& name);
    bool decodeCCZ(const unsigned char* data, size_t size, const std::string& name);

    int _width = 0, _height = 0;
    Format _format = Format::Unknown;
    bool _premultiplied = false;
    std::vector<unsigned char> _pixels;
};

}  // namespace fe
