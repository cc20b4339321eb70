/*
 * Checks particle systems from the reading of their files to their removal from the scene. Each
 * test starts from one set of sensible keys, changes a few, writes them as a property list and
 * creates a system from that file. Time then advances in fixed frames, and the tests look at the
 * living particles, the recorded draws or the place in the tree. Random numbers are seeded before
 * each test and released afterwards, so runs repeat exactly.
 */
#include "ParticleSystemQuad.h"
#include "PictureBytes.h"
#include "Random.h"
#include "StageResourceTest.h"

#include <gtest/gtest.h>

#include <zlib.h>

#include <map>

namespace {

using fe::ParticleSystem;
using fe::ParticleSystemQuad;
using fe::Point;

// Packs three bytes into 24 bits and writes them as four 6-bit digits. The bytes 1, 2, 3 give the
// digits 0, 16, 8, 3, which is "AQID".
std::string base64(const std::vector<unsigned char>& bytes) {
    static const char* k = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    for (size_t i = 0; i < bytes.size(); i += 3) {
        unsigned v = unsigned(bytes[i]) << 16;
        if (i + 1 < bytes.size()) v |= unsigned(bytes[i + 1]) << 8;
        if (i + 2 < bytes.size()) v |= bytes[i + 2];
        out += k[(v >> 18) & 63];
        out += k[(v >> 12) & 63];
        // A last group of one byte ends in "==", one of two bytes in a single "=", so the length
        // is always a multiple of four.
        out += i + 1 < bytes.size() ? k[(v >> 6) & 63] : '=';
        out += i + 2 < bytes.size() ? k[v & 63] : '=';
    }
    return out;
}

std::vector<unsigned char> gzipped(const std::vector<unsigned char>& in) {
    z_stream zs{};
    // Adding 16 to the window bits makes zlib write a gzip header and trailer instead of its own.
    deflateInit2(&zs, Z_BEST_COMPRESSION, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY);
    // The buffer has room for the worst case, so a single deflate call with Z_FINISH can complete
    // the stream. It is cut to the real length afterwards.
    std::vector<unsigned char> out(deflateBound(&zs, in.size()) + 32);
    zs.next_in = const_cast<unsigned char*>(in.data());
    zs.avail_in = static_cast<uInt>(in.size());
    zs.next_out = out.data();
    zs.avail_out = static_cast<uInt>(out.size());
    deflate(&zs, Z_FINISH);
    out.resize(zs.total_out);
    deflateEnd(&zs);
    return out;
}

// A particle file with sensible values; tests change single keys.
std::map<std::string, std::string> baseKeys() {
    // The values are text because they go into the file as they stand, which lets a test put in
    // something like "nan".
    return {{"maxParticles", "50"},
            {"duration", "-1"},
            {"emitterType", "0"},
            {"particleLifespan", "5"},
            {"angle", "90"},
            {"speed", "10"},
            {"startParticleSize", "8"},
            {"finishParticleSize", "2"},
            {"startColorRed", "1"},
            {"startColorGreen", "0.5"},
            {"startColorBlue", "0"},
            {"startColorAlpha", "1"},
            {"finishColorAlpha", "0"},
            {"sourcePositionx", "160"},
            {"sourcePositiony", "240"},
            {"blendFuncSource", "770"},
            {"blendFuncDestination", "1"},
            {"textureFileName", "spark.png"}};
}

std::string particlePlist(const std::map<std::string, std::string>& keys) {
    std::string s = "<plist version=\"1.0\"><dict>";
    for (auto& [k, v] : keys) {
        // These two keys are written as strings and the rest as real numbers.
        bool text = k == "textureFileName" || k == "textureImageData";
        s += "<key>" + k + "</key>" +
             (text ? "<string>" + v + "</string>" : "<real>" + v + "</real>");
    }
    return s + "</dict></plist>";
}

class Particles : public fe::test::StageResourceTest {
protected:
    void SetUp() override {
        StageResourceTest::SetUp();
        fe::seedRandom(7);
        // The picture lies beside the particle files because their textureFileName gives no
        // folder.
        put("particle/spark.png", fe::test::solidPng(4, 4, 255, 255, 255, 255));
    }
    void TearDown() override {
        // Undoes the seed, so later tests do not inherit a fixed sequence.
        fe::useSystemRandom();
        StageResourceTest::TearDown();
    }
    ParticleSystem* load(const std::map<std::string, std::string>& keys,
                         const std::string& name = "particle/fx.plist") {
        // Each call overwrites the file, so loading changed keys under the same name also relies
        // on the change being noticed.
        put(name, particlePlist(keys));
        return ParticleSystemQuad::create(name);
    }
    void run(float seconds) {
        // Frames of 0.05 s, rounded to the nearest count: 0.7 s gives 14. Plain truncation could
        // lose a frame when the product falls just below a whole number.
        for (int i = 0; i < int(seconds * 20 + 0.5f); ++i) frame(0.05f);
    }
};

TEST_F(Particles, FileValuesConfigureTheSystem) {
    ParticleSystem* p = load(baseKeys());
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->getClassName(), "ParticleSystemQuad");
    EXPECT_EQ(p->getTotalParticles(), 50u);
    EXPECT_FLOAT_EQ(p->getEmissionRate(), 10);  // 50 particles over a 5 s life
    EXPECT_EQ(p->getDuration(), ParticleSystem::kDurationInfinity);
    EXPECT_EQ(p->getPosition(), Point(160, 240));
    EXPECT_TRUE(p->isBlendAdditive());
    ASSERT_NE(p->getTexture(), nullptr);
    EXPECT_EQ(p->getTexture()->getPixelsWide(), 4);
    EXPECT_TRUE(p->isActive());
}

