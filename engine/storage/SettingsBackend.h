#pragma once
#include <optional>
#include <string>

namespace fe {

// Where the settings store keeps its values. Every value is stored as text with the
// type it was written as; the store does the conversions.
class SettingsBackend {
public:
    enum class Kind { Integer, Boolean, Text };
    struct Entry {
        Kind kind;
        std::string text;
    };

    virtual ~SettingsBackend() = default;
    virtual std::optional<Entry> read(const std::string& key) = 0;
    virtual void write(const std::string& key, const Entry& entry) = 0;
    // Makes every write so far durable; returns false when that failed.
    virtual bool flush() = 0;
};

}  // namespace fe
