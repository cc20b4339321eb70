#pragma once
#include <string>

namespace fe {

// What actually makes sound. The engine talks only to this, so the desktop build can
// plug in its mixer and tests a recorder.
class AudioBackend {
public:
    virtual ~AudioBackend() = default;

    virtual void preloadMusic(const std::string& path) = 0;
    virtual void playMusic(const std::string& path, bool loop) = 0;
    // releaseData drops the decoded music as well.
    virtual void stopMusic(bool releaseData) = 0;
    virtual void pauseMusic() = 0;
    virtual void resumeMusic() = 0;
    virtual bool isMusicPlaying() const = 0;

    virtual void preloadEffect(const std::string& path) = 0;
    // Returns an id for the playing sound, never 0.
    virtual unsigned playEffect(const std::string& path, bool loop) = 0;
    virtual void pauseAllEffects() = 0;
    virtual void resumeAllEffects() = 0;
    virtual void stopAllEffects() = 0;
    // 0 to 1.
    virtual void setEffectsVolume(float volume) = 0;
};

}  // namespace fe
