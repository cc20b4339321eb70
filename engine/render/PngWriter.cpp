/*
 * Writes a block of RGBA pixels to a PNG file through libpng's simplified API, logging whichever
 * step fails.
 */
#include "PngWriter.h"

#include "Log.h"

#include <png.h>

#include <cstring>
#include <filesystem>

namespace fe {

bool writePng(const std::string& path, int width, int height,
              const std::vector<unsigned char>& rgba) {
    // Signs are tested first, since a negative size cast to size_t would turn huge; the cast also
    // keeps the product out of int. A 2 by 3 picture needs 24 bytes.
    if (width <= 0 || height <= 0 || rgba.size() < size_t(width) * height * 4) {
        log("Screenshot: no pixels for '%s'", path.c_str());
        return false;
    }
    std::error_code ec;
    auto parent = std::filesystem::path(path).parent_path();
    // A bare file name has no parent to create. The error in ec goes unread: a missing folder
    // shows up as a failed write below.
    if (!parent.empty()) std::filesystem::create_directories(parent, ec);
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(width);
    image.height = static_cast<png_uint_32>(height);
    image.format = PNG_FORMAT_RGBA;
    if (!png_image_write_to_file(&image, path.c_str(), 0, rgba.data(), 0, nullptr)) {
        log("Screenshot: cannot write '%s': %s", path.c_str(), image.message);
        return false;
    }
    return true;
}

}  // namespace fe
