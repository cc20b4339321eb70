/*
 * Builds particle systems from a plist or a bare particle count; an object whose initialiser fails
 * is released and the caller gets nullptr.
 */
#include "ParticleSystemQuad.h"

namespace fe {

ParticleSystemQuad* ParticleSystemQuad::create(const std::string& plist) {
    auto* p = new ParticleSystemQuad();
    if (p->initWithFile(plist)) return autoreleased(p);
    p->release();
    return nullptr;
}

ParticleSystemQuad* ParticleSystemQuad::createWithTotalParticles(unsigned count) {
    auto* p = new ParticleSystemQuad();
    if (p->initWithTotalParticles(count)) return autoreleased(p);
    p->release();
    return nullptr;
}

}  // namespace fe
