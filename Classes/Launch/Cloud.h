#pragma once
#include "BaseGarnish.h"

// A cloud of the sky; its emitter moves it across and takes it away.
class Cloud : public BaseGarnish {
public:
    std::string getClassName() const override { return "Cloud"; }

protected:
    Cloud() = default;
    friend BaseGarnish* ReflectGarnish(int kind);
};
