#include "Config.h"

#include "Director.h"
#include "FileUtils.h"
#include "Log.h"

#include <algorithm>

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

    // The hi-res folder first, so its pictures win over the common ones.
    FileUtils* files = FileUtils::getInstance();
    for (const char* path : {"res/g", "res"}) {
        const auto& paths = files->getSearchPaths();
        if (std::find(paths.begin(), paths.end(), path) == paths.end()) files->addSearchPath(path);
    }
}
