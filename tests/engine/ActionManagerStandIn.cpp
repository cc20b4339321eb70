// Temporary: links the node tests until the action manager lands in the engine.
#include <cstddef>

#include "ActionManager.h"

namespace fe {
void ActionManager::addAction(Action*, Node*, bool) {}
void ActionManager::removeAllActions() {}
void ActionManager::removeAllActionsFromTarget(Node*) {}
void ActionManager::removeAction(Action*) {}
void ActionManager::removeActionByTag(int, Node*) {}
Action* ActionManager::getActionByTag(int, const Node*) const {
    return nullptr;
}
size_t ActionManager::getNumberOfRunningActionsInTarget(const Node*) const {
    return 0;
}
void ActionManager::pauseTarget(Node*) {}
void ActionManager::resumeTarget(Node*) {}
bool ActionManager::isTargetPaused(const Node*) const {
    return false;
}
void ActionManager::update(float) {}
}  // namespace fe
