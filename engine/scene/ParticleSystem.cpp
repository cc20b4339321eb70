/*
 * Simulates and draws a pool of particles whose first _count slots are alive. Each update emits
 * first, then ages and moves every live particle, and last checks whether a finished system should
 * leave its parent. At birth a particle gets randomised start values and constant changes per
 * second, so later steps only add. Positions are kept relative to the emitter, and the reference
 * point recorded at birth is applied only when drawing.
 */
#include "ParticleSystem.h"

#include "Random.h"

#include <algorithm>
#include <cmath>

namespace fe {

namespace {
// Uniform spread around the base: base 10 with variance 3 gives 7 to 13.
float vary(float base, float variance) {
    return base + variance * randomMinus1To1();
}
float clamp01(float v) {
    return std::clamp(v, 0.0f, 1.0f);
}
Color4F varyColor(const Color4F& base, const Color4F& variance) {
    return {clamp01(vary(base.r, variance.r)), clamp01(vary(base.g, variance.g)),
            clamp01(vary(base.b, variance.b)), clamp01(vary(base.a, variance.a))};
}
unsigned char toByte(float v) {
    return static_cast<unsigned char>(std::lround(clamp01(v) * 255));
}
}  // namespace

ParticleSystem* ParticleSystem::create(const std::string& plist) {
    auto* p = new ParticleSystem();
    if (p->initWithFile(plist)) return autoreleased(p);
    p->release();
    return nullptr;
}

ParticleSystem* ParticleSystem::createWithTotalParticles(unsigned count) {
    auto* p = new ParticleSystem();
    if (p->initWithTotalParticles(count)) return autoreleased(p);
    p->release();
    return nullptr;
}

// The emission rate is left alone and defaults to 0, so nothing is emitted until a rate is set.
bool ParticleSystem::initWithTotalParticles(unsigned count) {
    if (!Node::init()) return false;
    setTotalParticles(count);
    _active = true;
    _elapsed = 0;
    _emitCounter = 0;
    scheduleUpdate();
    return true;
}

// Pool size and limit change together, because addParticle relies on a slot existing for every
// index below _totalParticles. Shrinking cuts live particles off the end of the array.
void ParticleSystem::setTotalParticles(unsigned count) {
    _totalParticles = count;
    _particles.resize(count);
    _count = std::min(_count, count);
}

void ParticleSystem::setBlendAdditive(bool additive) {
    _blend.mode = additive ? BlendFunc::Mode::Additive : BlendFunc::Mode::Normal;
}

void ParticleSystem::stopSystem() {
    _active = false;
    _elapsed = _duration;
    _emitCounter = 0;
}

// Old slots are simply abandoned, since initParticle overwrites them. The update is not scheduled
// again here, although automatic removal unschedules it.
void ParticleSystem::resetSystem() {
    _active = true;
    _elapsed = 0;
    _emitCounter = 0;
    _count = 0;
}

// Must stay the counterpart of drawPosition: world space for Free, the parent's space for
// Relative, unused for Grouped.
Point ParticleSystem::currentReference() const {
    switch (_positionType) {
        case PositionType::Free:
            return convertToWorldSpace(Point());
        case PositionType::Relative:
            return _position;
        case PositionType::Grouped:
            break;
    }
    return Point();
}

// Relative subtracts the emitter's move since birth: born at x 10 with the emitter now at 30, an
// offset of 5 is drawn at 5 - 20 = -15. In Free mode only the birth place is fixed in the world;
// the offset still turns and scales with the emitter.
Point ParticleSystem::drawPosition(const Particle& p) const {
    switch (_positionType) {
        case PositionType::Free:
            // Where the particle's birth place lies in the emitter's space now.
            return p.pos + convertToNodeSpace(p.startPos);
        case PositionType::Relative:
            return p.pos - (_position - p.startPos);
        case PositionType::Grouped:
            break;
    }
    return p.pos;
}

bool ParticleSystem::addParticle() {
    if (isFull()) return false;
    initParticle(_particles[_count]);
    ++_count;
    return true;
}

void ParticleSystem::initParticle(Particle& p) {
    const Emission& e = _emission;
    // Slots are reused, so a full reset keeps the previous particle's values out of fields that
    // the current mode or a sentinel leaves unset.
    p = Particle();
    p.timeToLive = std::max(0.0f, vary(e.life, e.lifeVar));
    // A particle without life dies at its first step; its changes per second stay 0.
    float inverseLife = p.timeToLive > 0 ? 1.0f / p.timeToLive : 0;
    p.pos = Point(vary(_sourcePosition.x, _posVar.x), vary(_sourcePosition.y, _posVar.y));

    Color4F start = varyColor(e.startColor, e.startColorVar);
    Color4F end = varyColor(e.endColor, e.endColorVar);
    p.color = start;
    // Change per second over the whole life: red going from 1 to 0 in 2 seconds gives -0.5.
    p.deltaColor = {(end.r - start.r) * inverseLife, (end.g - start.g) * inverseLife,
                    (end.b - start.b) * inverseLife, (end.a - start.a) * inverseLife};

    float startSize = std::max(0.0f, vary(e.startSize, e.startSizeVar));
    p.size = startSize;
    // The sentinel is compared before variance is applied; deltaSize then stays 0 and the size
    // constant.
    if (e.endSize != kStartEqualsEnd) {
        float endSize = std::max(0.0f, vary(e.endSize, e.endSizeVar));
        p.deltaSize = (endSize - startSize) * inverseLife;
    }
    float startSpin = vary(e.startSpin, e.startSpinVar);
    float endSpin = vary(e.endSpin, e.endSpinVar);
    p.rotation = startSpin;
    p.deltaRotation = (endSpin - startSpin) * inverseLife;
    p.startPos = currentReference();

    float a = degreesToRadians(vary(e.angle, e.angleVar));
    if (_mode == Mode::Gravity) {
        float speed = vary(e.speed, e.speedVar);
        p.dir = Point(std::cos(a), std::sin(a)) * speed;
        p.radialAccel = vary(e.radialAccel, e.radialAccelVar);
        p.tangentialAccel = vary(e.tangentialAccel, e.tangentialAccelVar);
    } else {
        float startRadius = vary(e.startRadius, e.startRadiusVar);
        p.radius = startRadius;
        if (e.endRadius != kStartEqualsEnd)
            p.deltaRadius = (vary(e.endRadius, e.endRadiusVar) - startRadius) * inverseLife;
        p.angle = a;
        // Despite its name the field holds radians per second, because update adds it to an angle
        // in radians.
        p.degreesPerSecond = degreesToRadians(vary(e.rotatePerSecond, e.rotatePerSecondVar));
    }
}

void ParticleSystem::update(float dt) {
    if (_active && _emissionRate > 0) {
        float interval = 1.0f / _emissionRate;
        // Time is not saved up while the pool is full, which would cause a burst once slots free
        // up. At 10 per second, a dt of 0.25 emits two particles and carries 0.05 over.
        if (!isFull()) _emitCounter += dt;
        while (!isFull() && _emitCounter > interval) {
            addParticle();
            _emitCounter -= interval;
        }
        // The duration advances only while the emission rate is above 0.
        _elapsed += dt;
        if (_duration != kDurationInfinity && _duration < _elapsed) stopSystem();
    }

    const Emission& e = _emission;
    // The index moves on only for survivors: after a death, slot i holds the former last particle,
    // which still needs its step. Particles emitted above also get this full dt.
    for (unsigned i = 0; i < _count;) {
        Particle& p = _particles[i];
        p.timeToLive -= dt;
        if (p.timeToLive <= 0) {
            // The last particle takes the dead one's place.
            if (i != _count - 1) p = _particles[_count - 1];
            --_count;
            continue;
        }
        if (_mode == Mode::Gravity) {
            Point radial;
            // At the exact centre there is no direction and dividing by the length would fail, so
            // radial stays zero and only gravity acts.
            if (p.pos.x != 0 || p.pos.y != 0) radial = p.pos / p.pos.length();
            // The radial direction turned a quarter counterclockwise.
            Point tangential(-radial.y, radial.x);
            Point accel = radial * p.radialAccel + tangential * p.tangentialAccel + e.gravity;
            p.dir += accel * dt;
            p.pos += p.dir * dt;
        } else {
            p.angle += p.degreesPerSecond * dt;
            p.radius += p.deltaRadius * dt;
            // The birth position is replaced by the orbit. Because of the minus signs, angle 0
            // with radius 50 lies at (-50, 0).
            p.pos = Point(-std::cos(p.angle) * p.radius, -std::sin(p.angle) * p.radius);
        }
        // Colours may drift slightly outside 0 to 1 here; toByte clamps them when drawing.
        p.color.r += p.deltaColor.r * dt;
        p.color.g += p.deltaColor.g * dt;
        p.color.b += p.deltaColor.b * dt;
        p.color.a += p.deltaColor.a * dt;
        p.size = std::max(0.0f, p.size + p.deltaSize * dt);
        p.rotation += p.deltaRotation * dt;
        ++i;
    }

    if (!_active && _count == 0 && _autoRemoveOnFinish && _parent) {
        unscheduleUpdate();
        // Kept until the frame ends: we are inside our own update.
        retain();
        autorelease();
        removeFromParentAndCleanup(true);
    }
}

void ParticleSystem::draw(Renderer& renderer, const AffineTransform& nodeToWorld) {
    if (_count == 0) return;
    // A copy, so the premultiplied flag follows the current texture without altering the
    // configured blend.
    BlendFunc blend = _blend;
    blend.premultiplied = _texture && _texture->hasPremultipliedAlpha();
    DrawSource source;
    source.node = this;
    if (_texture) source.textureName = _texture->getPath();
    const float opacity = _displayedOpacity / 255.0f;
    for (unsigned i = 0; i < _count; ++i) {
        const Particle& p = _particles[i];
        Point centre = drawPosition(p);
        float half = p.size / 2;
        // Rotation turns clockwise, as for nodes.
        float r = -degreesToRadians(p.rotation);
        float c = std::cos(r), s = std::sin(r);
        // Turns the corner about the particle's centre in node space, then carries it to world
        // space, so the node's own scale and rotation apply too.
        auto corner = [&](float x, float y) {
            return nodeToWorld.apply(Point(centre.x + x * c - y * s, centre.y + x * s + y * c));
        };
        Quad q;
        q.corners[0] = corner(-half, -half);
        q.corners[1] = corner(half, -half);
        q.corners[2] = corner(-half, half);
        q.corners[3] = corner(half, half);
        // Node opacity scales alpha alone, while the displayed colour tints the rest: red 0.5
        // under a displayed red of 200 becomes 100.
        q.color =
            Color4B(toByte(p.color.r * _displayedColor.r / 255.0f),
                    toByte(p.color.g * _displayedColor.g / 255.0f),
                    toByte(p.color.b * _displayedColor.b / 255.0f), toByte(p.color.a * opacity));
        renderer.drawQuad(_texture.get(), q, blend, source);
    }
}

}  // namespace fe
