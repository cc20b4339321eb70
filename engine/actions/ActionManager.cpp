#include "ActionManager.h"

#include "Action.h"
#include "Log.h"

#include <algorithm>

namespace fe {

ActionManager::~ActionManager() {
    removeAllActions();
}

void ActionManager::addAction(Action* action, Node* target, bool paused) {
    if (!action || !target) {
        FE_ASSERT(false, "addAction needs an action and a target");
        return;
    }
    // Only an action with a target can be running already; skip the search otherwise.
    if (action->getTarget()) {
        for (const Entry& e : _entries) {
            if (e.live && e.action.get() == action) {
                FE_ASSERT(false, "action is already running");
                return;
            }
        }
    }
    auto [it, fresh] = _targets.try_emplace(target);
    if (fresh) it->second.paused = paused;
    ++it->second.running;
    // References into an unordered_map stay valid while the element lives.
    _entries.push_back(Entry{action, target, &it->second, true});
    action->startWithTarget(target);
}

void ActionManager::retire(Entry& entry) {
    if (!entry.live) return;
    entry.live = false;
    ++_retired;
    Node* target = entry.target;
    if (--entry.state->running == 0) _targets.erase(target);
    entry.state = nullptr;
    entry.action->forgetTarget();
}

void ActionManager::compact() {
    if (_updating || _retired == 0) return;
    // Releasing an action may delete a node whose clean-up calls back in here, so the
    // list is made consistent before anything is released.
    std::vector<Entry> gone;
    gone.reserve(_retired);
    auto keep = std::stable_partition(_entries.begin(), _entries.end(),
                                      [](const Entry& e) { return e.live; });
    std::move(keep, _entries.end(), std::back_inserter(gone));
    _entries.erase(keep, _entries.end());
    _retired = 0;
}

void ActionManager::removeAllActions() {
    for (Entry& e : _entries) retire(e);
    compact();
}

void ActionManager::removeAllActionsFromTarget(Node* target) {
    if (_targets.find(target) == _targets.end()) return;
    for (Entry& e : _entries)
        if (e.live && e.target == target) retire(e);
    compact();
}

void ActionManager::removeAction(Action* action) {
    for (Entry& e : _entries) {
        if (e.live && e.action.get() == action) {
            retire(e);
            break;
        }
    }
    compact();
}

void ActionManager::removeActionByTag(int tag, Node* target) {
    if (_targets.find(target) == _targets.end()) return;
    for (Entry& e : _entries) {
        if (e.live && e.target == target && e.action->getTag() == tag) {
            retire(e);
            break;
        }
    }
    compact();
}

Action* ActionManager::getActionByTag(int tag, const Node* target) const {
    if (_targets.find(target) == _targets.end()) return nullptr;
    for (const Entry& e : _entries)
        if (e.live && e.target == target && e.action->getTag() == tag) return e.action.get();
    return nullptr;
}

size_t ActionManager::getNumberOfRunningActionsInTarget(const Node* target) const {
    auto it = _targets.find(target);
    return it == _targets.end() ? 0 : it->second.running;
}

void ActionManager::pauseTarget(Node* target) {
    auto it = _targets.find(target);
    if (it != _targets.end()) it->second.paused = true;
}

void ActionManager::resumeTarget(Node* target) {
    auto it = _targets.find(target);
    if (it != _targets.end()) it->second.paused = false;
}

bool ActionManager::isTargetPaused(const Node* target) const {
    auto it = _targets.find(target);
    return it != _targets.end() && it->second.paused;
}

void ActionManager::update(float dt) {
    if (_updating) {
        FE_ASSERT(false, "ActionManager::update called from inside an action");
        return;
    }
    _updating = true;
    // Actions added during this frame lie beyond `count` and wait for the next one.
    const size_t count = _entries.size();
    for (size_t i = 0; i < count; ++i) {
        if (!_entries[i].live || _entries[i].state->paused) continue;
        // Held for the step: a call-back may remove the action or delete its node.
        RefPtr<Action> action = _entries[i].action;
        action->step(dt);
        Entry& entry = _entries[i];  // the list may have grown (and moved) meanwhile
        if (entry.live && action->isDone()) {
            action->stop();
            retire(_entries[i]);
        }
    }
    _updating = false;
    compact();
}

}  // namespace fe
