#pragma once
#include "Sprite.h"

#include <string>

// One of the three stars of the level popups, numbered 1 to 3 from the left. It shows
// plain or lit, and lights with a sparkle, a little pop and a lasting glow.
class PopupStarLayer : public fe::Sprite {
public:
    static constexpr int kFirstNumber = 1, kLastNumber = 3;
    // The lit-up pop runs under this tag.
    static constexpr int kHighlightActionTag = 1;

    // Returns an autoreleased plain star of number 1 to 3, or nullptr (logged) for
    // another number or a missing frame.
    static PopupStarLayer* create(int number);
    bool initWithNumber(int number);
    std::string getClassName() const override { return "PopupStarLayer"; }

    int number() const { return _number; }
    bool isHighlight() const { return _highlight; }
    // Lit or plain picture; the same value again changes nothing.
    void setIsHighlight(bool highlight);
    // Drops the effects of an earlier lighting and any pop still running.
    void reset();
    // The star lights: a chime, two sparkles that remove themselves, the lit picture, a
    // pop to 1.1 and back in 0.2 s, and a glow that stays until reset().
    void runHighlightAnimation();
    // Where the sparkles and the glow stand, in the star's own coordinates.
    fe::Point effectPoint() const;

    static std::string frameName(int number, bool highlight);

private:
    PopupStarLayer() = default;

    int _number = kFirstNumber;
    bool _highlight = false;
};
