// The sprite-atlas reader: frames, trims, rotation and offsets over a small picture.
#include "AutoreleasePool.h"
#include "FuzzSupport.h"
#include "SpriteFrame.h"
#include "SpriteFrameCache.h"
#include "Texture2D.h"

#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::quiet();
    fuzz::useScratchResources();
    fuzz::writeScratch("fuzz-atlas.plist", fuzz::text(data, size));
    // Forgets cached entries again after the write, so nothing remembered under this fixed name
    // before the new bytes landed can answer the read below.
    fe::FileUtils::getInstance()->purgeCachedEntries();
    fe::Texture2D* texture = fe::Texture2D::createWithPixels(
        64, 32, std::vector<unsigned char>(64 * 32 * 4, 255), "fuzz-atlas.png");
    // Keeps the texture alive through both cache calls, whatever references the cache takes or
    // drops; the release below balances it.
    texture->retain();
    fe::SpriteFrameCache* cache = fe::SpriteFrameCache::getInstance();
    cache->addSpriteFramesWithFile("fuzz-atlas.plist", texture);
    cache->removeSpriteFramesFromFile("fuzz-atlas.plist");
    fuzz::require(cache->size() == 0, "an atlas's frames leave with it");
    texture->release();
    // Empties the pool within this input, so autoreleased objects do not pile up from one input to
    // the next.
    fe::AutoreleasePool::current().drain();
    return 0;
}
