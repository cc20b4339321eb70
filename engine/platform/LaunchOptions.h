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
    bool windowGiven = false;           // --window was on the command line
    bool fullscreen = false;            // --fullscreen
    std::string record;                 // --record FILE: the player's input as a script
    bool resetProgress = false;         // --reset-progress
    bool yes = false;                   // --yes: no question before --reset-progress
    std::vector<std::string> settings;  // --set KEY=VALUE, above the deployment settings files
    std::string language;               // --language CODE: "en" or "zh" (with a region)
    int level = 0;                      // --level N: the level to enter at the start; 0 none
    bool drawEveryFrame = false;        // --draw-every-frame: headless, draw frames unseen too
    int autoplay = 0;                   // --autoplay N: the game's own player plays N levels
    bool autoplayBoosters = false;      // --autoplay-boosters: that player uses boosters too
    bool help = false;                  // --help or -h
    bool version = false;               // --version
    std::string renderer;               // --renderer sdl|gl; empty: OpenGL when it can be had

    // Fills `out`; on an unknown flag, a bad value, a flag where a value belongs or a
    // missing argument returns false with `error` set. --help and --version end the
    // reading: the rest of the line is not looked at.
    static bool parse(int argc, char** argv, LaunchOptions& out, std::string& error);
    // Every option, one line each, for --help.
    static const char* usage();
};

}  // namespace fe
