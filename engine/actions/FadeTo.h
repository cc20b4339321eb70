#pragma once
#include "ActionInterval.h"

namespace fe {

// Fades the node's opacity from what it shows when the action starts to a value.
class FadeTo : public ActionInterval {
public:
    static FadeTo* create(float duration, unsigned char opacity);
    FadeTo* clone() const override;
    // A fade to a value has no undo: logs and returns nullptr.
    FadeTo* reverse() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    bool initWithOpacity(float duration, unsigned char opacity);

    unsigned char _toOpacity = 255;
    unsigned char _fromOpacity = 255;
};

}  // namespace fe
