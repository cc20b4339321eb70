#pragma once
#include <unordered_map>
#include <vector>

namespace fe {

class Action;
class Node;

// Runs every action of every node, once a frame, in the order the actions were added.
// Adding or removing actions from inside an action's step is safe: removals take
// effect at once, additions start with the next frame.
class ActionManager {
public:
    // Retains the action (and not the target) while it runs.
    void addAction(Action* action, Node* target, bool paused);
    void removeAllActions();
    void removeAllActionsFromTarget(Node* target);
    void removeAction(Action* action);
    void removeActionByTag(int tag, Node* target);
    // The first running action with the tag, or nullptr.
    Action* getActionByTag(int tag, const Node* target) const;
    size_t getNumberOfRunningActionsInTarget(const Node* target) const;
    void pauseTarget(Node* target);
    void resumeTarget(Node* target);
    bool isTargetPaused(const Node* target) const;

    // Advances every running, unpaused action by dt and drops the finished ones.
    void update(float dt);
};

}  // namespace fe
