#pragma once
#include "ActionInterval.h"
#include "Geometry.h"

namespace fe {

// Tints the node from its colour when the action starts to a colour.
class TintTo : public ActionInterval {
public:
    static TintTo* create(float duration, unsigned char r, unsigned char g, unsigned char b) {
        return create(duration, Color3B{r, g, b});
    }
    static TintTo* create(float duration, const Color3B& color);
    TintTo* clone() const override;
    // A tint to a colour has no undo: logs and returns nullptr.
    TintTo* reverse() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    bool initWithColor(float duration, const Color3B& color);

    Color3B _toColor;
    Color3B _fromColor;
};

}  // namespace fe
