#pragma once
#include "AudioBackend.h"

#include <memory>
#include <string>

namespace fe {

// The engine's audio: one background music and any number of short effects, played
// through a pluggable backend (silent until the mixer is installed).
class AudioEngine {
public:
    static AudioEngine& getInstance();

    void preloadBackgroundMusic(const std::string& path);
    void playBackgroundMusic(const std::string& path, bool loop = true);
    void stopBackgroundMusic(bool releaseData = false);
    void pauseBackgroundMusic();
    void resumeBackgroundMusic();
    bool isBackgroundMusicPlaying() const;

    void preloadEffect(const std::string& path);
    // Returns the id of the playing effect, 0 when the path is empty.
    unsigned playEffect(const std::string& path, bool loop = false);
    void pauseAllEffects();
    void resumeAllEffects();
    void stopAllEffects();
    // Clamped to 0..1.
    void setEffectsVolume(float volume);
    float getEffectsVolume() const { return _effectsVolume; }

    // Installs a backend (null puts a silent one back); the effects volume carries over.
    void setBackend(std::unique_ptr<AudioBackend> backend);
    AudioBackend* backend() const { return _backend.get(); }

private:
    AudioEngine();

    std::unique_ptr<AudioBackend> _backend;
    float _effectsVolume = 1.0f;
};

}  // namespace fe
