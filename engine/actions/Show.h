#pragma once
#include "ActionInstant.h"

namespace fe {

// Makes the node visible at once.
class Show : public ActionInstant {
public:
    static Show* create();
    Show* clone() const override;
    ActionInstant* reverse() const override;
    void update(float t) override;
};

}  // namespace fe
