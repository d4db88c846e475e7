// The scripted answer is read when the check is asked, as the real service decides then.
#include "platform/analytics/FakeAnalyticsService.h"

#include "engine/core/MainThreadQueue.h"

void FakeAnalyticsService::CheckAndFixDependenciesAsync(DependencyCompletion onComplete) {
    ++dependencyChecks;
    std::weak_ptr<int> token = alive;
    MainThreadQueue::Post([token, status = dependencyStatus, onComplete = std::move(onComplete)] {
        if (!token.expired() && onComplete) {
            onComplete(status);
        }
    });
}
