/*
 * Holds decoded RGBA pixels and the renderer handles made from them. The create functions reject
 * empty or mismatched input, so a texture they return has positive dimensions. A renderer asks for
 * its handle by owner id and stores a new one after uploading. Handles leave through one
 * process-wide releaser callback, called on eviction and on destruction.
 */
#include "Texture2D.h"

#include <utility>

namespace fe {

namespace {
std::function<void(uint64_t)>& releaser() {
    static std::function<void(uint64_t)> r;
    return r;
}
}  // namespace

Texture2D* Texture2D::createWithImage(const Image& image, const std::string& path) {
    auto* t = new Texture2D();
    if (!t->initWithImage(image, path)) {
        delete t;
        return nullptr;
    }
    return autoreleased(t);
}

Texture2D* Texture2D::createWithPixels(int width, int height, std::vector<unsigned char> rgba,
                                       const std::string& key, bool premultiplied) {
    // The size_t casts come before the multiplication, so a large width times height does not
    // overflow int.
    if (width <= 0 || height <= 0 || rgba.size() != size_t(width) * size_t(height) * 4)
        return nullptr;
    auto* t = new Texture2D();
    t->_path = key;
    t->_width = width;
    t->_height = height;
    t->_premultiplied = premultiplied;
    t->_pixels = std::move(rgba);
    return autoreleased(t);
}

bool Texture2D::initWithImage(const Image& image, const std::string& path) {
    if (image.getWidth() <= 0 || image.getHeight() <= 0) return false;
    _path = path;
    _width = image.getWidth();
    _height = image.getHeight();
    _premultiplied = image.hasPremultipliedAlpha();
    _pixels = image.getData();
    return true;
}

Texture2D::~Texture2D() {
    for (uint64_t handle : _handles) {
        // Calling an empty std::function throws, so handles are dropped silently while no releaser
        // is set.
        if (handle != 0 && releaser()) releaser()(handle);
    }
}

uint64_t Texture2D::rendererHandle(uint32_t owner) const {
    for (uint64_t handle : _handles) {
        if (handle != 0 && uint32_t(handle >> 32) == owner) return handle;
    }
    return 0;
}

void Texture2D::setRendererHandle(uint64_t handle) {
    const auto owner = uint32_t(handle >> 32);
    for (uint64_t& held : _handles) {
        if (held != 0 && uint32_t(held >> 32) == owner) {
            held = handle;
            return;
        }
    }
    // Slot 1 fills first. A second owner shifts that handle down to slot 0, and a third releases
    // slot 0 before shifting.
    if (_handles[1] == 0) {
        _handles[1] = handle;
        return;
    }
    if (_handles[0] != 0 && releaser()) releaser()(_handles[0]);
    _handles[0] = _handles[1];
    _handles[1] = handle;
}

void Texture2D::setHandleReleaser(std::function<void(uint64_t handle)> r) {
    releaser() = std::move(r);
}

}  // namespace fe
