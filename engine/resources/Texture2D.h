#pragma once
#include "Geometry.h"
#include "Image.h"
#include "Ref.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace fe {

// A picture ready for drawing. The RGBA pixels stay in memory: the headless build reads
// them, and the GPU layer uploads them on first use and keeps its own id in the handle.
class Texture2D : public Ref {
public:
    // Returns an autoreleased texture, or nullptr when the image is empty.
    static Texture2D* createWithImage(const Image& image, const std::string& path);
    bool initWithImage(const Image& image, const std::string& path);
    // Pixels made in memory (painted text): RGBA, row 0 at the top, width × height × 4
    // bytes; nullptr when the size does not match.
    static Texture2D* createWithPixels(int width, int height, std::vector<unsigned char> rgba,
                                       const std::string& key, bool premultiplied = false);
    ~Texture2D() override;

    // The file the pixels came from (or the key given for in-memory pictures).
    const std::string& getPath() const { return _path; }
    int getPixelsWide() const { return _width; }
    int getPixelsHigh() const { return _height; }
    Size getContentSize() const { return Size(float(_width), float(_height)); }
    // Row 0 at the top, 4 bytes a pixel.
    const std::vector<unsigned char>& getPixels() const { return _pixels; }
    bool hasPremultipliedAlpha() const { return _premultiplied; }

    // Smooth (linear) or crisp (nearest) sampling when scaled; smooth by default.
    void setAntiAliasTexParameters() { _antiAlias = true; }
    void setAliasTexParameters() { _antiAlias = false; }
    bool isAntiAlias() const { return _antiAlias; }

    // The GPU layer's handle for the picture's copy made by `owner` (a handle's upper half
    // names its owner), or 0 until that owner uploads the pixels. A picture keeps the
    // copies of two owners at once (the benchmarks draw with two renderers in turns); a
    // third owner's copy takes the place of the oldest, which is released.
    uint64_t rendererHandle(uint32_t owner) const;
    void setRendererHandle(uint64_t handle);
    // Called for each handle when a texture dies, or when its copy is pushed out, so the
    // GPU copy can be freed.
    static void setHandleReleaser(std::function<void(uint64_t handle)> releaser);

private:
    Texture2D() = default;

    std::string _path;
    int _width = 0, _height = 0;
    bool _premultiplied = false;
    bool _antiAlias = true;
    std::vector<unsigned char> _pixels;
    uint64_t _handles[2] = {0, 0};  // the newest last
};

}  // namespace fe
