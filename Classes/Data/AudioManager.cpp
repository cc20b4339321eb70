/*
 * Puts the mute switches between the game and the audio engine. The switches are read from the
 * settings store at construction and written back on each change. Music and effects differ under
 * mute: the last music path is remembered for unmuting, while an effect asked for meanwhile is
 * dropped.
 */
#include "AudioManager.h"

#include "AudioEngine.h"
#include "UserDefault.h"

namespace {
const char* const kBGMMuteKey = "BGM_Mute";
const char* const kEffectMuteKey = "Effect_Mute";
constexpr float kEffectsVolume = 0.8f;

fe::AudioEngine& engine() {
    return fe::AudioEngine::getInstance();
}
}  // namespace

// The first call sets the effects volume and builds the instance, which then lives until the
// program ends; a manager built directly leaves the volume alone.
AudioManager* AudioManager::sharedManager() {
    static AudioManager* instance = [] {
        engine().setEffectsVolume(kEffectsVolume);
        return new AudioManager();
    }();
    return instance;
}

AudioManager::AudioManager() {
    load();
}

void AudioManager::load() {
    auto& store = fe::UserDefault::getInstance();
    _bgmMute = store.getBoolForKey(kBGMMuteKey, false);
    _effectMute = store.getBoolForKey(kEffectMuteKey, false);
}

void AudioManager::save() {
    auto& store = fe::UserDefault::getInstance();
    store.setBoolForKey(kBGMMuteKey, _bgmMute);
    store.setBoolForKey(kEffectMuteKey, _effectMute);
    store.flush();
}

void AudioManager::setBGMMute(bool mute) {
    // Setting the same value again must not restart the music or write the store.
    if (mute == _bgmMute) return;
    _bgmMute = mute;
    if (mute)
        engine().stopBackgroundMusic(true);
    else if (!_currentMusic.empty())
        engine().playBackgroundMusic(_currentMusic, true);
    save();
}

void AudioManager::setEffectMute(bool mute) {
    if (mute == _effectMute) return;
    _effectMute = mute;
    // playEffect() checks the switch only at the start of a sound, so those already playing are
    // stopped here.
    if (mute) engine().stopAllEffects();
    save();
}

void AudioManager::preloadBGM(const std::string& path) {
    engine().preloadBackgroundMusic(path);
}

void AudioManager::playBGM(const std::string& path) {
    _currentMusic = path;
    if (!_bgmMute) engine().playBackgroundMusic(path, true);
}

void AudioManager::stopBGM() {
    engine().stopBackgroundMusic(true);
}

void AudioManager::playEffect(const std::string& path) {
    if (!_effectMute) engine().playEffect(path);
}
