#pragma once
#include "ActionInterval.h"

namespace fe {

// Waits; in a sequence it holds back the steps after it.
class DelayTime : public ActionInterval {
public:
    static DelayTime* create(float duration);
    DelayTime* clone() const override;
    DelayTime* reverse() const override;
};

}  // namespace fe
