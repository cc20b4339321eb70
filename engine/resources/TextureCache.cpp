/*
 * Maps a key to one shared texture, so repeated requests return the same object. File requests
 * resolve their name to a full path before lookup, while pictures decoded elsewhere use the
 * caller's key unchanged. Lookup and removal by name therefore try the raw string first and the
 * resolved path second.
 */
#include "TextureCache.h"

#include "FileUtils.h"
#include "Log.h"

namespace fe {

TextureCache* TextureCache::getInstance() {
    static TextureCache instance;
    return &instance;
}

// An unresolved name serves as its own key, so addImage can still find a texture stored under that
// exact string before it tries to load a file.
std::string TextureCache::keyFor(const std::string& name) const {
    std::string full = FileUtils::getInstance()->fullPathForFilename(name);
    return full.empty() ? name : full;
}

Texture2D* TextureCache::addImage(const std::string& name) {
    std::string key = keyFor(name);
    if (auto* cached = _textures.at(key)) return cached;
    Image image;
    if (!image.initWithImageFile(name)) return nullptr;  // the image has said why
    Texture2D* texture = Texture2D::createWithImage(image, key);
    // Failures are not cached, so the next request for the same name tries the file again.
    if (texture) _textures.insert(key, texture);
    return texture;
}

Texture2D* TextureCache::addImage(const Image& image, const std::string& key) {
    if (auto* cached = _textures.at(key)) return cached;
    Texture2D* texture = Texture2D::createWithImage(image, key);
    if (!texture) {
        log("TextureCache: empty picture for %s", key.c_str());
        return nullptr;
    }
    _textures.insert(key, texture);
    return texture;
}

Texture2D* TextureCache::getTextureForKey(const std::string& name) const {
    if (auto* t = _textures.at(name)) return t;
    return _textures.at(keyFor(name));
}

void TextureCache::removeTexture(Texture2D* texture) {
    if (!texture) return;
    for (const auto& key : _textures.keys()) {
        if (_textures.at(key) == texture) _textures.erase(key);
    }
}

void TextureCache::removeTextureForKey(const std::string& name) {
    if (!_textures.erase(name)) _textures.erase(keyFor(name));
}

void TextureCache::removeUnusedTextures() {
    for (const auto& key : _textures.keys()) {
        // A count of 1 is the map's own reference.
        if (_textures.at(key)->referenceCount() == 1) _textures.erase(key);
    }
}

void TextureCache::removeAllTextures() {
    _textures.clear();
}

}  // namespace fe
