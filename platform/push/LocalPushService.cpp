// The grant comes on a later main-thread turn, as a phone's answer would.
#include "platform/push/LocalPushService.h"

#include "engine/core/MainThreadQueue.h"

void LocalPushService::RequestPermissionAsync(PermissionCompletion onComplete) {
    std::weak_ptr<int> token = alive;
    MainThreadQueue::Post([token, onComplete = std::move(onComplete)] {
        if (!token.expired() && onComplete) {
            onComplete(PermissionOutcome::COMPLETED);
        }
    });
}
