#pragma once

// Lives, coins, levels and switches, all kept in the settings store. Setters store at
// once and leave the flush to the next record write or frame end.
class GameData {
public:
    static GameData* getInstance();

    // Regeneration runs while fewer than this many lives are held.
    static constexpr int kMaxRegeneratedLives = 5;
    static constexpr int kLifeRegenerationSeconds = 1500;

    int getInt(const char* key);
    void setInt(const char* key, int value);

    int getLifeCount();
    // Negative counts store 0; leaving 5 downwards starts a regeneration period now.
    void setLifeCount(int count);
    void addLifeCount(int delta);
    // Credits the full periods since the shortage time, up to 5 lives.
    void updateLifeCount();
    int getLifeShortageTime();
    void setLifeShortageTime(int seconds);

    int getCoinsCount();
    void setCoinsCount(int count);
    void addCoinsCount(int delta);

    int getCurrentLevel();
    void setCurrentLevel(int level);
    int getMaxLevel();
    void setMaxLevel(int level);

    // A level the map should move up to once it shows, -1 when none is pending.
    int getUpCurrentLevelTmp();
    // Only a real level (1 or more) is remembered.
    void setUpLevel(int level);

    bool isMusicOn();
    void setMusicOn(bool on);
    bool isNotify();
    void setNotify(bool on);
    // Whether the player has been told about the lives reminder.
    bool isNotifyHinted();
    void setNotifyHinted(bool hinted);

private:
    GameData() = default;
};

// Wall-clock milliseconds since 1970, with a fractional part.
double GetCurrentTimeUTC();
