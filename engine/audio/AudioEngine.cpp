/*
 * Passes the game's audio calls to the installed backend, after stopping empty paths and a NaN
 * volume. A backend exists from construction on and setBackend() replaces null with a silent one,
 * so the methods use _backend without a check. The effects volume is kept here too, so it outlives
 * a change of backend.
 */
#include "AudioEngine.h"

#include "Log.h"
#include "SilentAudioBackend.h"

#include <algorithm>
#include <cmath>

namespace fe {

AudioEngine& AudioEngine::getInstance() {
    static AudioEngine instance;
    return instance;
}

AudioEngine::AudioEngine() : _backend(std::make_unique<SilentAudioBackend>()) {}

// The old backend is destroyed by the assignment, so a pointer taken earlier from backend() must
// not be used afterwards. Only the volume is handed on; music that was playing is not restarted.
void AudioEngine::setBackend(std::unique_ptr<AudioBackend> backend) {
    _backend = backend ? std::move(backend) : std::make_unique<SilentAudioBackend>();
    _backend->setEffectsVolume(_effectsVolume);
}

void AudioEngine::preloadBackgroundMusic(const std::string& path) {
    if (!path.empty()) _backend->preloadMusic(path);
}

void AudioEngine::playBackgroundMusic(const std::string& path, bool loop) {
    if (path.empty()) {
        log("AudioEngine: no music file given");
        return;
    }
    _backend->playMusic(path, loop);
}

void AudioEngine::stopBackgroundMusic(bool releaseData) {
    _backend->stopMusic(releaseData);
}

void AudioEngine::pauseBackgroundMusic() {
    _backend->pauseMusic();
}

void AudioEngine::resumeBackgroundMusic() {
    _backend->resumeMusic();
}

bool AudioEngine::isBackgroundMusicPlaying() const {
    return _backend->isMusicPlaying();
}

void AudioEngine::preloadEffect(const std::string& path) {
    if (!path.empty()) _backend->preloadEffect(path);
}

unsigned AudioEngine::playEffect(const std::string& path, bool loop) {
    // 0 cannot be mistaken for a playing sound, because backend ids are never 0.
    if (path.empty()) return 0;
    return _backend->playEffect(path, loop);
}

void AudioEngine::pauseAllEffects() {
    _backend->pauseAllEffects();
}

void AudioEngine::resumeAllEffects() {
    _backend->resumeAllEffects();
}

void AudioEngine::stopAllEffects() {
    _backend->stopAllEffects();
}

void AudioEngine::setEffectsVolume(float volume) {
    // std::clamp lets NaN through, and the mixer would turn it into any volume at all.
    if (std::isnan(volume)) {
        log("AudioEngine: effects volume is not a number; keeping %.2f", double(_effectsVolume));
        return;
    }
    // Infinity needs no check of its own: it clamps to 1, as 1.5 does.
    _effectsVolume = std::clamp(volume, 0.0f, 1.0f);
    _backend->setEffectsVolume(_effectsVolume);
}

}  // namespace fe
