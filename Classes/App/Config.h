#pragma once

namespace fe {
class Director;
}

// The display set-up of the launch: 60 frames a second, a design area 640 points wide
// with the screen's own aspect ratio, and the resource folders the pictures come from.
class Config {
public:
    static constexpr float kDesignWidth = 640;

    static void config(fe::Director& director);
};
