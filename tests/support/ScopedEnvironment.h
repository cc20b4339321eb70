#pragma once
#include <cstdlib>
#include <optional>
#include <string>

// Sets or unsets one environment variable for a scope and puts it back afterwards.
class ScopedEnvironment {
public:
    ScopedEnvironment(const char* name, const char* value) : _name(name) {
        if (const char* old = std::getenv(name)) _old = old;
        set(value);
    }
    ~ScopedEnvironment() { set(_old ? _old->c_str() : nullptr); }
    ScopedEnvironment(const ScopedEnvironment&) = delete;
    ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

private:
    void set(const char* value) {
        if (value)
            setenv(_name.c_str(), value, 1);
        else
            unsetenv(_name.c_str());
    }
    std::string _name;
    std::optional<std::string> _old;
};
