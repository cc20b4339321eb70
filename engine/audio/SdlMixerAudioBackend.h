#pragma once
#include "AudioBackend.h"
#include "SoundFile.h"

#include <map>
#include <memory>
#include <string>

struct _Mix_Music;
struct Mix_Chunk;

namespace fe {

// Music and effects through SDL_mixer (MP3 and WAV). A file that is missing or cannot
// be decoded is logged once and plays nothing.
class SdlMixerAudioBackend : public AudioBackend {
public:
    // Opens the audio device; nullptr (logged) when there is none, so the caller keeps
    // the silent backend.
    static std::unique_ptr<SdlMixerAudioBackend> open();
    ~SdlMixerAudioBackend() override;

    void preloadMusic(const std::string& path) override;
    void playMusic(const std::string& path, bool loop) override;
    void stopMusic(bool releaseData) override;
    void pauseMusic() override;
    void resumeMusic() override;
    bool isMusicPlaying() const override;

    void preloadEffect(const std::string& path) override;
    unsigned playEffect(const std::string& path, bool loop) override;
    void pauseAllEffects() override;
    void resumeAllEffects() override;
    void stopAllEffects() override;
    void setEffectsVolume(float volume) override;

    // Effects sounding now (tests).
    int playingEffectCount() const;

private:
    SdlMixerAudioBackend() = default;
    _Mix_Music* music(const std::string& path);
    Mix_Chunk* chunk(const std::string& path);

    std::map<std::string, _Mix_Music*> _music;
    std::map<std::string, Mix_Chunk*> _chunks;
    SoundFile _files;
    std::string _currentMusic;
    unsigned _nextEffectId = 1;
};

}  // namespace fe
