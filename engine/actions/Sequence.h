#pragma once
#include "ActionInterval.h"
#include "RefVector.h"

#include <initializer_list>
#include <vector>

namespace fe {

// Runs its steps one after another. A step that ends inside a frame hands the rest of
// that frame to the next, so the whole sequence lasts exactly the sum of its steps and
// an instant step after a timed one runs in the frame in which the timed one ends.
class Sequence : public ActionInterval {
public:
    // nullptr steps (a failed reverse(), say) are refused: logs and returns nullptr.
    static Sequence* create(std::initializer_list<FiniteTimeAction*> actions);
    static Sequence* create(const std::vector<FiniteTimeAction*>& actions);
    template <typename... Rest>
    static Sequence* create(FiniteTimeAction* first, Rest*... rest) {
        return create({first, rest...});
    }
    static Sequence* createWithTwoActions(FiniteTimeAction* first, FiniteTimeAction* second) {
        return create({first, second});
    }

    Sequence* clone() const override;
    // The reversed steps in the opposite order, or nullptr when a step has no reverse.
    Sequence* reverse() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void forgetTarget() override;
    float step(float dt) override;
    // Under an ease: shows the state at normalised time t, moving forward through the
    // steps (eases that swing back over a step boundary stay in the later step).
    void update(float t) override;

    size_t getActionCount() const { return _actions.size(); }

private:
    bool initWithActions(const std::vector<FiniteTimeAction*>& actions);
    // Ends the present step and moves on to the next.
    void finishCurrent();

    RefVector<FiniteTimeAction> _actions;
    std::vector<float> _starts;  // when each step begins, in seconds from the start
    size_t _current = 0;
    bool _currentStarted = false;
};

}  // namespace fe
