#include "Config.h"

#include "Director.h"
#include "FileUtils.h"
#include "Log.h"

#include <algorithm>
#include <string>
#include <vector>

using namespace fe;

void Config::config(Director& director) {
    director.setAnimationInterval(1.0 / 60);

    // The design area takes the screen's aspect ratio, so fixing its width fills the
    // screen edge to edge without borders or distortion.
    const Size frame = director.getFrameSize();
    if (frame.width > 0 && frame.height > 0) {
        float ratio = frame.height / frame.width;
        director.setDesignResolutionSize(kDesignWidth, kDesignWidth * ratio,
                                         ResolutionPolicy::FixedWidth);
    } else {
        log("Config: the screen is %.0f x %.0f pixels; the design resolution stays", frame.width,
            frame.height);
    }

    // The hi-res folder first, so its pictures win over the common ones, even when one of
    // the two was already there (a second set-up, or a common folder added earlier).
    FileUtils* files = FileUtils::getInstance();
    std::vector<std::string> paths = files->getSearchPaths();
    const std::vector<std::string> ours = {"res/g", "res"};
    std::erase_if(paths, [&](const std::string& p) {
        return std::find(ours.begin(), ours.end(), p) != ours.end();
    });
    paths.insert(paths.end(), ours.begin(), ours.end());
    files->setSearchPaths(paths);
}
