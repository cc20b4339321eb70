/*
 * Checks the shared audio engine through a silent backend that records what it is asked to do. The
 * engine owns the backend, while the fixture keeps a plain pointer for reading the record. Since
 * the engine outlives each test, setup installs a fresh backend and teardown puts the volume back.
 */
#include "AudioEngine.h"
#include "SilentAudioBackend.h"

#include <gtest/gtest.h>

namespace {

using Event = fe::SilentAudioBackend::Event;

class AudioEngineTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto backend = std::make_unique<fe::SilentAudioBackend>();
        // Taken before the move, which leaves the unique_ptr empty.
        audio = backend.get();
        engine().setBackend(std::move(backend));
        // Anything recorded while the backend was installed is dropped, so tests can count events
        // from zero.
        audio->clearEvents();
    }
    void TearDown() override {
        engine().setEffectsVolume(1.0f);
        engine().setBackend(nullptr);
    }
    fe::AudioEngine& engine() { return fe::AudioEngine::getInstance(); }
    fe::SilentAudioBackend* audio = nullptr;
};

// The first event also shows that the loop flag reached the backend.
TEST_F(AudioEngineTest, MusicPausesResumesAndStops) {
    engine().playBackgroundMusic("audio/launch-bgm.mp3", true);
    EXPECT_TRUE(engine().isBackgroundMusicPlaying());
    engine().pauseBackgroundMusic();
    EXPECT_FALSE(engine().isBackgroundMusicPlaying());
    engine().resumeBackgroundMusic();
    EXPECT_EQ(audio->audibleMusic(), "audio/launch-bgm.mp3");
    engine().stopBackgroundMusic();
    EXPECT_FALSE(engine().isBackgroundMusicPlaying());
    EXPECT_EQ(audio->events().front(), (Event{"playMusic", "audio/launch-bgm.mp3", true}));
}

// Playing the same file twice gives two ids, and 0 means nothing was started. The two events are
// the two real effects; neither empty path reaches the backend.
TEST_F(AudioEngineTest, EffectsGetDistinctIdsAndEmptyPathsPlayNothing) {
    unsigned a = engine().playEffect("audio/go.mp3");
    unsigned b = engine().playEffect("audio/go.mp3");
    EXPECT_NE(a, 0u);
    EXPECT_NE(a, b);
    EXPECT_EQ(engine().playEffect(""), 0u);
    engine().playBackgroundMusic("");
    EXPECT_EQ(audio->events().size(), 2u);
}

// Values are held to the range 0 to 1, so 1.7 becomes 1 and -2 becomes 0. After the swap only the
// new pointer may be used, as the fixture's own belongs to the replaced backend.
TEST_F(AudioEngineTest, EffectsVolumeIsClampedAndCarriedToANewBackend) {
    engine().setEffectsVolume(1.7f);
    EXPECT_FLOAT_EQ(engine().getEffectsVolume(), 1.0f);
    engine().setEffectsVolume(0.8f);
    auto next = std::make_unique<fe::SilentAudioBackend>();
    auto* raw = next.get();
    engine().setBackend(std::move(next));
    EXPECT_FLOAT_EQ(raw->effectsVolume(), 0.8f);
    engine().setEffectsVolume(-2.0f);
    EXPECT_FLOAT_EQ(engine().getEffectsVolume(), 0.0f);
}

}  // namespace
