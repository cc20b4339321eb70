#pragma once
#include <nlohmann/json.hpp>

#include <map>
#include <string>
#include <variant>

namespace fe {

// One argument of a plug-in function called by name.
class PluginParam {
public:
    using StringMap = std::map<std::string, std::string>;

    PluginParam(bool v) : _value(v) {}
    PluginParam(int v) : _value(v) {}
    PluginParam(float v) : _value(v) {}
    PluginParam(const char* v) : _value(std::string(v ? v : "")) {}
    PluginParam(std::string v) : _value(std::move(v)) {}
    PluginParam(StringMap v) : _value(std::move(v)) {}

    bool isString() const { return std::holds_alternative<std::string>(_value); }
    // The text of a string argument; "" for any other.
    std::string asString() const;
    // A bool or int argument as a bool; false for any other.
    bool asBool() const;
    nlohmann::json toJson() const;

private:
    std::variant<bool, int, float, std::string, StringMap> _value;
};

}  // namespace fe
