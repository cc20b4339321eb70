#pragma once
#include "AudioBackend.h"
#include "SoundFile.h"

#include <string>
#include <vector>

namespace fe {

// Plays nothing and writes down what would have played: the default until a real
// mixer is installed, and what tests read.
class SilentAudioBackend : public AudioBackend {
public:
    // With checkFiles (the program without an audio device) a missing sound is logged
    // once and never sounds, as on the mixer, so a run without a device shows the same
    // faults; without it any path plays, for tests that have no sound files.
    // Without keepHistory nothing is written down (events() stays empty): a program's run
    // may last for ever, and what it played reaches the engine's events anyway.
    explicit SilentAudioBackend(bool checkFiles = false, bool keepHistory = true)
        : _checkFiles(checkFiles), _keepHistory(keepHistory) {}

    struct Event {
        std::string op;  // "preloadMusic", "playMusic", "stopMusic", "playEffect", ...
        std::string path;
        bool flag = false;  // loop for plays, releaseData for stopMusic
        bool operator==(const Event&) const = default;
    };

    void preloadMusic(const std::string& path) override;
    void playMusic(const std::string& path, bool loop) override;
    void stopMusic(bool releaseData) override;
    void pauseMusic() override;
    void resumeMusic() override;
    bool isMusicPlaying() const override { return _musicPlaying && !_musicPaused; }

    void preloadEffect(const std::string& path) override;
    unsigned playEffect(const std::string& path, bool loop) override;
    void pauseAllEffects() override;
    void resumeAllEffects() override;
    void stopAllEffects() override;
    void setEffectsVolume(float volume) override;

    const std::vector<Event>& events() const { return _events; }
    void clearEvents() { _events.clear(); }
    // The music that would be heard now, or "" when none is.
    std::string audibleMusic() const { return isMusicPlaying() ? _music : std::string(); }
    float effectsVolume() const { return _effectsVolume; }

private:
    void record(const char* op, const std::string& path = {}, bool flag = false);
    bool exists(const std::string& path, const char* kind);

    std::vector<Event> _events;
    std::string _music;
    bool _musicPlaying = false;
    bool _musicPaused = false;
    unsigned _nextEffectId = 1;
    float _effectsVolume = 1.0f;
    bool _checkFiles = false;
    bool _keepHistory = true;
    SoundFile _files;
};

}  // namespace fe
