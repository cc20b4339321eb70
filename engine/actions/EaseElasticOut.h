#pragma once
#include "ActionEase.h"

namespace fe {

// Shoots past the end and settles there in shrinking swings; period in normalised time.
class EaseElasticOut : public ActionEase {
public:
    // nullptr inner action: logs and returns nullptr.
    static EaseElasticOut* create(ActionInterval* action, float period = 0.3f);
    EaseElasticOut* clone() const override;
    // No elastic ease-in here to undo it with: logs and returns nullptr.
    ActionEase* reverse() const override;
    float ease(float t) const override;
    float getPeriod() const { return _period; }

private:
    float _period = 0.3f;
};

}  // namespace fe
