// The limit is tested before adding, which is what lets the 513th action in.
#include "services/Model_EventAnalytics.h"

void Model_EventAnalytics::EnqueueLogAction(std::function<void()> action) {
    if (logActionWaitingQueue.size() <= MAX_NUM) {
        logActionWaitingQueue.push(std::move(action));
    }
}

bool Model_EventAnalytics::TryDequeueLogAction(std::function<void()>& action) {
    if (logActionWaitingQueue.empty()) {
        return false;
    }
    action = std::move(logActionWaitingQueue.front());
    logActionWaitingQueue.pop();
    return true;
}
