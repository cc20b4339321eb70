#pragma once
#include "ActionInterval.h"

namespace fe {

// Adds signed amounts to the node's colour channels; each channel stays within 0..255.
class TintBy : public ActionInterval {
public:
    static TintBy* create(float duration, short deltaR, short deltaG, short deltaB);
    TintBy* clone() const override;
    TintBy* reverse() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    short _dr = 0, _dg = 0, _db = 0;
    float _fromR = 0, _fromG = 0, _fromB = 0;
};

}  // namespace fe
