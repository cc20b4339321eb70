// Particle effects, in the Particle Designer property-list keys, each with its own small
// texture beside it (named by file name, relative to the plist's folder).
#include <cmath>
#include <cstdio>
#include <map>
#include <string>

#include "Content.h"

namespace artgen {

namespace {

// Filled by position from brace lists, so the member order matters: {1, 0.85, 0.3, 1} is red 1,
// green 0.85, blue 0.3, alpha 1.
struct Colour4 {
    double r, g, b, a;
};

// Settings of one effect. Effects name only what differs from these defaults, and such
// initialisers must follow the order of declaration, so moving a field can break the tables below.
// A new number also needs an entry in kReals to reach the file.
struct Emitter {
    int maxParticles = 20;
    // A negative duration means the emitter runs without end; short bursts set a time in seconds.
    double duration = -1;
    int emitterType = 0;  // 0 gravity, 1 radial
    double angle = 90, angleVariance = 0;
    double speed = 0, speedVariance = 0;
    double gravityx = 0, gravityy = 0;
    double radialAcceleration = 0, radialAccelVariance = 0;
    double tangentialAcceleration = 0, tangentialAccelVariance = 0;
    double particleLifespan = 1, particleLifespanVariance = 0;
    double startParticleSize = 32, startParticleSizeVariance = 0;
    // Particles shrink to nothing by default, and the finish colour below has alpha 0, so they
    // also fade out.
    double finishParticleSize = 0, finishParticleSizeVariance = 0;
    double rotationStart = 0, rotationStartVariance = 0;
    double rotationEnd = 0, rotationEndVariance = 0;
    Colour4 start{1, 1, 1, 1}, startVariance{0, 0, 0, 0};
    Colour4 finish{1, 1, 1, 0}, finishVariance{0, 0, 0, 0};
    double sourcePositionx = 0, sourcePositiony = 0;
    double sourcePositionVariancex = 0, sourcePositionVariancey = 0;
    // These belong to the radial type. Among the effects here only star-appear-1 uses them, but
    // plist writes them for every effect.
    double maxRadius = 0, maxRadiusVariance = 0, minRadius = 0;
    double rotatePerSecond = 0, rotatePerSecondVariance = 0;
    // Selects the blending written by plist. Additive suits light such as sparks and glows; petals
    // and candy shards turn it off to look solid.
    bool additive = true;
};

// Formats with four significant digits and no trailing zeros, so 0.85 stays 0.85. From 10000 up
// the text switches to an exponent, 1e+04; the values set here stay below 1000.
std::string number(double v) {
    char b[32];
    std::snprintf(b, sizeof b, "%.4g", v);
    return b;
}

// Every number the designer format stores, with the field it comes from.
const std::pair<const char*, double Emitter::*> kReals[] = {
    {"duration", &Emitter::duration},
    {"angle", &Emitter::angle},
    {"angleVariance", &Emitter::angleVariance},
    {"speed", &Emitter::speed},
    {"speedVariance", &Emitter::speedVariance},
    {"gravityx", &Emitter::gravityx},
    {"gravityy", &Emitter::gravityy},
    {"radialAcceleration", &Emitter::radialAcceleration},
    {"radialAccelVariance", &Emitter::radialAccelVariance},
    {"tangentialAcceleration", &Emitter::tangentialAcceleration},
    {"tangentialAccelVariance", &Emitter::tangentialAccelVariance},
    {"particleLifespan", &Emitter::particleLifespan},
    {"particleLifespanVariance", &Emitter::particleLifespanVariance},
    {"startParticleSize", &Emitter::startParticleSize},
    {"startParticleSizeVariance", &Emitter::startParticleSizeVariance},
    {"finishParticleSize", &Emitter::finishParticleSize},
    {"finishParticleSizeVariance", &Emitter::finishParticleSizeVariance},
    {"rotationStart", &Emitter::rotationStart},
    {"rotationStartVariance", &Emitter::rotationStartVariance},
    {"rotationEnd", &Emitter::rotationEnd},
    {"rotationEndVariance", &Emitter::rotationEndVariance},
    {"sourcePositionx", &Emitter::sourcePositionx},
    {"sourcePositiony", &Emitter::sourcePositiony},
    {"sourcePositionVariancex", &Emitter::sourcePositionVariancex},
    {"sourcePositionVariancey", &Emitter::sourcePositionVariancey},
    {"maxRadius", &Emitter::maxRadius},
    {"maxRadiusVariance", &Emitter::maxRadiusVariance},
    {"minRadius", &Emitter::minRadius},
    {"rotatePerSecond", &Emitter::rotatePerSecond},
    {"rotatePerSecondVariance", &Emitter::rotatePerSecondVariance},
};

// Each entry stands for four keys, since plist appends Red, Green, Blue and Alpha to the prefix.
const std::pair<const char*, Colour4 Emitter::*> kColours[] = {
    {"startColor", &Emitter::start},
    {"startColorVariance", &Emitter::startVariance},
    {"finishColor", &Emitter::finish},
    {"finishColorVariance", &Emitter::finishVariance},
};

// Turns an emitter into property-list text. The tables supply 30 numbers and 16 colour parts, and
// five more keys are set by hand, so every file holds the same 51 keys whatever the effect uses.
std::string plist(const Emitter& e, const std::string& texture) {
    std::map<std::string, std::string> kv;  // sorted keys, like the designer tool writes
    // Takes a std::string because the colour keys are put together at run time.
    auto real = [&](const std::string& k, double v) { kv[k] = "<real>" + number(v) + "</real>"; };
    auto integer = [&](const char* k, int v) {
        kv[k] = "<integer>" + std::to_string(v) + "</integer>";
    };
    // The member pointer picks the field out of this emitter, so one loop serves all the plain
    // numbers and a key can't be left out for a single effect.
    for (auto& [k, field] : kReals) real(k, e.*field);
    for (auto& [prefix, field] : kColours) {
        const Colour4& c = e.*field;
        real(std::string(prefix) + "Red", c.r);
        real(std::string(prefix) + "Green", c.g);
        real(std::string(prefix) + "Blue", c.b);
        real(std::string(prefix) + "Alpha", c.a);
    }
    integer("maxParticles", e.maxParticles);
    integer("emitterType", e.emitterType);
    integer("blendFuncSource", 770);
    // Only the destination factor depends on the blending mode; the source factor above is the
    // same for both.
    integer("blendFuncDestination", e.additive ? 1 : 771);
    // The name goes into the XML as it is, so it must not contain characters that need escaping,
    // such as an ampersand.
    kv["textureFileName"] = "<string>" + texture + "</string>";
    std::string o =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
        "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n<plist version=\"1.0\">\n<dict>\n";
    // The values already carry their type tags, so the loop only adds the keys, in the map's
    // sorted order.
    for (auto& [k, v] : kv) o += "    <key>" + k + "</key>\n    " + v + "\n";
    return o + "</dict>\n</plist>\n";
}

// A round white spot that fades to nothing at the edge of the picture. core, between 0 and 1, is
// the share of the radius at which the alpha is still 0.8: with a size of 32 and 0.25 that is 4
// points from the centre.
Surface glow(int s, double core) {
    return draw(s, s, [=](cairo_t* cr) {
        setGradient(cr, cairo_pattern_create_radial(s / 2.0, s / 2.0, 0, s / 2.0, s / 2.0, s / 2.0),
                    {{0, {1, 1, 1}, 1}, {core, {1, 1, 1}, 0.8}, {1, {1, 1, 1}, 0}});
        cairo_paint(cr);
    });
}

// A thin four-pointed star with a soft glow over its middle. It is white, so the emitter's colours
// decide how it looks.
Surface sparkle(int s) {
    return draw(s, s, [=](cairo_t* cr) {
        starPath(cr, s / 2.0, s / 2.0, s / 2.0 - 1, s / 10.0, 4);
        setRgb(cr, {1, 1, 1});
        cairo_fill(cr);
        // The glow is half as wide as the star, and an offset of a quarter centres it: at size 64
        // it covers 16 to 48.
        Surface g = glow(s / 2, 0.3);
        cairo_set_source_surface(cr, g.get(), s / 4.0, s / 4.0);
        cairo_paint(cr);
    });
}

// Writes the texture and the property list into the same folder. The list names the texture
// without a folder, so the two must stay side by side.
void write(Content& c, const std::string& name, const Emitter& e, const std::string& texName,
           const Surface& tex) {
    c.png("particle/" + texName, tex);
    c.textFile("particle/" + name + ".plist", plist(e, texName));
}

// Unlike the other textures, the petal has its own colour, which is why the sunflower effect keeps
// its particle colours white.
Surface petal() {
    return draw(24, 40, [](cairo_t* cr) {
        candy(
            cr,
            [](cairo_t* k) {
                cairo_save(k);
                cairo_translate(k, 12, 20);
                // Half sizes of 9 and 17 in a picture of 24 by 40 leave 3 points free on every
                // side for the outline.
                cairo_scale(k, 9, 17);
                cairo_arc(k, 0, 0, 1, 0, 2 * M_PI);
                cairo_restore(k);
            },
            hex(0xffc928), 1.5, true);
    });
}

// One row of the effect table: file name, texture and settings. Rows are filled by position, so
// the member order matters.
struct Effect {
    const char* name;
    const char* texture;  // the PNG beside the plist
    // A plain function pointer, so the table holds no pictures and each is drawn only when
    // makeParticles calls it. Lambdas used here must not capture anything.
    Surface (*picture)();
    Emitter emitter;
};

// The effects that look the same every time; fields left out keep the emitter's defaults.
const Effect kEffects[] = {
    // one twinkle on a gem now and then
    {"flash",
     "flash.png",
     [] { return sparkle(64); },
     {.maxParticles = 1,
      .duration = 0.1,
      .particleLifespan = 0.7,
      .startParticleSize = 64,
      .finishParticleSize = 8,
      .rotationEnd = 90,
      .start = {1, 1, 0.9, 1},
      .finish = {1, 1, 1, 0}}},
    // the points flying to the score column
    {"score",
     "score.png",
     [] { return glow(32, 0.25); },
     {.maxParticles = 60,
      .angleVariance = 180,
      .speed = 30,
      .speedVariance = 20,
      .particleLifespan = 0.45,
      .particleLifespanVariance = 0.1,
      .startParticleSize = 34,
      .startParticleSizeVariance = 8,
      .finishParticleSize = 4,
      .start = {1, 0.85, 0.3, 1},
      .finish = {1, 0.4, 0.6, 0},
      .sourcePositionVariancex = 4,
      .sourcePositionVariancey = 4}},
    // twinkles around a lit target star; the star sets position and spread
    {"star_flash",
     "star_flash.png",
     [] { return sparkle(32); },
     {.maxParticles = 6,
      .particleLifespan = 1.0,
      .particleLifespanVariance = 0.3,
      .startParticleSize = 26,
      .startParticleSizeVariance = 8,
      .finishParticleSize = 0,
      .rotationEnd = 120,
      .start = {1, 1, 0.8, 1},
      .finish = {1, 0.9, 0.4, 0},
      .sourcePositionVariancex = 14,
      .sourcePositionVariancey = 14}},
    // the sunflower's burst of petals
    {"sunflower",
     "sunflower_petal.png",
     petal,
     {.maxParticles = 90,
      .duration = 0.35,
      .angleVariance = 180,
      .speed = 460,
      .speedVariance = 160,
      .gravityy = -380,
      .tangentialAccelVariance = 120,
      .particleLifespan = 1.3,
      .particleLifespanVariance = 0.4,
      .startParticleSize = 36,
      .startParticleSizeVariance = 10,
      .finishParticleSize = 18,
      .rotationStartVariance = 180,
      .rotationEnd = 540,
      .rotationEndVariance = 270,
      .start = {1, 1, 1, 1},
      .finish = {1, 1, 1, 0},
      .sourcePositionVariancex = 40,
      .sourcePositionVariancey = 40,
      .additive = false}},
    // the glint on the current level's plate (the button sets a slow rate)
    {"levelticket_flash",
     "levelticket_flash.png",
     [] { return sparkle(48); },
     {.maxParticles = 3,
      .particleLifespan = 1.2,
      .particleLifespanVariance = 0.2,
      .startParticleSize = 46,
      .startParticleSizeVariance = 10,
      .finishParticleSize = 0,
      .rotationEnd = 180,
      .start = {1, 1, 0.85, 1},
      .finish = {1, 1, 1, 0},
      .sourcePositionVariancex = 22,
      .sourcePositionVariancey = 34}},
    // a lit popup star: a swirl of sparks, then falling glitter
    {"star-appear-1",
     "star-appear-1.png",
     [] { return sparkle(32); },
     {.maxParticles = 40,
      .duration = 0.2,
      .emitterType = 1,
      .angleVariance = 180,
      .particleLifespan = 0.7,
      .particleLifespanVariance = 0.2,
      .startParticleSize = 30,
      .startParticleSizeVariance = 10,
      .finishParticleSize = 4,
      .start = {1, 0.95, 0.5, 1},
      .finish = {1, 0.6, 0.8, 0},
      .maxRadius = 120,
      .maxRadiusVariance = 30,
      .minRadius = 0,
      .rotatePerSecond = 120,
      .rotatePerSecondVariance = 60}},
    {"star-appear-2",
     "star-appear-2.png",
     [] { return glow(24, 0.4); },
     {.maxParticles = 50,
      .duration = 0.25,
      .angle = 90,
      .angleVariance = 70,
      .speed = 260,
      .speedVariance = 100,
      .gravityy = -520,
      .particleLifespan = 1.0,
      .particleLifespanVariance = 0.3,
      .startParticleSize = 18,
      .startParticleSizeVariance = 8,
      .finishParticleSize = 8,
      .rotationEnd = 360,
      .rotationEndVariance = 180,
      .start = {1, 0.9, 0.4, 1},
      .startVariance = {0, 0.1, 0.4, 0},
      .finish = {1, 1, 1, 0},
      .sourcePositionVariancex = 30,
      .sourcePositionVariancey = 10}},
};

}  // namespace

// Writes the fixed effects first, then the gem shards, whose colours are only known from
// gemColour.
void makeParticles(Content& c) {
    // The picture is a temporary that lives until write returns, so only one effect texture is
    // held at a time.
    for (const Effect& fx : kEffects) write(c, fx.name, fx.emitter, fx.texture, fx.picture());
    // Candy shards in the colour of the vanishing gems: one effect per gem colour.
    Surface shard = draw(24, 24, [](cairo_t* cr) {
        auto p = [](cairo_t* k) { heartPath(k, 12, 12, 10); };
        // The shard is white so that the particle colour tints it; one texture can then serve
        // every gem colour.
        candy(cr, p, {1, 1, 1}, 0, true);
    });
    // Gem colours count from 1, and the number becomes part of the file name, from gem_crush_1 to
    // gem_crush_12.
    for (int col = 1; col <= 12; ++col) {
        Rgb g = gemColour(col);
        // Start and finish share the gem's colour and differ only in alpha, so shards fade without
        // changing hue. The small start variance makes the shards of one gem differ slightly, and
        // the full angle variance scatters them in all directions before gravity pulls them down.
        Emitter e{.maxParticles = 24,
                  .duration = 0.1,
                  .angle = 90,
                  .angleVariance = 180,
                  .speed = 320,
                  .speedVariance = 120,
                  .gravityy = -700,
                  .particleLifespan = 0.55,
                  .particleLifespanVariance = 0.2,
                  .startParticleSize = 30,
                  .startParticleSizeVariance = 10,
                  .finishParticleSize = 6,
                  .rotationStartVariance = 180,
                  .rotationEnd = 360,
                  .rotationEndVariance = 180,
                  .start = {g.r, g.g, g.b, 1},
                  .startVariance = {0.08, 0.08, 0.08, 0},
                  .finish = {g.r, g.g, g.b, 0},
                  .sourcePositionVariancex = 20,
                  .sourcePositionVariancey = 20,
                  .additive = false};
        // Every pass hands over the same picture under the same name, so the twelve property lists
        // share one texture file.
        write(c, "gem_crush_" + std::to_string(col), e, "gem_crush.png", shard);
    }
}

}  // namespace artgen
