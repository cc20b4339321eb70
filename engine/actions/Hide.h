#pragma once
#include "ActionInstant.h"

namespace fe {

// Hides the node at once.
class Hide : public ActionInstant {
public:
    static Hide* create();
    Hide* clone() const override;
    ActionInstant* reverse() const override;
    void update(float t) override;
};

}  // namespace fe
