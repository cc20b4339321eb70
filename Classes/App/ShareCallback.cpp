#include "ShareCallback.h"

#include <algorithm>

namespace {
std::vector<ShareCallback*>& listeners() {
    static std::vector<ShareCallback*> list;
    return list;
}
}  // namespace

void ShareCallback::addShareCallback(ShareCallback* callback) {
    if (callback &&
        std::find(listeners().begin(), listeners().end(), callback) == listeners().end())
        listeners().push_back(callback);
}

void ShareCallback::removeShareCallback(ShareCallback* callback) {
    auto& list = listeners();
    list.erase(std::remove(list.begin(), list.end(), callback), list.end());
}

const std::vector<ShareCallback*>& ShareCallback::shareCallbacks() {
    return listeners();
}
