// The queue is swapped out under the lock and run outside it, so an action may post again.
#include "engine/core/MainThreadQueue.h"

#include "engine/core/Log.h"

namespace {
struct QueueState {
    std::mutex mutex;
    std::vector<std::function<void()>> actions;
};
QueueState& State() {
    static QueueState state;
    return state;
}
}  // namespace

void MainThreadQueue::Post(std::function<void()> action) {
    if (!action) {
        return;
    }
    std::lock_guard lock(State().mutex);
    State().actions.push_back(std::move(action));
}

void MainThreadQueue::RunPending() {
    std::vector<std::function<void()>> batch;
    {
        std::lock_guard lock(State().mutex);
        batch.swap(State().actions);
    }
    for (auto& action : batch) {
        action();
    }
}

std::size_t MainThreadQueue::PendingCount() {
    std::lock_guard lock(State().mutex);
    return State().actions.size();
}

void MainThreadQueue::Clear() {
    std::lock_guard lock(State().mutex);
    State().actions.clear();
}
