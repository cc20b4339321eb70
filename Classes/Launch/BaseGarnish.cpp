/*
 * Turns a kind number and some form of picture into a decoration. The frame name version looks up
 * a frame and the file version loads a texture; each then hands over to the version that takes the
 * finished object. Those two meet in makeGarnish, which joins the object from ReflectGarnish with
 * a lambda that sets its picture.
 */
#include "BaseGarnish.h"

#include "Log.h"
#include "ReflectGarnish.h"
#include "SpriteFrameCache.h"
#include "TextureCache.h"

namespace {

// Builds the kind's object and lets init show the picture; the one reference of the new
// object goes to the autorelease pool, or is dropped when the picture is missing.
template <typename Init>
BaseGarnish* makeGarnish(int kind, Init init) {
    BaseGarnish* garnish = ReflectGarnish(kind);
    if (!garnish) {
        fe::log("BaseGarnish: no decoration of kind %d", kind);
        return nullptr;
    }
    if (init(garnish)) return fe::autoreleased(garnish);
    fe::log("BaseGarnish: a decoration of kind %d has no picture", kind);
    garnish->release();
    return nullptr;
}

}  // namespace

BaseGarnish* BaseGarnish::createWithSpriteFrame(int kind, fe::SpriteFrame* frame) {
    return makeGarnish(kind, [frame](BaseGarnish* g) { return g->initWithSpriteFrame(frame); });
}

BaseGarnish* BaseGarnish::createWithSpriteFrameName(int kind, const std::string& frameName) {
    fe::SpriteFrame* frame = fe::SpriteFrameCache::getInstance()->getSpriteFrameByName(frameName);
    if (!frame) {
        fe::log("BaseGarnish: no sprite frame named %s", frameName.c_str());
        return nullptr;
    }
    return createWithSpriteFrame(kind, frame);
}

BaseGarnish* BaseGarnish::create(int kind, const std::string& file) {
    fe::Texture2D* texture = fe::TextureCache::getInstance()->addImage(file);
    if (!texture) return nullptr;
    return createWithTexture(kind, texture);
}

BaseGarnish* BaseGarnish::createWithTexture(int kind, fe::Texture2D* texture) {
    return makeGarnish(kind, [texture](BaseGarnish* g) {
        // A null texture counts as a failed init, so makeGarnish releases the new object. The
        // rectangle starts at the origin and covers the whole texture.
        return texture &&
               g->initWithTexture(texture, fe::Rect(fe::Point(), texture->getContentSize()), false);
    });
}
