/*
 * Checks the music and effects switches against a silent backend, which records what it is asked
 * to play or stop, and against the settings store that keeps the switches. A manager reads the
 * store when it is constructed, so a second one in the same test shows what the first has saved.
 * Tests clear the recorded events before a step that must cause none.
 */
#include "AudioEngine.h"
#include "AudioManager.h"
#include "GameDataTestSupport.h"
#include "SilentAudioBackend.h"

namespace {

using Event = fe::SilentAudioBackend::Event;

class AudioManagerTest : public fe::test::GameDataTest {
protected:
    void SetUp() override {
        GameDataTest::SetUp();
        auto backend = std::make_unique<fe::SilentAudioBackend>();
        // The raw pointer is taken before the move hands ownership to the engine. It is good until
        // TearDown replaces the backend.
        audio = backend.get();
        fe::AudioEngine::getInstance().setBackend(std::move(backend));
    }
    void TearDown() override {
        fe::AudioEngine::getInstance().setBackend(nullptr);
        GameDataTest::TearDown();
    }
    fe::SilentAudioBackend* audio = nullptr;
};

TEST_F(AudioManagerTest, FreshStoreHasBothSwitchesOffAndWritesNothing) {
    AudioManager manager;
    EXPECT_FALSE(manager.isBGMMute());
    EXPECT_FALSE(manager.isEffectMute());
    // The marker default tells a key that was never written from one stored as false.
    EXPECT_EQ(store().getStringForKey("BGM_Mute", "<absent>"), "<absent>");
    EXPECT_EQ(store().getStringForKey("Effect_Mute", "<absent>"), "<absent>");
}

TEST_F(AudioManagerTest, MusicAskedForWhileMutedStartsWhenUnmuted) {
    AudioManager manager;
    manager.setBGMMute(true);
    // Drops whatever muting itself recorded, so the empty list below speaks for playBGM alone.
    audio->clearEvents();
    manager.playBGM("audio/game-bgm.mp3");
    EXPECT_TRUE(audio->events().empty());
    // Nothing is asked for again here: the manager has to remember the track it was given while
    // muted.
    manager.setBGMMute(false);
    EXPECT_EQ(audio->audibleMusic(), "audio/game-bgm.mp3");
    EXPECT_EQ(audio->events().back(), (Event{"playMusic", "audio/game-bgm.mp3", true}));
}

TEST_F(AudioManagerTest, MutingStopsTheMusicAndSwitchesPersist) {
    AudioManager manager;
    manager.playBGM("audio/launch-bgm.mp3");
    EXPECT_EQ(audio->audibleMusic(), "audio/launch-bgm.mp3");
    manager.setBGMMute(true);
    EXPECT_EQ(audio->audibleMusic(), "");
    EXPECT_EQ(audio->events().back(), (Event{"stopMusic", "", true}));
    // A clean store right after the call means that the setter flushed by itself.
    EXPECT_FALSE(store().isDirty());
    EXPECT_TRUE(store().getBoolForKey("BGM_Mute"));
    // With true as the default, false can come only from a stored value, so muting the music wrote
    // the effects switch as well.
    EXPECT_FALSE(store().getBoolForKey("Effect_Mute", true));
    AudioManager next;
    EXPECT_TRUE(next.isBGMMute());
}

TEST_F(AudioManagerTest, SettingTheSameSwitchAgainChangesAndWritesNothing) {
    AudioManager manager;
    manager.setBGMMute(true);
    manager.setEffectMute(true);
    // The store is changed behind the manager's back. If the repeated calls below wrote anything,
    // these keys would read true again.
    store().setBoolForKey("BGM_Mute", false);
    store().setBoolForKey("Effect_Mute", false);
    store().flush();
    audio->clearEvents();
    manager.setBGMMute(true);
    manager.setEffectMute(true);
    EXPECT_TRUE(audio->events().empty());
    EXPECT_FALSE(store().getBoolForKey("BGM_Mute"));
    EXPECT_FALSE(store().getBoolForKey("Effect_Mute"));
}

TEST_F(AudioManagerTest, MutedEffectsPlayNothingAndUnmutingReplaysNothing) {
    AudioManager manager;
    manager.playEffect("audio/button.mp3");
    EXPECT_EQ(audio->events().back(), (Event{"playEffect", "audio/button.mp3", false}));
    manager.setEffectMute(true);
    EXPECT_EQ(audio->events().back().op, "stopAllEffects");
    // Removes the stopAllEffects event, so the empty list below covers both the muted effect and
    // the unmuting.
    audio->clearEvents();
    manager.playEffect("audio/gem-touch.mp3");
    manager.setEffectMute(false);
    EXPECT_TRUE(audio->events().empty());
    EXPECT_TRUE(store().getBoolForKey("Effect_Mute", true) == false);
}

TEST_F(AudioManagerTest, SharedManagerSetsTheEffectsVolume) {
    AudioManager::sharedManager();
    EXPECT_FLOAT_EQ(fe::AudioEngine::getInstance().getEffectsVolume(), 0.8f);
    EXPECT_EQ(AudioManager::sharedManager(), AudioManager::sharedManager());
}

TEST_F(AudioManagerTest, StopReleasesTheMusic) {
    AudioManager manager;
    manager.playBGM("audio/launch-bgm.mp3");
    manager.stopBGM();
    EXPECT_FALSE(fe::AudioEngine::getInstance().isBackgroundMusicPlaying());
    EXPECT_EQ(audio->events().back(), (Event{"stopMusic", "", true}));
    // Stopping ends playback but leaves the name of the last track in place.
    EXPECT_EQ(manager.currentMusic(), "audio/launch-bgm.mp3");
}

}  // namespace
