// The particle-effect reader, then a second of the effect running.
#include "AutoreleasePool.h"
#include "FuzzSupport.h"
#include "ParticleSystemQuad.h"
#include "PlistReader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::quiet();
    fe::Value root = fe::PlistReader::parse(std::string(fuzz::text(data, size)), "fuzz.plist");
    if (!root.isMap()) return 0;
    // A bare effect read afresh from the dictionary, as a file's effect is.
    fe::ParticleSystemQuad* effect = fe::ParticleSystemQuad::createWithTotalParticles(1);
    effect->retain();
    if (effect->initWithDictionary(root.asValueMap(), "fuzz.plist")) {
        for (int i = 0; i < 60; ++i) effect->update(1 / 60.f);
        fuzz::require(effect->getParticleCount() <= effect->getTotalParticles(),
                      "no more particles than the effect holds");
    }
    effect->release();
    fe::AutoreleasePool::current().drain();
    return 0;
}
