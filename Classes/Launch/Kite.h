#pragma once
#include "BaseGarnish.h"

// A kite that swings gently about its lower right corner, where its string is held.
class Kite : public BaseGarnish {
public:
    std::string getClassName() const override { return "Kite"; }
    // The swing starts the first time the kite comes on stage; the map leaves and returns
    // around every level, and the swing it had simply resumes.
    void onEnter() override;
    bool isStarted() const { return _started; }

protected:
    Kite() = default;
    friend BaseGarnish* ReflectGarnish(int kind);

private:
    bool _started = false;
};
