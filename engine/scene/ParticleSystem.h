#pragma once
#include "Node.h"
#include "Renderer.h"
#include "Texture2D.h"
#include "Value.h"

#include <string>
#include <vector>

namespace fe {

// A particle effect. Loaded from a Particle Designer property list (see initWithFile),
// simulated in the node's per-frame update with the game's random source, and drawn as
// one textured quad per live particle, centred on it, turned by its rotation.
class ParticleSystem : public Node {
public:
    enum class Mode { Gravity, Radius };
    // Free: living particles stay where they were born in the world. Relative: they stay
    // in the emitter's parent, so they follow the parent but not the emitter's own moves.
    // Grouped: they move with the emitter.
    enum class PositionType { Free, Relative, Grouped };
    static constexpr float kDurationInfinity = -1;
    // As an end size or end radius: the same as at the start.
    static constexpr float kStartEqualsEnd = -1;

    // nullptr (and one log line naming the file) when the file is missing, broken, not
    // a particle file, or its picture cannot be had.
    static ParticleSystem* create(const std::string& plist);
    // An empty system without texture, to be configured in code.
    static ParticleSystem* createWithTotalParticles(unsigned count);

    // Particle Designer keys read (all scalars; missing ones read as 0): maxParticles,
    // duration (-1 = forever), emitterType (0 gravity, 1 radius), angle(Variance),
    // particleLifespan(Variance), startParticleSize(Variance), finishParticleSize(Variance)
    // (-1 = keep the start size), rotationStart/End(Variance), startColor{Red,Green,Blue,
    // Alpha}, startColorVariance{...}, finishColor{...}, finishColorVariance{...},
    // sourcePositionx/y (the node's first position), sourcePositionVariancex/y,
    // blendFuncSource/blendFuncDestination (GL enums: 770/1 and 1/1 are additive,
    // anything else normal), optional positionType (0 free, 1 relative, 2 grouped),
    // textureFileName (beside the plist) or else textureImageData (base64 of a PNG,
    // gzip- or zlib-compressed or not). Gravity mode: gravityx/y, speed(Variance),
    // radialAcceleration/radialAccelVariance, tangentialAcceleration/
    // tangentialAccelVariance. Radius mode: maxRadius(Variance) start, minRadius
    // (Variance) end (-1 = keep), rotatePerSecond(Variance) in degrees.
    // The emission rate is maxParticles ÷ particleLifespan.
    bool initWithFile(const std::string& plist);
    bool initWithDictionary(const ValueMap& values, const std::string& plist);
    bool initWithTotalParticles(unsigned count);
    std::string getClassName() const override { return "ParticleSystem"; }

    // Emission stops; living particles play out.
    void stopSystem();
    // Starts over: no particles, emission on, the duration counted from now.
    void resetSystem();
    // Emitting (the duration has not run out and stopSystem was not called).
    bool isActive() const { return _active; }
    bool isFull() const { return _count >= _totalParticles; }
    unsigned getParticleCount() const { return _count; }
    // When set, the system leaves its parent once it is inactive and its last particle died.
    void setAutoRemoveOnFinish(bool on) { _autoRemoveOnFinish = on; }
    bool isAutoRemoveOnFinish() const { return _autoRemoveOnFinish; }

    void setDuration(float seconds) { _duration = seconds; }
    float getDuration() const { return _duration; }
    void setEmissionRate(float perSecond) { _emissionRate = perSecond; }
    float getEmissionRate() const { return _emissionRate; }
    // Drops the youngest particles when shrinking below the live count.
    void setTotalParticles(unsigned count);
    unsigned getTotalParticles() const { return _totalParticles; }
    void setPosVar(const Point& variance) { _posVar = variance; }
    void setPositionVariance(const Point& variance) { _posVar = variance; }
    const Point& getPosVar() const { return _posVar; }
    void setPositionType(PositionType type) { _positionType = type; }
    PositionType getPositionType() const { return _positionType; }
    void setSourcePosition(const Point& p) { _sourcePosition = p; }
    const Point& getSourcePosition() const { return _sourcePosition; }
    void setEmitterMode(Mode mode) { _mode = mode; }
    Mode getEmitterMode() const { return _mode; }

    void setTexture(Texture2D* texture) { _texture = texture; }
    Texture2D* getTexture() const { return _texture.get(); }
    void setBlendFunc(const BlendFunc& blend) { _blend = blend; }
    const BlendFunc& getBlendFunc() const { return _blend; }
    void setBlendAdditive(bool additive);
    bool isBlendAdditive() const { return _blend.mode == BlendFunc::Mode::Additive; }

    // The look of new particles; each value has a variance (uniform ± variance).
    struct Emission {
        float life = 0, lifeVar = 0;
        float angle = 0, angleVar = 0;
        float startSize = 0, startSizeVar = 0, endSize = 0, endSizeVar = 0;
        float startSpin = 0, startSpinVar = 0, endSpin = 0, endSpinVar = 0;
        Color4F startColor, startColorVar{0, 0, 0, 0}, endColor, endColorVar{0, 0, 0, 0};
        // gravity mode
        Point gravity;
        float speed = 0, speedVar = 0;
        float radialAccel = 0, radialAccelVar = 0, tangentialAccel = 0, tangentialAccelVar = 0;
        // radius mode
        float startRadius = 0, startRadiusVar = 0, endRadius = 0, endRadiusVar = 0;
        float rotatePerSecond = 0, rotatePerSecondVar = 0;
    };
    Emission& emission() { return _emission; }
    const Emission& emission() const { return _emission; }

    // One living particle, in the emitter's space (before the position-type shift).
    struct Particle {
        Point pos, startPos;
        Color4F color, deltaColor;
        float size = 0, deltaSize = 0, rotation = 0, deltaRotation = 0, timeToLive = 0;
        Point dir;
        float radialAccel = 0, tangentialAccel = 0;
        float angle = 0, degreesPerSecond = 0, radius = 0, deltaRadius = 0;
    };
    const Particle* particles() const { return _particles.data(); }
    // Where a particle is drawn in the node's space.
    Point drawPosition(const Particle& p) const;

    void update(float dt) override;
    void draw(Renderer& renderer, const AffineTransform& nodeToWorld) override;

protected:
    ParticleSystem() = default;
    bool addParticle();
    void initParticle(Particle& p);
    bool loadTexture(const ValueMap& values, const std::string& plist);
    // The current reference point new particles record: see PositionType.
    Point currentReference() const;

    std::vector<Particle> _particles;
    unsigned _count = 0, _totalParticles = 0;
    float _emissionRate = 0, _emitCounter = 0, _elapsed = 0, _duration = kDurationInfinity;
    bool _active = true, _autoRemoveOnFinish = false;
    Point _sourcePosition, _posVar;
    PositionType _positionType = PositionType::Free;
    Mode _mode = Mode::Gravity;
    Emission _emission;
    RefPtr<Texture2D> _texture;
    BlendFunc _blend;
    std::string _plist;
};

}  // namespace fe
