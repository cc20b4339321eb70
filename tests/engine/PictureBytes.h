#pragma once
// Builds tiny picture files in memory for the image, texture and sprite tests.
#include <png.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace fe::test {

// A PNG of the given RGBA pixels (row 0 at the top).
inline std::vector<unsigned char> pngBytes(int w, int h, const std::vector<unsigned char>& rgba) {
    png_image img;
    std::memset(&img, 0, sizeof img);
    img.version = PNG_IMAGE_VERSION;
    img.width = static_cast<png_uint_32>(w);
    img.height = static_cast<png_uint_32>(h);
    img.format = PNG_FORMAT_RGBA;
    png_alloc_size_t size = 0;
    png_image_write_to_memory(&img, nullptr, &size, 0, rgba.data(), 0, nullptr);
    std::vector<unsigned char> out(size);
    png_image_write_to_memory(&img, out.data(), &size, 0, rgba.data(), 0, nullptr);
    out.resize(size);
    return out;
}

// A plain-coloured PNG.
inline std::vector<unsigned char> solidPng(int w, int h, unsigned char r, unsigned char g,
                                           unsigned char b, unsigned char a) {
    std::vector<unsigned char> px;
    for (int i = 0; i < w * h; ++i) px.insert(px.end(), {r, g, b, a});
    return pngBytes(w, h, px);
}

// A version 3 PVR file: channel names such as "rgba" with their bit sizes, then the raw data.
inline std::vector<unsigned char> pvrBytes(const std::string& channels, std::vector<int> bits,
                                           uint32_t w, uint32_t h,
                                           const std::vector<unsigned char>& data,
                                           uint32_t flags = 0, uint32_t metaSize = 0) {
    std::vector<unsigned char> out;
    auto word = [&](uint32_t v) {
        for (int i = 0; i < 4; ++i) out.push_back(static_cast<unsigned char>(v >> (8 * i)));
    };
    word(0x03525650);
    word(flags);
    for (size_t i = 0; i < 4; ++i)
        out.push_back(i < channels.size() ? static_cast<unsigned char>(channels[i]) : 0);
    for (size_t i = 0; i < 4; ++i)
        out.push_back(i < bits.size() ? static_cast<unsigned char>(bits[i]) : 0);
    word(0);                                    // colour space
    word(bits.size() && bits[0] == 8 ? 0 : 4);  // channel type: byte or short, normalised
    word(h);
    word(w);
    word(1);  // depth
    word(1);  // surfaces
    word(1);  // faces
    word(1);  // mip levels
    word(metaSize);
    out.insert(out.end(), metaSize, 0xEE);
    out.insert(out.end(), data.begin(), data.end());
    return out;
}

}  // namespace fe::test
