#pragma once
#include "AudioBackend.h"

#include <memory>

namespace fe {

// Passes every call on to another backend and writes each one to the EventRecorder as
// {"type": "audio", "op": ..., "path": ..., "loop": ...}, so a scripted run shows what
// was heard (or, on the silent backend, would have been).
class RecordedAudioBackend : public AudioBackend {
public:
    explicit RecordedAudioBackend(std::unique_ptr<AudioBackend> inner);

    void preloadMusic(const std::string& path) override;
    void playMusic(const std::string& path, bool loop) override;
    void stopMusic(bool releaseData) override;
    void pauseMusic() override;
    void resumeMusic() override;
    bool isMusicPlaying() const override { return _inner->isMusicPlaying(); }

    void preloadEffect(const std::string& path) override;
    unsigned playEffect(const std::string& path, bool loop) override;
    void pauseAllEffects() override;
    void resumeAllEffects() override;
    void stopAllEffects() override;
    void setEffectsVolume(float volume) override;

    AudioBackend* inner() const { return _inner.get(); }

private:
    std::unique_ptr<AudioBackend> _inner;
};

}  // namespace fe
