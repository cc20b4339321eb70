// The deployment settings: the shipped file and the player's override, then `--set` flags.
#include "DataDirectory.h"
#include "DeploymentSettings.h"
#include "FuzzSupport.h"

#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::quiet();
    const std::string_view all = fuzz::text(data, size);
    fuzz::writeScratch("shipped/settings.json", fuzz::part(all, 0));
    fuzz::writeScratch("data/settings.json", fuzz::part(all, 1));
    fe::DataDirectory::set(fuzz::scratch() + "/data");
    fe::DeploymentSettings& settings = fe::DeploymentSettings::getInstance();
    settings.reset();
    // The next part is a command line, one argument a line.
    std::vector<std::string> args = fuzz::arguments(fuzz::part(all, 2));
    settings.parseCommandLine(args);
    settings.load(fuzz::scratch() + "/shipped/settings.json");
    for (const char* key : {"checkin_server", "share_link", "language", "web_url"})
        (void)settings.get(key);
    (void)settings.checkinUrl();
    (void)settings.onlineParams();
    settings.reset();
    fe::DataDirectory::set("");
    return 0;
}
