#pragma once
#include "Image.h"
#include "RefMap.h"
#include "Texture2D.h"

#include <string>

namespace fe {

// Every picture file is decoded once: textures are kept by the full path of their file,
// so two names reaching the same file share one texture.
class TextureCache {
public:
    static TextureCache* getInstance();

    // The cached texture of the file, loading it on first request; nullptr with one log
    // line naming the file when it is missing or broken.
    Texture2D* addImage(const std::string& name);
    // A texture from pixels already decoded (embedded particle pictures), kept under key.
    Texture2D* addImage(const Image& image, const std::string& key);
    // The cached texture for the name or key, without loading; nullptr when absent.
    Texture2D* getTextureForKey(const std::string& name) const;

    void removeTexture(Texture2D* texture);
    void removeTextureForKey(const std::string& name);
    // Drops the textures nothing but the cache holds.
    void removeUnusedTextures();
    void removeAllTextures();
    size_t size() const { return _textures.size(); }

private:
    TextureCache() = default;
    std::string keyFor(const std::string& name) const;

    RefMap<Texture2D> _textures;
};

}  // namespace fe
