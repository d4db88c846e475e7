// The scripted outcome is read when the permission is asked for.
#include "platform/push/FakePushService.h"

#include "engine/core/MainThreadQueue.h"

// Answers a permission request on a later main-thread turn and passes delivered tokens and
// messages straight to their listeners, inside the call. Scripting another outcome after the
// request does not change the answer already posted.
void FakePushService::RequestPermissionAsync(PermissionCompletion onComplete) {
    ++permissionRequests;
    std::weak_ptr<int> token = alive;
    MainThreadQueue::Post([token, outcome = permissionOutcome, onComplete = std::move(onComplete)] {
        if (!token.expired() && onComplete) {
            onComplete(outcome);
        }
    });
}

void FakePushService::DeliverToken(const std::string& token) const {
    if (tokenListener) {
        tokenListener(token);
    }
}

void FakePushService::DeliverMessage(const Message& message) const {
    if (messageListener) {
        messageListener(message);
    }
}
