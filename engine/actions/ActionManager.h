#pragma once
#include "Action.h"
#include "RefPtr.h"

#include <unordered_map>
#include <vector>

namespace fe {

class Node;

// Runs every action of every node, once a frame, in the order the actions were added.
// Adding or removing actions from inside an action's step is safe: removals take
// effect at once, additions start with the next frame.
class ActionManager {
public:
    ActionManager() = default;
    ActionManager(const ActionManager&) = delete;
    ActionManager& operator=(const ActionManager&) = delete;
    ~ActionManager();

    // Retains the action (and not the target) while it runs. `paused` applies when the
    // target has no running actions yet; otherwise the target keeps its present state.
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

private:
    struct TargetState {
        size_t running = 0;
        bool paused = false;
    };
    struct Entry {
        RefPtr<Action> action;
        Node* target = nullptr;
        TargetState* state = nullptr;  // valid while the entry is live
        bool live = true;
    };

    // Marks an entry as gone; the action is released when the list is compacted.
    void retire(Entry& entry);
    // Drops retired entries, unless a frame is being stepped.
    void compact();

    std::vector<Entry> _entries;  // in order of arrival
    std::unordered_map<const Node*, TargetState> _targets;
    size_t _retired = 0;
    bool _updating = false;
};

}  // namespace fe
