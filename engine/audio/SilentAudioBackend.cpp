/*
 * Stands in for a real mixer: it makes no sound but keeps track of which music would be playing or
 * paused. Each call is first offered to record(), which stores it only when history is kept, and
 * then updates that state. Requests are written down before the file check, so the history also
 * shows sounds whose files are missing.
 */
#include "SilentAudioBackend.h"

namespace fe {

void SilentAudioBackend::record(const char* op, const std::string& path, bool flag) {
    if (_keepHistory) _events.push_back({op, path, flag});
}

// Without _checkFiles the search is skipped, so nothing is logged and any path counts as present.
// The preload methods and playEffect() ignore the result and call this for the log line alone.
bool SilentAudioBackend::exists(const std::string& path, const char* kind) {
    return !_checkFiles || !_files.find(path, kind).empty();
}

void SilentAudioBackend::preloadMusic(const std::string& path) {
    record("preloadMusic", path);
    exists(path, "music");
}

void SilentAudioBackend::playMusic(const std::string& path, bool loop) {
    record("playMusic", path, loop);
    if (!exists(path, "music")) return;  // as on the mixer, what played goes on
    _music = path;
    _musicPlaying = true;
    _musicPaused = false;
}

void SilentAudioBackend::stopMusic(bool releaseData) {
    record("stopMusic", {}, releaseData);
    _musicPlaying = false;
    _musicPaused = false;
    // Without releaseData the name stays, but audibleMusic() still returns "" because
    // _musicPlaying is false.
    if (releaseData) _music.clear();
}

void SilentAudioBackend::pauseMusic() {
    record("pauseMusic");
    // A pause with no music playing leaves no mark.
    if (_musicPlaying) _musicPaused = true;
}

void SilentAudioBackend::resumeMusic() {
    record("resumeMusic");
    _musicPaused = false;
}

void SilentAudioBackend::preloadEffect(const std::string& path) {
    record("preloadEffect", path);
    exists(path, "sound");
}

unsigned SilentAudioBackend::playEffect(const std::string& path, bool loop) {
    record("playEffect", path, loop);
    exists(path, "sound");
    // A missing effect gets an id too, as on the mixer.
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
