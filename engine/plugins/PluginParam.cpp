/*
 * Reads a variant argument back leniently: a type that does not fit gives a default instead of
 * throwing.
 */
#include "PluginParam.h"

namespace fe {

std::string PluginParam::asString() const {
    const auto* s = std::get_if<std::string>(&_value);
    return s ? *s : "";
}

// Text is not parsed, so "true" gives false, as does the float 1.0.
bool PluginParam::asBool() const {
    if (const auto* b = std::get_if<bool>(&_value)) return *b;
    if (const auto* i = std::get_if<int>(&_value)) return *i != 0;
    return false;
}

nlohmann::json PluginParam::toJson() const {
    return std::visit([](const auto& v) { return nlohmann::json(v); }, _value);
}

}  // namespace fe
