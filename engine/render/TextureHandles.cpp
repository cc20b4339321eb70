#include "TextureHandles.h"

#include "Texture2D.h"

#include <unordered_map>

namespace fe {
namespace {

struct Owners {
    uint32_t last = 0;
    std::unordered_map<uint32_t, TextureHandles::Release> releases;
};

// Textures may die during the process's exit, after other statics: this one is never
// destroyed.
Owners& owners() {
    static auto* o = new Owners;
    return *o;
}

}  // namespace

uint32_t TextureHandles::registerOwner(Release release) {
    Owners& o = owners();
    if (o.releases.empty()) {
        Texture2D::setHandleReleaser([](uint64_t handle) {
            auto& all = owners().releases;
            auto found = all.find(ownerOf(handle));
            if (found != all.end()) found->second(handle);
        });
    }
    uint32_t id = ++o.last;
    o.releases[id] = std::move(release);
    return id;
}

void TextureHandles::unregisterOwner(uint32_t owner) {
    owners().releases.erase(owner);
}

}  // namespace fe
