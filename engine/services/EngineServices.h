#pragma once
#include <string>
#include <vector>

namespace fe {

// Brings up, in the order they depend on each other, the services one run of the game
// needs before its first frame: the data folder, the settings store in it and the
// deployment settings. Everything they do is recorded through EventRecorder ("store_set",
// "store_flush", "analytics", "host_message"), so a sink added before start() sees all.
class EngineServices {
public:
    // Takes "--data-dir" and "--set key=value" out of args (the rest stays, in order),
    // opens the settings store in the data folder and loads the deployment settings from
    // the shipped file (found under the resource root), the per-user override and the
    // flags. A store already open stays; the settings are loaded afresh. The settings'
    // "language" becomes the language override unless one is already set.
    static void start(std::vector<std::string>& args);
    static void start(int argc, char** argv);

    // Opens the settings store in the data folder unless a store file is already open; a
    // store that cannot be opened leaves the values in memory for this run (logged).
    static void openSettingsStore();
    static bool isSettingsStoreOpen();

    // Going to the background, quitting or being unloaded: writes what the store still
    // holds, so nothing set since the last frame is lost.
    static void flush();
};

}  // namespace fe
