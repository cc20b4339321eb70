// The desktop program: the game in a window, or driven by a script (headless or in a
// window to watch). Exit status: 0, 1 when no display or the launch failed, 2 for a bad
// command line or script. On the desktop the program is the game's host: the share
// dialog's answer comes back through the same entry points a phone host calls.
#include "AppDelegate.h"
#include "Application.h"
#include "AutoPlayer.h"
#include "Config.h"
#include "DataDirectory.h"
#include "DeviceLanguage.h"
#include "Director.h"
#include "FileUtils.h"
#include "GameDataHelper.h"
#include "HostBridge.h"
#include "HostEntryPoints.h"
#include "LaunchOptions.h"
#include "LeadingInteger.h"
#include "Log.h"
#include "ProgressReset.h"
#include "ResourceLocator.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <memory>

namespace {

// --level names one of the shipped levels, or the run would open on nothing.
bool isShippedLevel(int level) {
    // The level list is found through the game's own search paths.
    Config::config(fe::Director::getInstance());
    const fe::ValueMap& levels = GameDataHelper::defaultHelper()->getLevelListDictionary();
    if (levels.count(std::to_string(level))) return true;
    int first = 0, last = 0;
    for (const auto& [key, value] : levels) {
        int n = fe::leadingInteger(key);
        first = first ? std::min(first, n) : n;
        last = std::max(last, n);
    }
    if (levels.empty())
        fe::log("fondelia: --level %d: no level list in the game's data", level);
    else
        fe::log("fondelia: --level %d: the game has levels %d to %d", level, first, last);
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    fe::LaunchOptions options;
    std::string error;
    if (!fe::LaunchOptions::parse(argc, argv, options, error)) {
        fe::log("fondelia: %s (fondelia --help lists the options)", error.c_str());
        return 2;
    }
    if (options.help) {
        std::fputs(fe::LaunchOptions::usage(), stdout);
        return 0;
    }
    if (options.version) {
        std::printf("fondelia %s\n", FE_VERSION);
        return 0;
    }
    if (options.resetProgress) {
        if (!options.dataDir.empty()) fe::DataDirectory::set(options.dataDir);
        auto outcome = fe::ProgressReset::run(options.yes, isatty(STDIN_FILENO), stdin, stdout);
        return fe::ProgressReset::exitStatus(outcome);
    }
    if (!options.language.empty()) fe::setLanguageOverride(options.language);
    if (options.resources.empty()) options.resources = fe::ResourceLocator::find();
    if (!options.resources.empty())
        fe::FileUtils::getInstance()->setResourceRoot(options.resources);
    if (options.level > 0 && !isShippedLevel(options.level)) return 2;
    AppDelegate::setStartLevel(options.level);

    // The share "dialog" is the clipboard; its answer reaches the game as a phone host's
    // does (platform 0: the clipboard).
    fe::HostBridge::getInstance().setShareAnswer([](int errorCode, const std::string& message) {
        onShareStart();
        onShareComplete(0, errorCode, message);
    });
    AppDelegate game;
    fe::Application app(game, options);
    std::unique_ptr<AutoPlayer> bot;
    if (options.autoplay > 0) {
        bot = std::make_unique<AutoPlayer>(options.autoplay, options.autoplayBoosters,
                                           options.seed.value_or(1));
        bot->setFinishedCallback([&app](const AutoPlayer& player) {
            std::printf("%s\n", player.summaryLine().c_str());
            std::fflush(stdout);
            app.quit(player.summary().stuck ? 1 : 0);
        });
        bot->start();
    }
    return app.run();
}
