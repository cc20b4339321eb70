#pragma once
#include "ActionInterval.h"
#include "RefVector.h"

#include <initializer_list>
#include <vector>

namespace fe {

// Runs its members together; it lasts as long as the longest and ends in the frame in
// which that one ends, handing on the time beyond it.
class Spawn : public ActionInterval {
public:
    // nullptr members are refused: logs and returns nullptr.
    static Spawn* create(std::initializer_list<FiniteTimeAction*> actions);
    static Spawn* create(const std::vector<FiniteTimeAction*>& actions);
    template <typename... Rest>
    static Spawn* create(FiniteTimeAction* first, Rest*... rest) {
        return create({first, rest...});
    }
    static Spawn* createWithTwoActions(FiniteTimeAction* first, FiniteTimeAction* second) {
        return create({first, second});
    }

    Spawn* clone() const override;
    // Every member reversed, or nullptr when one has no reverse. Shorter members still
    // start together with the others.
    Spawn* reverse() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void forgetTarget() override;
    float step(float dt) override;
    void update(float t) override;

private:
    enum class Member : unsigned char { Idle, Running, Over };
    bool initWithActions(const std::vector<FiniteTimeAction*>& actions);
    void finishMember(size_t i);

    RefVector<FiniteTimeAction> _actions;
    std::vector<Member> _members;
};

}  // namespace fe
