#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace fe {

// The desktop program's command line.
struct LaunchOptions {
    bool headless = false;              // --headless: no window, virtual time
    std::string script;                 // --script FILE
    std::string eventsFile;             // --events OUT (JSON lines)
    std::optional<uint64_t> seed;       // --seed N
    std::string dataDir;                // --data-dir DIR
    std::optional<double> startTime;    // --start-time EPOCH
    std::string screenshotDir;          // --screenshot-dir DIR
    std::string resources;              // --resources DIR
    int width = 450, height = 800;      // --window WxH
    std::vector<std::string> settings;  // --set KEY=VALUE, above the deployment settings files
    std::string renderer;               // --renderer sdl|gl; empty: OpenGL when it can be had

    // Fills `out`; on an unknown flag, a bad value or a missing argument returns false
    // with `error` set. --language is passed over: the language layer reads it itself.
    static bool parse(int argc, char** argv, LaunchOptions& out, std::string& error);
};

}  // namespace fe
