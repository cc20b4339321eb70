// Particle effects, in the Particle Designer property-list keys, each with its own small
// texture beside it (named by file name, relative to the plist's folder).
#include <cmath>
#include <cstdio>
#include <map>
#include <string>

#include "Content.h"

namespace artgen {

namespace {

struct Colour4 {
    double r, g, b, a;
};

struct Emitter {
    int maxParticles = 20;
    double duration = -1;
    int emitterType = 0;  // 0 gravity, 1 radial
    double angle = 90, angleVariance = 0;
    double speed = 0, speedVariance = 0;
    double gravityx = 0, gravityy = 0;
    double radialAcceleration = 0, radialAccelVariance = 0;
    double tangentialAcceleration = 0, tangentialAccelVariance = 0;
    double particleLifespan = 1, particleLifespanVariance = 0;
    double startParticleSize = 32, startParticleSizeVariance = 0;
    double finishParticleSize = 0, finishParticleSizeVariance = 0;
    double rotationStart = 0, rotationStartVariance = 0;
    double rotationEnd = 0, rotationEndVariance = 0;
    Colour4 start{1, 1, 1, 1}, startVariance{0, 0, 0, 0};
    Colour4 finish{1, 1, 1, 0}, finishVariance{0, 0, 0, 0};
    double sourcePositionx = 0, sourcePositiony = 0;
    double sourcePositionVariancex = 0, sourcePositionVariancey = 0;
    double maxRadius = 0, maxRadiusVariance = 0, minRadius = 0;
    double rotatePerSecond = 0, rotatePerSecondVariance = 0;
    bool additive = true;
    std::string texture;
};

std::string number(double v) {
    char b[32];
    std::snprintf(b, sizeof b, "%.4g", v);
    return b;
}

std::string plist(const Emitter& e) {
    std::map<std::string, std::string> kv;  // sorted keys, like the designer tool writes
    auto real = [&](const char* k, double v) { kv[k] = "<real>" + number(v) + "</real>"; };
    auto integer = [&](const char* k, int v) {
        kv[k] = "<integer>" + std::to_string(v) + "</integer>";
    };
    auto colour = [&](const std::string& prefix, const Colour4& c) {
        kv[prefix + "Red"] = "<real>" + number(c.r) + "</real>";
        kv[prefix + "Green"] = "<real>" + number(c.g) + "</real>";
        kv[prefix + "Blue"] = "<real>" + number(c.b) + "</real>";
        kv[prefix + "Alpha"] = "<real>" + number(c.a) + "</real>";
    };
    integer("maxParticles", e.maxParticles);
    real("duration", e.duration);
    integer("emitterType", e.emitterType);
    real("angle", e.angle);
    real("angleVariance", e.angleVariance);
    real("speed", e.speed);
    real("speedVariance", e.speedVariance);
    real("gravityx", e.gravityx);
    real("gravityy", e.gravityy);
    real("radialAcceleration", e.radialAcceleration);
    real("radialAccelVariance", e.radialAccelVariance);
    real("tangentialAcceleration", e.tangentialAcceleration);
    real("tangentialAccelVariance", e.tangentialAccelVariance);
    real("particleLifespan", e.particleLifespan);
    real("particleLifespanVariance", e.particleLifespanVariance);
    real("startParticleSize", e.startParticleSize);
    real("startParticleSizeVariance", e.startParticleSizeVariance);
    real("finishParticleSize", e.finishParticleSize);
    real("finishParticleSizeVariance", e.finishParticleSizeVariance);
    real("rotationStart", e.rotationStart);
    real("rotationStartVariance", e.rotationStartVariance);
    real("rotationEnd", e.rotationEnd);
    real("rotationEndVariance", e.rotationEndVariance);
    colour("startColor", e.start);
    colour("startColorVariance", e.startVariance);
    colour("finishColor", e.finish);
    colour("finishColorVariance", e.finishVariance);
    real("sourcePositionx", e.sourcePositionx);
    real("sourcePositiony", e.sourcePositiony);
    real("sourcePositionVariancex", e.sourcePositionVariancex);
    real("sourcePositionVariancey", e.sourcePositionVariancey);
    real("maxRadius", e.maxRadius);
    real("maxRadiusVariance", e.maxRadiusVariance);
    real("minRadius", e.minRadius);
    real("rotatePerSecond", e.rotatePerSecond);
    real("rotatePerSecondVariance", e.rotatePerSecondVariance);
    integer("blendFuncSource", 770);
    integer("blendFuncDestination", e.additive ? 1 : 771);
    kv["textureFileName"] = "<string>" + e.texture + "</string>";
    std::string o =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
        "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n<plist version=\"1.0\">\n<dict>\n";
    for (auto& [k, v] : kv) o += "    <key>" + k + "</key>\n    " + v + "\n";
    return o + "</dict>\n</plist>\n";
}

Surface glow(int s, double core) {
    return draw(s, s, [=](cairo_t* cr) {
        cairo_pattern_t* g =
            cairo_pattern_create_radial(s / 2.0, s / 2.0, 0, s / 2.0, s / 2.0, s / 2.0);
        cairo_pattern_add_color_stop_rgba(g, 0, 1, 1, 1, 1);
        cairo_pattern_add_color_stop_rgba(g, core, 1, 1, 1, 0.8);
        cairo_pattern_add_color_stop_rgba(g, 1, 1, 1, 1, 0);
        cairo_set_source(cr, g);
        cairo_paint(cr);
        cairo_pattern_destroy(g);
    });
}

Surface sparkle(int s) {
    return draw(s, s, [=](cairo_t* cr) {
        starPath(cr, s / 2.0, s / 2.0, s / 2.0 - 1, s / 10.0, 4);
        setRgb(cr, {1, 1, 1});
        cairo_fill(cr);
        Surface g = glow(s / 2, 0.3);
        cairo_set_source_surface(cr, g.get(), s / 4.0, s / 4.0);
        cairo_paint(cr);
    });
}

void write(Content& c, const std::string& name, Emitter e, const std::string& texName,
           const Surface& tex) {
    e.texture = texName;
    c.png("particle/" + texName, tex);
    c.textFile("particle/" + name + ".plist", plist(e));
}

}  // namespace

void makeParticles(Content& c) {
    {  // one twinkle on a gem now and then
        Emitter e;
        e.maxParticles = 1;
        e.duration = 0.1;
        e.particleLifespan = 0.7;
        e.startParticleSize = 64;
        e.finishParticleSize = 8;
        e.rotationEnd = 90;
        e.start = {1, 1, 0.9, 1};
        e.finish = {1, 1, 1, 0};
        write(c, "flash", e, "flash.png", sparkle(64));
    }
    // Candy shards in the colour of the vanishing gems.
    Surface shard = draw(24, 24, [](cairo_t* cr) {
        auto p = [](cairo_t* k) { heartPath(k, 12, 12, 10); };
        candy(cr, p, {1, 1, 1}, 0, true);
    });
    for (int col = 1; col <= 12; ++col) {
        Rgb g = gemColour(col);
        Emitter e;
        e.maxParticles = 24;
        e.duration = 0.1;
        e.angle = 90;
        e.angleVariance = 180;
        e.speed = 320;
        e.speedVariance = 120;
        e.gravityy = -700;
        e.particleLifespan = 0.55;
        e.particleLifespanVariance = 0.2;
        e.startParticleSize = 30;
        e.startParticleSizeVariance = 10;
        e.finishParticleSize = 6;
        e.rotationStartVariance = 180;
        e.rotationEnd = 360;
        e.rotationEndVariance = 180;
        e.start = {g.r, g.g, g.b, 1};
        e.startVariance = {0.08, 0.08, 0.08, 0};
        e.finish = {g.r, g.g, g.b, 0};
        e.sourcePositionVariancex = 20;
        e.sourcePositionVariancey = 20;
        e.additive = false;
        write(c, "gem_crush_" + std::to_string(col), e, "gem_crush.png", shard);
    }
    {  // the points flying to the score column
        Emitter e;
        e.maxParticles = 60;
        e.angleVariance = 180;
        e.speed = 30;
        e.speedVariance = 20;
        e.particleLifespan = 0.45;
        e.particleLifespanVariance = 0.1;
        e.startParticleSize = 34;
        e.startParticleSizeVariance = 8;
        e.finishParticleSize = 4;
        e.start = {1, 0.85, 0.3, 1};
        e.finish = {1, 0.4, 0.6, 0};
        e.sourcePositionVariancex = 4;
        e.sourcePositionVariancey = 4;
        write(c, "score", e, "score.png", glow(32, 0.25));
    }
    {  // twinkles around a lit target star; the star sets position and spread
        Emitter e;
        e.maxParticles = 6;
        e.particleLifespan = 1.0;
        e.particleLifespanVariance = 0.3;
        e.startParticleSize = 26;
        e.startParticleSizeVariance = 8;
        e.finishParticleSize = 0;
        e.rotationEnd = 120;
        e.start = {1, 1, 0.8, 1};
        e.finish = {1, 0.9, 0.4, 0};
        e.sourcePositionVariancex = 14;
        e.sourcePositionVariancey = 14;
        write(c, "star_flash", e, "star_flash.png", sparkle(32));
    }
    {  // the sunflower's burst of petals
        Surface petal = draw(24, 40, [](cairo_t* cr) {
            candy(
                cr,
                [](cairo_t* k) {
                    cairo_save(k);
                    cairo_translate(k, 12, 20);
                    cairo_scale(k, 9, 17);
                    cairo_arc(k, 0, 0, 1, 0, 2 * M_PI);
                    cairo_restore(k);
                },
                hex(0xffc928), 1.5, true);
        });
        Emitter e;
        e.maxParticles = 90;
        e.duration = 0.35;
        e.angleVariance = 180;
        e.speed = 460;
        e.speedVariance = 160;
        e.gravityy = -380;
        e.tangentialAccelVariance = 120;
        e.particleLifespan = 1.3;
        e.particleLifespanVariance = 0.4;
        e.startParticleSize = 36;
        e.startParticleSizeVariance = 10;
        e.finishParticleSize = 18;
        e.rotationStartVariance = 180;
        e.rotationEnd = 540;
        e.rotationEndVariance = 270;
        e.start = {1, 1, 1, 1};
        e.finish = {1, 1, 1, 0};
        e.sourcePositionVariancex = 40;
        e.sourcePositionVariancey = 40;
        e.additive = false;
        write(c, "sunflower", e, "sunflower_petal.png", petal);
    }
    {  // the glint on the current level's plate (the button sets a slow rate)
        Emitter e;
        e.maxParticles = 3;
        e.particleLifespan = 1.2;
        e.particleLifespanVariance = 0.2;
        e.startParticleSize = 46;
        e.startParticleSizeVariance = 10;
        e.finishParticleSize = 0;
        e.rotationEnd = 180;
        e.start = {1, 1, 0.85, 1};
        e.finish = {1, 1, 1, 0};
        e.sourcePositionVariancex = 22;
        e.sourcePositionVariancey = 34;
        write(c, "levelticket_flash", e, "levelticket_flash.png", sparkle(48));
    }
    {  // a lit popup star: a swirl of sparks, then falling glitter
        Emitter e;
        e.maxParticles = 40;
        e.duration = 0.2;
        e.emitterType = 1;
        e.angleVariance = 180;
        e.maxRadius = 120;
        e.maxRadiusVariance = 30;
        e.minRadius = 0;
        e.rotatePerSecond = 120;
        e.rotatePerSecondVariance = 60;
        e.particleLifespan = 0.7;
        e.particleLifespanVariance = 0.2;
        e.startParticleSize = 30;
        e.startParticleSizeVariance = 10;
        e.finishParticleSize = 4;
        e.start = {1, 0.95, 0.5, 1};
        e.finish = {1, 0.6, 0.8, 0};
        write(c, "star-appear-1", e, "star-appear-1.png", sparkle(32));
    }
    {
        Emitter e;
        e.maxParticles = 50;
        e.duration = 0.25;
        e.angle = 90;
        e.angleVariance = 70;
        e.speed = 260;
        e.speedVariance = 100;
        e.gravityy = -520;
        e.particleLifespan = 1.0;
        e.particleLifespanVariance = 0.3;
        e.startParticleSize = 18;
        e.startParticleSizeVariance = 8;
        e.finishParticleSize = 8;
        e.rotationEnd = 360;
        e.rotationEndVariance = 180;
        e.start = {1, 0.9, 0.4, 1};
        e.startVariance = {0, 0.1, 0.4, 0};
        e.finish = {1, 1, 1, 0};
        e.sourcePositionVariancex = 30;
        e.sourcePositionVariancey = 10;
        write(c, "star-appear-2", e, "star-appear-2.png", glow(24, 0.4));
    }
}

}  // namespace artgen
