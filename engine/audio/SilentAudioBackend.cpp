#include "SilentAudioBackend.h"

namespace fe {

void SilentAudioBackend::record(const char* op, const std::string& path, bool flag) {
    _events.push_back({op, path, flag});
}

void SilentAudioBackend::preloadMusic(const std::string& path) {
    record("preloadMusic", path);
}

void SilentAudioBackend::playMusic(const std::string& path, bool loop) {
    record("playMusic", path, loop);
    _music = path;
    _musicPlaying = true;
    _musicPaused = false;
}

void SilentAudioBackend::stopMusic(bool releaseData) {
    record("stopMusic", {}, releaseData);
    _musicPlaying = false;
    _musicPaused = false;
    if (releaseData) _music.clear();
}

void SilentAudioBackend::pauseMusic() {
    record("pauseMusic");
    if (_musicPlaying) _musicPaused = true;
}

void SilentAudioBackend::resumeMusic() {
    record("resumeMusic");
    _musicPaused = false;
}

void SilentAudioBackend::preloadEffect(const std::string& path) {
    record("preloadEffect", path);
}

unsigned SilentAudioBackend::playEffect(const std::string& path, bool loop) {
    record("playEffect", path, loop);
    return _nextEffectId++;
}

void SilentAudioBackend::pauseAllEffects() {
    record("pauseAllEffects");
}

void SilentAudioBackend::resumeAllEffects() {
    record("resumeAllEffects");
}

void SilentAudioBackend::stopAllEffects() {
    record("stopAllEffects");
}

void SilentAudioBackend::setEffectsVolume(float volume) {
    record("setEffectsVolume");
    _effectsVolume = volume;
}

}  // namespace fe
