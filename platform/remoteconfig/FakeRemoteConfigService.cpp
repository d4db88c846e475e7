// The fake keeps its values in the same store as the real service, so kind checks and the
// fallback to defaults behave alike; only the server's answer is scripted.
#include "platform/remoteconfig/FakeRemoteConfigService.h"

#include <utility>

#include "engine/core/MainThreadQueue.h"

// Plays the server's part for tests: store changes from defaults and activation happen inside the
// call, while fetched values arrive only with the posted answer. A fetch either goes to the queue
// directly or waits in the held list until released, and both ways end in AnswerLater.
void FakeRemoteConfigService::CompleteLater(RemoteConfigTask task, RemoteConfigTask::Status status,
                                            Completion onComplete) {
    MainThreadQueue::Post([task, status, onComplete = std::move(onComplete)]() mutable {
        task.End(status, status == RemoteConfigTask::Status::FAULTED ? "scripted fault" : "");
        if (onComplete) {
            onComplete(task);
        }
    });
}

RemoteConfigTask FakeRemoteConfigService::SetDefaultsAsync(ValueDict given, Completion onComplete) {
    ++setDefaultsCount;
    defaults = given;
    store.SetDefaults(given);
    RemoteConfigTask task;
    CompleteLater(task, RemoteConfigTask::Status::COMPLETED, std::move(onComplete));
    return task;
}

RemoteConfigTask FakeRemoteConfigService::FetchAsync(std::chrono::seconds maxCacheAge,
                                                     Completion onComplete) {
    ++fetchCount;
    fetchCacheAges.push_back(maxCacheAge);
    lastFetchStatus = LastFetchStatus::PENDING;
    lastFailureReason = FetchFailureReason::INVALID;
    HeldFetch fetch{RemoteConfigTask(), std::move(onComplete)};
    // Copied before fetch is moved away below; the caller still needs a task to hold.
    RemoteConfigTask task = fetch.task;
    if (holding) {
        heldFetches.push_back(std::move(fetch));
    } else {
        AnswerLater(std::move(fetch));
    }
    return task;
}

void FakeRemoteConfigService::HoldFetches(bool hold) {
    holding = hold;
    if (hold) {
        return;
    }
    // Taken out of the member first, so the loop works on a list that nothing else can change.
    std::vector<HeldFetch> released = std::move(heldFetches);
    heldFetches.clear();
    for (HeldFetch& fetch : released) {
        AnswerLater(std::move(fetch));
    }
}

void FakeRemoteConfigService::AnswerLater(HeldFetch fetch) {
    // The script is read when the answer arrives, as a server's state would be.
    std::weak_ptr<int> token = alive;
    MainThreadQueue::Post([this, token, fetch = std::move(fetch)]() mutable {
        if (token.expired()) {
            return;
        }
        // The outcome is stored before the task ends, so a completion that asks for the last
        // status sees this fetch's result.
        lastFetchStatus = fetchScript.status;
        lastFailureReason = fetchScript.reason;
        // Both must hold: a task scripted COMPLETED with status FAILURE leaves the store's fetched
        // values as they were.
        if (fetchScript.taskStatus == RemoteConfigTask::Status::COMPLETED &&
            fetchScript.status == LastFetchStatus::SUCCESS) {
            store.SetFetched(fetchScript.values);
        }
        fetch.task.End(fetchScript.taskStatus,
                       fetchScript.taskStatus == RemoteConfigTask::Status::FAULTED ? "scripted fault" : "");
        if (fetch.onComplete) {
            fetch.onComplete(fetch.task);
        }
    });
}

RemoteConfigTask FakeRemoteConfigService::ActivateAsync(Completion onComplete) {
    ++activateCount;
    // Takes effect at once; only the completion waits for the queue.
    store.Activate();
    RemoteConfigTask task;
    CompleteLater(task, RemoteConfigTask::Status::COMPLETED, std::move(onComplete));
    return task;
}
