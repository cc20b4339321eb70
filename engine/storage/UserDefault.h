#pragma once
#include "SettingsBackend.h"

#include <map>
#include <memory>
#include <string>

namespace fe {

// The persistent key-value settings store. Keys and values are data, never code.
// A get of one type from a value stored as another converts: an integer read as a
// boolean is "not zero"; a boolean read as an integer is 1 or 0; a text read as an
// integer is its leading decimal number (atoi: "12abc" is 12, "abc" is 0; beyond the
// int range it clamps), as a boolean "true"/"yes" (any case) or a non-zero leading
// number; any value reads as text in its stored form ("12", "true"). A missing key
// yields the default. Every set is recorded as a "store_set" event.
class UserDefault {
public:
    // The process-wide store. Until a backend is installed it keeps values in memory.
    static UserDefault& getInstance();

    int getIntegerForKey(const std::string& key, int defaultValue = 0);
    bool getBoolForKey(const std::string& key, bool defaultValue = false);
    std::string getStringForKey(const std::string& key, const std::string& defaultValue = "");

    void setIntegerForKey(const std::string& key, int value);
    void setBoolForKey(const std::string& key, bool value);
    void setStringForKey(const std::string& key, const std::string& value);

    // Makes every value set so far durable. When the backend cannot (the file is held by
    // another copy of the game) the values stay pending and isDirty() stays true.
    void flush();
    // True when a value was set since the last flush (the director flushes at frame end).
    bool isDirty() const { return _dirty; }

    // Replaces the backend (the SQLite file, or a fresh in-memory one for a test).
    void setBackend(std::unique_ptr<SettingsBackend> backend);
    SettingsBackend* backend() { return _backend.get(); }

private:
    UserDefault();
    void write(const std::string& key, SettingsBackend::Kind kind, std::string text);

    std::unique_ptr<SettingsBackend> _backend;
    bool _dirty = false;
};

// Keeps values in memory only: the default backend and the one tests use.
class MemorySettingsBackend : public SettingsBackend {
public:
    std::optional<Entry> read(const std::string& key) override;
    void write(const std::string& key, const Entry& entry) override;
    bool flush() override { return true; }

private:
    std::map<std::string, Entry> _values;
};

}  // namespace fe
