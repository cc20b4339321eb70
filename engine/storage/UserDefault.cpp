/*
 * Converts typed settings to and from text and passes them to the installed backend. The setters
 * all go through write(), which records the event, hands over the entry and raises _dirty; the
 * getters fetch an entry and convert its text. flush() lowers _dirty only when the backend reports
 * success.
 */
#include "UserDefault.h"

#include "EventRecorder.h"
#include "LeadingInteger.h"
#include "Log.h"

#include <strings.h>

namespace fe {

namespace {
const char* kindName(SettingsBackend::Kind kind) {
    switch (kind) {
        case SettingsBackend::Kind::Integer:
            return "integer";
        case SettingsBackend::Kind::Boolean:
            return "boolean";
        case SettingsBackend::Kind::Text:
            return "text";
    }
    return "text";
}
}  // namespace

UserDefault& UserDefault::getInstance() {
    static UserDefault instance;
    return instance;
}

UserDefault::UserDefault() : _backend(std::make_unique<MemorySettingsBackend>()) {}

// A null argument installs a fresh memory backend, so _backend is never null and the other methods
// use it unchecked. Values in the old backend are not carried over.
void UserDefault::setBackend(std::unique_ptr<SettingsBackend> backend) {
    _backend = backend ? std::move(backend) : std::make_unique<MemorySettingsBackend>();
    _dirty = false;
}

int UserDefault::getIntegerForKey(const std::string& key, int defaultValue) {
    auto e = _backend->read(key);
    if (!e) return defaultValue;
    // "true" has no leading digits and would otherwise read as 0.
    if (e->kind == SettingsBackend::Kind::Boolean) return e->text == "true" ? 1 : 0;
    return leadingInteger(e->text);
}

bool UserDefault::getBoolForKey(const std::string& key, bool defaultValue) {
    auto e = _backend->read(key);
    if (!e) return defaultValue;
    const char* s = e->text.c_str();
    if (strcasecmp(s, "true") == 0 || strcasecmp(s, "yes") == 0) return true;
    // "12" gives true; "false" and "no" have no leading number, so they give 0 and thus false.
    return leadingInteger(s) != 0;
}

std::string UserDefault::getStringForKey(const std::string& key, const std::string& defaultValue) {
    auto e = _backend->read(key);
    return e ? e->text : defaultValue;
}

void UserDefault::setIntegerForKey(const std::string& key, int value) {
    write(key, SettingsBackend::Kind::Integer, std::to_string(value));
}

void UserDefault::setBoolForKey(const std::string& key, bool value) {
    write(key, SettingsBackend::Kind::Boolean, value ? "true" : "false");
}

void UserDefault::setStringForKey(const std::string& key, const std::string& value) {
    write(key, SettingsBackend::Kind::Text, value);
}

void UserDefault::write(const std::string& key, SettingsBackend::Kind kind, std::string text) {
    // Recorded first, because the next line moves text away.
    EventRecorder::record("store_set", {{"key", key}, {"kind", kindName(kind)}, {"value", text}});
    _backend->write(key, {kind, std::move(text)});
    _dirty = true;
}

void UserDefault::flush() {
    bool ok = _backend->flush();
    // A flush with nothing newly set leaves no event.
    if (_dirty) EventRecorder::record("store_flush", {{"ok", ok}});
    if (ok) _dirty = false;
}

std::optional<SettingsBackend::Entry> MemorySettingsBackend::read(const std::string& key) {
    auto it = _values.find(key);
    if (it == _values.end()) return std::nullopt;
    return it->second;
}

void MemorySettingsBackend::write(const std::string& key, const Entry& entry) {
    _values[key] = entry;
}

}  // namespace fe
