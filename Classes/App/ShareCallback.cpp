/*
 * Keeps one process-wide list of share listeners; null and repeated additions are ignored, and
 * removing an unknown one changes nothing.
 */
#include "ShareCallback.h"

#include <algorithm>

namespace {
std::vector<ShareCallback*>& listeners() {
    static std::vector<ShareCallback*> list;
    return list;
}
}  // namespace

void ShareCallback::addShareCallback(ShareCallback* callback) {
    if (callback && !isShareCallback(callback)) listeners().push_back(callback);
}

bool ShareCallback::isShareCallback(const ShareCallback* callback) {
    const auto& list = listeners();
    return std::find(list.begin(), list.end(), callback) != list.end();
}

void ShareCallback::removeShareCallback(ShareCallback* callback) {
    auto& list = listeners();
    list.erase(std::remove(list.begin(), list.end(), callback), list.end());
}

// This is the live list, so adding or removing a listener while looping over it invalidates the
// loop's iterators.
const std::vector<ShareCallback*>& ShareCallback::shareCallbacks() {
    return listeners();
}