TEST_F(Particles, AFileIsReadOnceAndAgainWhenItChanges) {
    auto keys = baseKeys();
    ASSERT_NE(load(keys), nullptr);
    // Made again from the same file: the same effect.
    ParticleSystem* again = ParticleSystemQuad::create("particle/fx.plist");
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->getTotalParticles(), 50u);
    keys["maxParticles"] = "7";
    // The path is the same but the content is new. A cache that went by name alone would still
    // answer 50.
    ParticleSystem* changed = load(keys);
    ASSERT_NE(changed, nullptr);
    EXPECT_EQ(changed->getTotalParticles(), 7u);
}

TEST_F(Particles, EmitsAtItsRateUntilStopped) {
    ParticleSystem* p = load(baseKeys());
    scene->addChild(p);
    run(1.0f);
    EXPECT_NEAR(p->getParticleCount(), 10u, 1u);
    p->setEmissionRate(20);
    run(1.0f);
    // The 10 from the first second are still alive, as they live 5 seconds, and the second one
    // adds 20.
    EXPECT_NEAR(p->getParticleCount(), 30u, 1u);
    p->stopSystem();
    EXPECT_FALSE(p->isActive());
    unsigned count = p->getParticleCount();
    run(1.0f);
    // The oldest particle is about 3 seconds old here, so none has died. Five seconds later even
    // the youngest is past its life.
    EXPECT_EQ(p->getParticleCount(), count);
    run(5.0f);
    EXPECT_EQ(p->getParticleCount(), 0u);
}

TEST_F(Particles, NeverExceedsTheTotalAndDrawsAQuadPerParticle) {
    ParticleSystem* p = load(baseKeys());
    p->setTotalParticles(3);
    scene->addChild(p);
    run(2.0f);
    EXPECT_EQ(p->getParticleCount(), 3u);
    // A frame of no length draws the current state without moving, adding or ageing particles.
    auto& draws = frame(0.0f);
    ASSERT_EQ(draws.size(), 3u);
    for (auto& d : draws) {
        EXPECT_EQ(d.className, "ParticleSystemQuad");
        EXPECT_EQ(d.blend.mode, fe::BlendFunc::Mode::Additive);
        EXPECT_NE(d.textureName.find("spark.png"), std::string::npos);
    }
}

TEST_F(Particles, ParticlesMoveFallAndFade) {
    auto keys = baseKeys();
    keys["gravityy"] = "-100";
    // With no starting speed, gravity alone moves the particle.
    keys["speed"] = "0";
    keys["maxParticles"] = "1";
    keys["particleLifespan"] = "2";
    // Equal to the starting red, so red must stay put while the alpha fades.
    keys["finishColorRed"] = "1";
    ParticleSystem* p = load(keys);
    p->setEmissionRate(100);  // one particle over a 2 s life would first come after 2 s
    scene->addChild(p);
    run(0.1f);
    ASSERT_EQ(p->getParticleCount(), 1u);
    // A copy, because the living particle goes on changing in the frames below.
    auto first = p->particles()[0];
    run(0.5f);
    auto later = p->particles()[0];
    EXPECT_LT(later.pos.y, first.pos.y);
    EXPECT_LT(later.color.a, first.color.a);
    EXPECT_LT(later.size, first.size);
    EXPECT_NEAR(later.color.r, 1.0f, 1e-4);
}

