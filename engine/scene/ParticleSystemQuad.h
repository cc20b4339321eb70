#pragma once
#include "ParticleSystem.h"

namespace fe {

// The quad-drawing particle system, the name the game creates its effects by.
class ParticleSystemQuad : public ParticleSystem {
public:
    // nullptr (and one log line naming the file) as for ParticleSystem::create.
    static ParticleSystemQuad* create(const std::string& plist);
    static ParticleSystemQuad* createWithTotalParticles(unsigned count);
    std::string getClassName() const override { return "ParticleSystemQuad"; }

private:
    ParticleSystemQuad() = default;
};

}  // namespace fe
