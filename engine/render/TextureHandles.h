#pragma once
#include <cstdint>
#include <functional>

namespace fe {

// Who owns a texture's GPU copy. A texture's handle is owner << 32 | (slot + 1); when
// the texture dies, the owner that made the handle frees its slot. Several renderers may
// live at once (the benchmarks run two side by side): each registers as an owner, and
// a handle made by one is never freed by another.
class TextureHandles {
public:
    using Release = std::function<void(uint64_t handle)>;
    // A new owner id, never used before in this process.
    static uint32_t registerOwner(Release release);
    static void unregisterOwner(uint32_t owner);

    static uint32_t ownerOf(uint64_t handle) { return uint32_t(handle >> 32); }
    static uint32_t slotPart(uint64_t handle) { return uint32_t(handle & 0xffffffffu); }
    static uint64_t make(uint32_t owner, uint32_t slotPart) {
        return (uint64_t(owner) << 32) | uint64_t(slotPart);
    }
};

}  // namespace fe
