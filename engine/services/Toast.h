#pragma once
#include "Node.h"

#include <string>

namespace fe {

// A short line of text that rises over whatever is on screen, near the bottom, and fades
// away by itself (about two seconds): what a phone shows after "copied". It takes no
// touches, so the game under it goes on.
class Toast : public Node {
public:
    static constexpr int kZOrder = 100000;
    static constexpr float kShownSeconds = 1.5f;
    static constexpr int kTag = 0x70A5;

    // Puts a toast on the running scene, replacing one still shown; returns it (owned by
    // the scene), or nullptr when no scene runs.
    static Toast* show(const std::string& text);
    std::string getClassName() const override { return "Toast"; }
    const std::string& text() const { return _text; }

private:
    bool initWithText(const std::string& text);
    std::string _text;
};

}  // namespace fe
