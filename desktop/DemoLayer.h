#pragma once
#include "Layer.h"

namespace fe {
class LabelTTF;
}

// What the desktop program shows until the game's own scenes take over: a turning gem,
// a label with Latin and Chinese text, a glowing particle trail and one button that
// counts its taps. The back key (Escape) ends the program.
class DemoLayer : public fe::Layer {
public:
    static DemoLayer* create();
    bool init() override;
    std::string getClassName() const override { return "DemoLayer"; }

    void keyBackClicked() override;
    void btnTapSelected(fe::Ref* sender);

private:
    DemoLayer() = default;

    fe::LabelTTF* _counter = nullptr;  // a child, owned by the layer
    int _taps = 0;
};
