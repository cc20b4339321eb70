/*
 * Runs the audio back ends without a sound device and checks what they report as playing, logging
 * or recording. The mixer tests use SDL's dummy driver and small WAV files written to the
 * temporary directory. The recording wrapper is checked against the silent back end inside it, and
 * the silent one against the mixer's handling of missing sounds. Log and event sinks are
 * registered globally, so each test that adds one also takes it away.
 */
#include "AudioEngine.h"
#include "EventRecorder.h"
#include "Log.h"
#include "RecordedAudioBackend.h"
#include "SdlMixerAudioBackend.h"
#include "SilentAudioBackend.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace {

// A short mono 16-bit WAV of a quiet tone.
std::string writeWav(const std::string& name, int samples) {
    // The stream is closed when the function returns, so the file is complete before a caller
    // opens it.
    auto path = (std::filesystem::temp_directory_path() / name).string();
    std::ofstream out(path, std::ios::binary);
    // Numbers are written in the machine's own byte order, which fits WAV only where that is
    // little-endian.
    auto u32 = [&](uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    out.write("RIFF", 4);
    // The RIFF size leaves out its own first 8 bytes: 36 bytes of remaining header plus 2 bytes a
    // sample.
    u32(36 + samples * 2);
    out.write("WAVEfmt ", 8);
    // The format block: 16 bytes long, plain PCM, one channel, 22050 samples a second, 44100 bytes
    // a second, 2 bytes a frame and 16 bits a sample.
    u32(16);
    u16(1);
    u16(1);
    u32(22050);
    u32(44100);
    u16(2);
    u16(16);
    out.write("data", 4);
    u32(samples * 2);
    // A sawtooth that climbs from 0 to 1960 and repeats every 50 samples, about 441 times a
    // second.
    for (int i = 0; i < samples; ++i) u16(static_cast<uint16_t>((i % 50) * 40));
    return path;
}

class SdlMixer : public ::testing::Test {
protected:
    void SetUp() override {
        // The driver must be chosen before the back end opens the audio device.
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        backend = fe::SdlMixerAudioBackend::open();
        ASSERT_NE(backend, nullptr);
        // Added after opening, so the lines hold only what the test itself causes. The sink
        // captures the fixture and has to be removed before the fixture goes.
        logSink = fe::addLogSink([this](const std::string& line) { lines.push_back(line); });
    }
    void TearDown() override { fe::removeLogSink(logSink); }

    std::unique_ptr<fe::SdlMixerAudioBackend> backend;
    std::vector<std::string> lines;
    int logSink = 0;
};

// 22050 samples last one second, long enough for both effects to be still playing when counted.
// Each gets its own non-zero id, even for the same file.
TEST_F(SdlMixer, WavEffectPlaysOnceAndStopAllSilencesIt) {
    auto wav = writeWav("fe_tone.wav", 22050);
    backend->setEffectsVolume(0.5f);
    unsigned a = backend->playEffect(wav, false);
    unsigned b = backend->playEffect(wav, false);
    EXPECT_NE(a, 0u);
    EXPECT_NE(a, b);
    EXPECT_EQ(backend->playingEffectCount(), 2);
    backend->pauseAllEffects();
    backend->resumeAllEffects();
    backend->stopAllEffects();
    EXPECT_EQ(backend->playingEffectCount(), 0);
    EXPECT_TRUE(lines.empty());
}

TEST_F(SdlMixer, MusicLoopsPausesAndResumes) {
    auto wav = writeWav("fe_music.wav", 22050);
    backend->preloadMusic(wav);
    backend->playMusic(wav, true);
    EXPECT_TRUE(backend->isMusicPlaying());
    backend->pauseMusic();
    EXPECT_FALSE(backend->isMusicPlaying());
    backend->resumeMusic();
    EXPECT_TRUE(backend->isMusicPlaying());
    backend->stopMusic(true);
    EXPECT_FALSE(backend->isMusicPlaying());
}

// Three rounds over two bad sounds give two lines, so a fault is logged once per sound, not per
// call. A missing effect still returns a non-zero id.
TEST_F(SdlMixer, MissingOrBrokenSoundLogsOneLineAndPlaysNothing) {
    auto broken = (std::filesystem::temp_directory_path() / "fe_broken.mp3").string();
    std::ofstream(broken) << "not a sound";
    for (int i = 0; i < 3; ++i) {
        EXPECT_NE(backend->playEffect("sounds/none.mp3", false), 0u);
        backend->playMusic(broken, true);
    }
    EXPECT_EQ(backend->playingEffectCount(), 0);
    EXPECT_FALSE(backend->isMusicPlaying());
    EXPECT_EQ(lines.size(), 2u);
}

TEST(RecordedAudio, EveryCallReachesTheEventsAndTheInnerBackend) {
    std::vector<nlohmann::json> events;
    int sink = fe::EventRecorder::addSink([&](const nlohmann::json& e) { events.push_back(e); });
    auto silent = std::make_unique<fe::SilentAudioBackend>();
    // The wrapper takes ownership below; this pointer stays usable as long as the wrapper lives.
    auto* inner = silent.get();
    fe::RecordedAudioBackend recorded(std::move(silent));
    recorded.playMusic("music/map.mp3", true);
    recorded.playEffect("sounds/pick.mp3", false);
    recorded.pauseMusic();
    // Removed before the assertion, which may leave the test early while the sink still refers to
    // a local list.
    fe::EventRecorder::removeSink(sink);
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[0]["type"], "audio");
    EXPECT_EQ(events[0]["op"], "playMusic");
    EXPECT_EQ(events[0]["path"], "music/map.mp3");
    EXPECT_EQ(events[1]["op"], "playEffect");
    EXPECT_EQ(inner->events().size(), 3u);
    // The pause must have reached the inner back end for this to be false.
    EXPECT_FALSE(recorded.isMusicPlaying());
}

}  // namespace

namespace {

// Without an audio device (CI) the program keeps the mixer's behaviour: a missing sound
// is one log line and never sounds.
TEST(SilentAudio, CheckingFilesAMissingSoundLogsOnceAndPlaysNothingLikeTheMixer) {
    std::vector<std::string> lines;
    int sink = fe::addLogSink([&](const std::string& line) { lines.push_back(line); });
    auto wav = writeWav("fe_silent.wav", 100);
    // With true, the back end checks that a file exists before treating it as playing.
    fe::SilentAudioBackend silent(true);
    silent.playMusic(wav, true);
    for (int i = 0; i < 3; ++i) {
        silent.playMusic("audio/none-bgm.mp3", true);
        EXPECT_NE(silent.playEffect("audio/none.mp3", false), 0u);
    }
    fe::removeLogSink(sink);
    // Missing music does not displace the music already playing.
    EXPECT_EQ(silent.audibleMusic(), wav);
    EXPECT_EQ(lines.size(), 2u);
    // One call before the loop and two in each of three rounds.
    EXPECT_EQ(silent.events().size(), 7u);  // every call is still written down
}

// NaN compares false with everything, so a plain range clamp could let it through. The engine is
// shared, so the volume is put back to 1 at the end.
TEST(AudioEngineVolume, ANonNumberKeepsTheEffectsVolume) {
    auto& engine = fe::AudioEngine::getInstance();
    engine.setEffectsVolume(0.8f);
    engine.setEffectsVolume(std::nanf(""));
    EXPECT_FLOAT_EQ(engine.getEffectsVolume(), 0.8f);
    engine.setEffectsVolume(1.0f);
}

}  // namespace
