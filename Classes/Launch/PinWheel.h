#pragma once
#include "BaseGarnish.h"

// A pinwheel that spins up and winds down again, as if the wind came in gusts.
class PinWheel : public BaseGarnish {
public:
    std::string getClassName() const override { return "PinWheel"; }
    // The spin starts the first time the pinwheel comes on stage.
    void onEnter() override;
    bool isStarted() const { return _started; }

protected:
    PinWheel() = default;
    friend BaseGarnish* ReflectGarnish(int kind);

private:
    bool _started = false;
};
