/*
 * Takes a node off its parent on update, with the clean-up choice made at creation, which clones
 * keep.
 */
#include "RemoveSelf.h"

#include "Log.h"
#include "Node.h"

namespace fe {

RemoveSelf* RemoveSelf::create(bool cleanup) {
    auto* a = new RemoveSelf();
    a->_cleanup = cleanup;
    return autoreleased(a);
}

RemoveSelf* RemoveSelf::clone() const {
    return RemoveSelf::create(_cleanup);
}

RemoveSelf* RemoveSelf::reverse() const {
    log("RemoveSelf has no reverse");
    return nullptr;
}

void RemoveSelf::update(float t) {
    // Nothing may use _target after this call, since the node may be gone when it returns.
    if (_target) _target->removeFromParentAndCleanup(_cleanup);
}

}  // namespace fe
