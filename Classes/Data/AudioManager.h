#pragma once
#include <string>

// Every sound of the game goes through here, so the two mute switches of the settings
// menu hold everywhere. The switches persist under "BGM_Mute" and "Effect_Mute".
class AudioManager {
public:
    static AudioManager* sharedManager();
    // The shared manager is the one instance of a run; tests build their own.
    AudioManager();

    bool isBGMMute() const { return _bgmMute; }
    bool isEffectMute() const { return _effectMute; }
    void setBGMMute(bool mute);
    void setEffectMute(bool mute);

    void load();
    // Writes both switches and flushes the store.
    void save();

    void preloadBGM(const std::string& path);
    // Remembers path even while muted, so unmuting starts the music last asked for.
    void playBGM(const std::string& path);
    void stopBGM();
    void playEffect(const std::string& path);

    const std::string& currentMusic() const { return _currentMusic; }

private:
    std::string _currentMusic;
    bool _bgmMute = false;
    bool _effectMute = false;
};