TEST_F(Particles, DurationEndsEmissionAndAutoRemovalTakesTheSystemAway) {
    auto keys = baseKeys();
    keys["duration"] = "0.5";
    keys["particleLifespan"] = "1";
    keys["maxParticles"] = "10";
    ParticleSystem* p = load(keys);
    p->setAutoRemoveOnFinish(true);
    // Removal drops the scene's reference, and this one keeps the system valid for the checks
    // after it.
    fe::RefPtr<ParticleSystem> watch = p;
    scene->addChild(p);
    run(0.7f);
    EXPECT_FALSE(p->isActive());
    // Emission ended at 0.5 s but the particles live for 1 s. Removing the system now would make
    // them vanish in mid-flight, so it has to wait for the last one.
    EXPECT_GT(p->getParticleCount(), 0u);
    EXPECT_EQ(p->getParent(), scene);
    run(1.5f);
    EXPECT_EQ(p->getParticleCount(), 0u);
    EXPECT_EQ(p->getParent(), nullptr);
}

TEST_F(Particles, AutoRemovedSystemIsFreedWhenNothingElseHoldsIt) {
    auto keys = baseKeys();
    keys["duration"] = "0.1";
    keys["particleLifespan"] = "0.2";
    ParticleSystem* p = load(keys);
    p->setAutoRemoveOnFinish(true);
    scene->addChild(p);
    // Leaves the scene as the only holder. It also clears other pending releases, so the count
    // taken next drops only for what happens in the run.
    fe::AutoreleasePool::current().drain();
    auto before = fe::Ref::liveCount();
    run(1.0f);
    EXPECT_EQ(scene->getChildrenCount(), 0u);
    EXPECT_LT(fe::Ref::liveCount(), before);
}

TEST_F(Particles, ResetStartsOverAndRadiusModeCircles) {
    auto keys = baseKeys();
    keys["emitterType"] = "1";
    // Equal outer and inner radii keep the particle on one circle, so its distance from the centre
    // stays 50 at any angle.
    keys["maxRadius"] = "50";
    keys["minRadius"] = "50";
    keys["rotatePerSecond"] = "90";
    keys["maxParticles"] = "1";
    ParticleSystem* p = load(keys);
    EXPECT_EQ(p->getEmitterMode(), ParticleSystem::Mode::Radius);
    p->setEmissionRate(100);
    scene->addChild(p);
    run(1.0f);
    ASSERT_EQ(p->getParticleCount(), 1u);
    EXPECT_NEAR(p->particles()[0].pos.length(), 50, 1e-3);
    p->stopSystem();
    p->resetSystem();
    EXPECT_TRUE(p->isActive());
    // Resetting discards the living particles as well as starting the emitter again.
    EXPECT_EQ(p->getParticleCount(), 0u);
}

TEST_F(Particles, PositionTypeDecidesWhetherLivingParticlesFollowTheEmitter) {
    auto keys = baseKeys();
    // No speed and a source at the origin, so any shift measured below comes from moving the two
    // nodes.
    keys["speed"] = "0";
    keys["maxParticles"] = "1";
    keys["sourcePositionx"] = "0";
    keys["sourcePositiony"] = "0";
    using PT = ParticleSystem::PositionType;
    for (PT type : {PT::Free, PT::Relative, PT::Grouped}) {
        ParticleSystem* p = load(keys);
        p->setPositionType(type);
        p->setEmissionRate(100);
        fe::Node* holder = fe::Node::create();
        scene->addChild(holder);
        holder->addChild(p);
        run(0.2f);
        ASSERT_EQ(p->getParticleCount(), 1u);
        // Both positions are compared in world space, as the particle's stored position may be
        // relative to something that moves.
        Point born = p->convertToWorldSpace(p->drawPosition(p->particles()[0]));
        p->setPosition(30, 0);       // the emitter moves inside its parent
        holder->setPosition(0, 40);  // the parent moves
        Point now = p->convertToWorldSpace(p->drawPosition(p->particles()[0]));
        // No frame runs between the two readings. Free particles stay where they were born,
        // Relative ones follow the parent by (0, 40), and Grouped ones also follow the emitter,
        // giving (30, 40).
        Point moved = now - born;
        switch (type) {
            case PT::Free:
                EXPECT_TRUE(moved.fuzzyEquals(Point(0, 0), 1e-3)) << moved.x << "," << moved.y;
                break;
            case PT::Relative:
                EXPECT_TRUE(moved.fuzzyEquals(Point(0, 40), 1e-3)) << moved.x << "," << moved.y;
                break;
            case PT::Grouped:
                EXPECT_TRUE(moved.fuzzyEquals(Point(30, 40), 1e-3)) << moved.x << "," << moved.y;
                break;
        }
        holder->removeFromParent();
    }
}

