#pragma once
#include "BaseGarnish.h"
#include "RefPtr.h"

// The sun of the map's sky: its rays turn slowly behind it.
class Sun : public BaseGarnish {
public:
    static constexpr const char* kRaysFrame = "garnish-12.png";

    std::string getClassName() const override { return "Sun"; }
    // The rays are made and start turning the first time the sun comes on stage.
    void onEnter() override;
    bool isStarted() const { return _started; }
    fe::Sprite* rays() const { return _rays.get(); }

protected:
    Sun() = default;
    friend BaseGarnish* ReflectGarnish(int kind);

private:
    bool _started = false;
    fe::RefPtr<fe::Sprite> _rays;
};
