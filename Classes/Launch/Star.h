#pragma once
#include "BaseGarnish.h"

// A star of the night sky that now and then twinkles: it fades out and back in.
class Star : public BaseGarnish {
public:
    // Out of every 1024 checks, this many start a twinkle.
    static constexpr unsigned kTwinkleOdds = 50;
    static constexpr float kFadeSeconds = 0.8f;

    std::string getClassName() const override { return "Star"; }
    // Checks once a second whether to twinkle.
    void start();
    void checkFade(float dt);
    void fadeDidFinished();
    bool isTwinkling() const { return _twinkling; }

protected:
    Star() = default;
    friend BaseGarnish* ReflectGarnish(int kind);

private:
    bool _twinkling = false;
};
