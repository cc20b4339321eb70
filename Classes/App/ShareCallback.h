#pragma once
#include <string>
#include <vector>

// Told when the host's share dialog finishes. Listeners are not owned: whoever adds one
// removes it before it goes away.
class ShareCallback {
public:
    virtual ~ShareCallback() = default;
    virtual void onUmShared(int errorCode, const std::string& message) {}

    static void addShareCallback(ShareCallback* callback);
    static void removeShareCallback(ShareCallback* callback);
    // Every listener, in the order added.
    static const std::vector<ShareCallback*>& shareCallbacks();
    static bool isShareCallback(const ShareCallback* callback);
};
