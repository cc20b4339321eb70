/*
 * Reads and writes the player's progress straight through the settings store, with no copy held in
 * the object. Lives carry the one real rule: a shortage time marks the start of the running
 * regeneration period, setLifeCount() sets it when the count falls below five, and
 * updateLifeCount() turns the time since then into lives. Lives do not grow on their own, so
 * updateLifeCount() has to be called before a count is shown or spent.
 */
#include "GameData.h"

#include "Clock.h"
#include "Log.h"
#include "SaturatingMath.h"
#include "UserDefault.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace {
// These strings name the saved values; after a rename the old value is no longer found and the
// default is read.
const char* const kLifeKey = "life";
const char* const kLifeShortageTimeKey = "lst";
const char* const kCoinsKey = "coins";
const char* const kCurrentLevelKey = "level";
const char* const kMaxLevelKey = "ml";
const char* const kUpLevelKey = "uplevel";
const char* const kMusicKey = "music";
const char* const kNotifyKey = "notify";
const char* const kNotifyHintedKey = "notifyhinted";

fe::UserDefault& store() {
    return fe::UserDefault::getInstance();
}

int nowSeconds() {
    return static_cast<int>(fe::Clock::nowSeconds());
}
}  // namespace

GameData* GameData::getInstance() {
    static GameData instance;
    return &instance;
}

int GameData::getInt(const char* key) {
    return store().getIntegerForKey(key, 0);
}

void GameData::setInt(const char* key, int value) {
    store().setIntegerForKey(key, value);
}

// A fresh store counts as five lives, so the first loss starts a period.
int GameData::getLifeCount() {
    return store().getIntegerForKey(kLifeKey, kMaxRegeneratedLives);
}

// Going from 5 to 4, or from 7 to 3, starts a period; going from 4 to 3 leaves the running one
// alone, so the time already waited is kept.
void GameData::setLifeCount(int count) {
    count = std::max(count, 0);
    // Held lives above five can drop below five in one step too; the period starts then
    // as well, or a stale shortage time would credit lives at once.
    if (getLifeCount() >= kMaxRegeneratedLives && count < kMaxRegeneratedLives)
        setLifeShortageTime(nowSeconds());
    // Stored last, because the test above needs the previous count from the store.
    setInt(kLifeKey, count);
}

void GameData::addLifeCount(int delta) {
    setLifeCount(saturatingAdd(getLifeCount(), delta));
}

// Two lives and 3700 seconds since the shortage give 2 full periods and 700 left over: the count
// becomes 4 and the shortage time now - 700, so the next life is due in 800 seconds.
void GameData::updateLifeCount() {
    const int count = getLifeCount();
    if (count >= kMaxRegeneratedLives) return;
    const int now = nowSeconds();
    // Widened before subtracting, so an extreme stored time cannot overflow an int.
    const long long sinceShortage = static_cast<long long>(now) - getLifeShortageTime();
    if (sinceShortage < 0) {
        // The clock was set back past the period's start: restart the period rather
        // than count negative periods off the lives held.
        fe::log("updateLifeCount: the clock is before the shortage time; period restarted");
        setLifeShortageTime(now);
        return;
    }
    const int elapsed = static_cast<int>(std::min<long long>(sinceShortage, INT_MAX));
    const int periods = elapsed / kLifeRegenerationSeconds;
    const int rest = elapsed % kLifeRegenerationSeconds;
    // With no shortage time stored the start is 0 and the periods run to a huge number; the cap
    // still gives five.
    const int updated = std::min(saturatingAdd(count, periods), kMaxRegeneratedLives);
    fe::log("updateLifeCount elapse: %d, durationCount: %d, leftElapse: %d", elapsed, periods,
            rest);
    setLifeCount(updated);
    // Keeps the unfinished part of the period; storing plain now would lose it at each call.
    setLifeShortageTime(now - rest);
}

int GameData::getLifeShortageTime() {
    return getInt(kLifeShortageTimeKey);
}

void GameData::setLifeShortageTime(int seconds) {
    setInt(kLifeShortageTimeKey, seconds);
}

int GameData::getCoinsCount() {
    return store().getIntegerForKey(kCoinsKey, 50);
}

// Unlike setLifeCount(), this stores the count as given, with no lower bound.
void GameData::setCoinsCount(int count) {
    setInt(kCoinsKey, count);
}

void GameData::addCoinsCount(int delta) {
    setCoinsCount(saturatingAdd(getCoinsCount(), delta));
}

int GameData::getCurrentLevel() {
    return store().getIntegerForKey(kCurrentLevelKey, 1);
}

void GameData::setCurrentLevel(int level) {
    setInt(kCurrentLevelKey, level);
}

int GameData::getMaxLevel() {
    return store().getIntegerForKey(kMaxLevelKey, 1);
}

void GameData::setMaxLevel(int level) {
    setInt(kMaxLevelKey, level);
}

int GameData::getUpCurrentLevelTmp() {
    return store().getIntegerForKey(kUpLevelKey, -1);
}

// Zero and negative levels are ignored, so this cannot clear a pending level.
void GameData::setUpLevel(int level) {
    if (level > 0) setInt(kUpLevelKey, level);
}

bool GameData::isMusicOn() {
    return store().getBoolForKey(kMusicKey, true);
}

void GameData::setMusicOn(bool on) {
    store().setBoolForKey(kMusicKey, on);
}

bool GameData::isNotify() {
    return store().getBoolForKey(kNotifyKey, true);
}

void GameData::setNotify(bool on) {
    store().setBoolForKey(kNotifyKey, on);
}

bool GameData::isNotifyHinted() {
    return store().getBoolForKey(kNotifyHintedKey, false);
}

void GameData::setNotifyHinted(bool hinted) {
    store().setBoolForKey(kNotifyHintedKey, hinted);
}

double GetCurrentTimeUTC() {
    // Whole seconds and microseconds apart, as the system clock hands them out, so a
    // reading of 1700000000 s and 250000 us is exactly 1700000000250 ms.
    const double now = fe::Clock::now();
    const double seconds = std::floor(now);
    // Rounding may reach 1000000: 5.9999999 s gives 5000 + 1000, which is still the right 6000 ms.
    const double micros = std::round((now - seconds) * 1e6);
    return seconds * 1000.0 + micros / 1000.0;
}