TEST_F(Particles, EmbeddedGzipPictureIsUsedWhenTheFileIsMissing) {
    auto keys = baseKeys();
    keys["textureFileName"] = "not-shipped.png";
    // The sizes tell the pictures apart: 3 by 5 here, 2 by 2 below, and 4 by 4 for the fixture's
    // own spark.png.
    keys["textureImageData"] = base64(gzipped(fe::test::solidPng(3, 5, 1, 2, 3, 4)));
    ParticleSystem* p = load(keys);
    ASSERT_NE(p, nullptr);
    ASSERT_NE(p->getTexture(), nullptr);
    EXPECT_EQ(p->getTexture()->getPixelsWide(), 3);
    EXPECT_EQ(p->getTexture()->getPixelsHigh(), 5);
    // Embedded data may also be a picture that was not compressed first.
    keys["textureImageData"] = base64(fe::test::solidPng(2, 2, 1, 2, 3, 4));
    ParticleSystem* plain = load(keys, "particle/plain.plist");
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->getTexture()->getPixelsWide(), 2);
}

TEST_F(Particles, CodesBeyondAnyIntegerReadAsZero) {
    auto keys = baseKeys();
    // Converting nan or 1e30 to an integer is undefined in C++, so the range has to be checked
    // before the cast. Zero then selects Gravity and Free.
    for (const char* key : {"emitterType", "positionType", "blendFuncSource"}) keys[key] = "nan";
    keys["blendFuncDestination"] = "1e30";
    ParticleSystem* p = load(keys);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->getEmitterMode(), ParticleSystem::Mode::Gravity);
    EXPECT_EQ(p->getPositionType(), ParticleSystem::PositionType::Free);
    EXPECT_FALSE(p->isBlendAdditive());
}

struct BadParticle {
    const char* label;
    std::map<std::string, std::string> changes;  // "" removes the key
};

class BadParticleFiles : public Particles, public ::testing::WithParamInterface<BadParticle> {};

TEST_P(BadParticleFiles, CreateNothingAndSayOnce) {
    auto keys = baseKeys();
    for (auto& [k, v] : GetParam().changes) {
        if (v.empty())
            keys.erase(k);
        else
            keys[k] = v;
    }
    fe::test::LogRecorder log;
    // The line must name the particle file even when the trouble lies in its picture, as in
    // missingPicture, where the absent file is "gone.png".
    EXPECT_EQ(load(keys, "particle/bad.plist"), nullptr);
    EXPECT_EQ(log.lines.size(), 1u);
    EXPECT_EQ(log.countMentioning("particle/bad.plist"), 1u);
}

// The brokenEmbedded case also removes the file name, which leaves the embedded text as the only
// source. Its characters do not belong to the base64 alphabet.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadParticleFiles,
    ::testing::Values(BadParticle{"noMaxParticles", {{"maxParticles", ""}}},
                      BadParticle{"zeroParticles", {{"maxParticles", "0"}}},
                      BadParticle{"nanParticles", {{"maxParticles", "nan"}}},
                      BadParticle{"missingPicture", {{"textureFileName", "gone.png"}}},
                      BadParticle{"brokenEmbedded",
                                  {{"textureFileName", ""}, {"textureImageData", "@@@"}}}),
    [](const auto& info) { return std::string(info.param.label); });

}  // namespace
