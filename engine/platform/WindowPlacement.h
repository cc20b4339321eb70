#pragma once
#include <optional>
#include <string>
#include <vector>

namespace fe {

// Where the player left the game's window: its place and size (in screen points, as
// the window was before any fullscreen) and whether it was fullscreen. Kept in the data
// folder as "window.json" so the next start opens the window where it was.
struct WindowPlacement {
    static constexpr const char* kFileName = "window.json";
    static constexpr int kSmallest = 64;

    struct Area {
        int x = 0, y = 0, width = 0, height = 0;
    };

    int x = 0, y = 0;
    int width = 450, height = 800;
    bool fullscreen = false;

    // The placement in the file; nothing (logged, unless the file is simply absent) when
    // it is missing or unreadable, so the window opens in its default place.
    static std::optional<WindowPlacement> load(const std::string& path);
    // False, logged, when the file cannot be written.
    bool save(const std::string& path) const;

    // The same window moved (and shrunk where it must) to lie wholly on the display it
    // overlaps most; one that overlaps none (a display since unplugged) is centred on the
    // first. `displays` are the displays' usable areas; none leaves it as it is.
    WindowPlacement clampedOnto(const std::vector<Area>& displays) const;
};

}  // namespace fe
