#pragma once
#include "Action.h"
#include "RefPtr.h"

#include <unordered_map>
#include <vector>

namespace fe {

class Node;

// Runs every action of every node, once a frame, in the order the actions were added.
// Adding or removing actions from inside an action's step is safe: removals take
// effect at once, additions start with the next frame. Each target keeps the places of
// its own actions, so finding or stopping a node's actions costs what that node holds,
// not what the whole scene runs.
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
        std::vector<size_t> slots;  // places in _entries of the live actions, in arrival order
        bool paused = false;
    };
    struct Entry {
        RefPtr<Action> action;
        Node* target = nullptr;
        TargetState* state = nullptr;  // valid while the entry is live
        bool live = true;
    };

    TargetState* stateOf(const Node* target);
    const TargetState* stateOf(const Node* target) const;
    // Marks the entry at the place as gone and hands its action to the release list.
    void retire(size_t slot);
    // Releases what was retired, once the lists are consistent again; a released action
    // may delete a node whose clean-up calls back in here. Waits while a frame is stepped.
    void releaseRetired();
    // Drops the places of retired actions once they are at least half of the list.
    void compact(bool force);

    std::vector<Entry> _entries;  // in order of arrival; retired places stay until compacted
    std::unordered_map<const Node*, TargetState> _targets;
    std::vector<RefPtr<Action>> _released;  // retired, waiting for releaseRetired()
    size_t _retired = 0;
    bool _updating = false;
};

}  // namespace fe
