#pragma once
#include "ActionInstant.h"

namespace fe {

// Flips the node's visibility at once.
class ToggleVisibility : public ActionInstant {
public:
    static ToggleVisibility* create();
    ToggleVisibility* clone() const override;
    ActionInstant* reverse() const override;
    void update(float t) override;
};

}  // namespace fe
