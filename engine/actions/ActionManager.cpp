#include "ActionManager.h"

#include "Action.h"
#include "Log.h"

#include <algorithm>

namespace fe {

namespace {
// Below this many retired places a compaction is not worth its pass over the list.
constexpr size_t kCompactAtLeast = 64;
}  // namespace

ActionManager::~ActionManager() {
    removeAllActions();
}

ActionManager::TargetState* ActionManager::stateOf(const Node* target) {
    auto it = _targets.find(target);
    return it == _targets.end() ? nullptr : &it->second;
}

const ActionManager::TargetState* ActionManager::stateOf(const Node* target) const {
    auto it = _targets.find(target);
    return it == _targets.end() ? nullptr : &it->second;
}

void ActionManager::addAction(Action* action, Node* target, bool paused) {
    if (!action || !target) {
        FE_ASSERT(false, "addAction needs an action and a target");
        return;
    }
    // Only an action with a target can be running already, and only on that target.
    if (const TargetState* owner = stateOf(action->getTarget())) {
        for (size_t slot : owner->slots) {
            if (_entries[slot].action.get() == action) {
                FE_ASSERT(false, "action is already running");
                return;
            }
        }
    }
    auto [it, fresh] = _targets.try_emplace(target);
    if (fresh) it->second.paused = paused;
    it->second.slots.push_back(_entries.size());
    // References into an unordered_map stay valid while the element lives.
    _entries.push_back(Entry{action, target, &it->second, true});
    action->startWithTarget(target);
}

void ActionManager::retire(size_t slot) {
    Entry& entry = _entries[slot];
    if (!entry.live) return;
    entry.live = false;
    ++_retired;
    std::vector<size_t>& slots = entry.state->slots;
    slots.erase(std::find(slots.begin(), slots.end(), slot));
    if (slots.empty()) _targets.erase(entry.target);
    entry.state = nullptr;
    entry.action->forgetTarget();
    _released.push_back(std::move(entry.action));
}

void ActionManager::releaseRetired() {
    if (_updating) return;
    compact(false);
    // Released from a moved-out list: a deleted node's clean-up may retire more.
    while (!_released.empty()) {
        std::vector<RefPtr<Action>> gone;
        gone.swap(_released);
    }
}

void ActionManager::compact(bool force) {
    if (_retired == 0) return;
    if (!force && (_retired < kCompactAtLeast || _retired * 2 < _entries.size())) return;
    std::erase_if(_entries, [](const Entry& e) { return !e.live; });
    _retired = 0;
    for (auto& [target, state] : _targets) state.slots.clear();
    for (size_t i = 0; i < _entries.size(); ++i) _entries[i].state->slots.push_back(i);
}

void ActionManager::removeAllActions() {
    for (size_t i = 0; i < _entries.size(); ++i) retire(i);
    releaseRetired();
}

void ActionManager::removeAllActionsFromTarget(Node* target) {
    TargetState* state = stateOf(target);
    if (!state) return;
    // Retiring the last one erases the state, so work from a copy of its places.
    std::vector<size_t> slots = state->slots;
    for (size_t slot : slots) retire(slot);
    releaseRetired();
}

void ActionManager::removeAction(Action* action) {
    if (!action) return;
    if (TargetState* state = stateOf(action->getTarget())) {
        for (size_t slot : state->slots) {
            if (_entries[slot].action.get() == action) {
                retire(slot);
                break;
            }
        }
    }
    releaseRetired();
}

void ActionManager::removeActionByTag(int tag, Node* target) {
    TargetState* state = stateOf(target);
    if (!state) return;
    for (size_t slot : state->slots) {
        if (_entries[slot].action->getTag() == tag) {
            retire(slot);
            break;
        }
    }
    releaseRetired();
}

Action* ActionManager::getActionByTag(int tag, const Node* target) const {
    const TargetState* state = stateOf(target);
    if (!state) return nullptr;
    for (size_t slot : state->slots)
        if (_entries[slot].action->getTag() == tag) return _entries[slot].action.get();
    return nullptr;
}

size_t ActionManager::getNumberOfRunningActionsInTarget(const Node* target) const {
    const TargetState* state = stateOf(target);
    return state ? state->slots.size() : 0;
}

void ActionManager::pauseTarget(Node* target) {
    if (TargetState* state = stateOf(target)) state->paused = true;
}

void ActionManager::resumeTarget(Node* target) {
    if (TargetState* state = stateOf(target)) state->paused = false;
}

bool ActionManager::isTargetPaused(const Node* target) const {
    const TargetState* state = stateOf(target);
    return state && state->paused;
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
        // The list may have grown (and moved) meanwhile, so it is indexed afresh.
        if (_entries[i].live && action->isDone()) {
            action->stop();
            retire(i);
        }
    }
    _updating = false;
    // The frame has walked the whole list already; one more pass drops its dead places.
    compact(true);
    releaseRetired();
}

}  // namespace fe
