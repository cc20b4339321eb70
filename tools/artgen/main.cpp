// artgen: makes every picture, sheet, particle file, sound, font mapping and text of the
// game. Usage: artgen [source-dir] [--skip-sounds]. Output is deterministic.
#include <chrono>
#include <cstdio>
#include <cstring>
#include <exception>

#include "Content.h"

// Exit status is 2 when the source folder is not recognised, 1 when a step or the atlas writing
// throws, and 0 otherwise.
int main(int argc, char** argv) {
    using namespace artgen;
    fs::path src = ".";
    bool sounds = true;
    // Whatever is not the one known option is taken as the folder, and a later folder replaces an
    // earlier one.
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--skip-sounds") == 0)
            sounds = false;
        else
            src = argv[i];
    }
    // One file that belongs to the project stands for the whole folder, so a wrong path stops here
    // before Content is given its directories.
    if (!fs::exists(src / "tools" / "artgen" / "level_places.json")) {
        std::fprintf(stderr, "artgen: %s is not the project folder (no tools/artgen)\n",
                     src.c_str());
        return 2;
    }
    Content c(src / "Resources" / "res", src / "docs" / "art", src / "tools" / "artgen");
    struct Step {
        const char* name;
        void (*run)(Content&);
    };
    // Table order is run order, and the steps share one Content.
    const Step steps[] = {{"gems", makeGems},
                          {"icons", makeIcons},
                          {"game screen", makeGameScreen},
                          {"items", makeItems},
                          {"map", makeMap},
                          {"level buttons", makeLevelButtons},
                          {"popups", makePopups},
                          {"settings and help", makeSettingsAndHelp},
                          {"wheel", makeWheel},
                          {"particles", makeParticles},
                          {"texts", makeTexts},
                          {"fonts", makeFonts},
                          {"sounds", makeSounds},
                          {"previews", makePreviews}};
    try {
        for (auto& s : steps) {
            // The step is recognised by its function, so its printed name can change freely.
            if (!sounds && s.run == makeSounds) continue;
            auto t0 = std::chrono::steady_clock::now();
            s.run(c);
            auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                          std::chrono::steady_clock::now() - t0)
                          .count();
            std::printf("artgen: %-18s %5lld ms\n", s.name, static_cast<long long>(ms));
        }
        // Runs once, after the last step, because steps such as makeWheel add their pictures to
        // atlases held by Content. A step that throws skips this call.
        c.writeAtlases();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "artgen: %s\n", e.what());
        return 1;
    }
    std::printf("artgen: done\n");
    return 0;
}
