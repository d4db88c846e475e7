// Fetch outcomes of the local service. A transfer that gets no answer faults its task; an answer
// that cannot be used (an error status, a body too large, not a flat JSON object) completes it
// with a failed fetch, THROTTLED for 429 and 503; only a good body is a successful fetch.
#include "platform/remoteconfig/LocalRemoteConfigService.h"

#include <utility>

#include "engine/core/Log.h"
#include "engine/core/MainThreadQueue.h"
#include "platform/PlatformJson.h"
#include "platform/remoteconfig/RemoteConfigActiveFile.h"

namespace {

// Downloads and parses on a worker thread, then returns to the main thread through the queue,
// where FinishFetch alone records the outcome and ends the task. The store, the status fields and
// the pending map are therefore touched on the main thread only and need no lock. Every posted
// step first checks the weak token, because the queue may outlive the service. Fetched values
// become readable only after ActivateAsync, which also saves them for the next run.
bool IsThrottling(long httpStatus) {
    return httpStatus == 429 || httpStatus == 503;
}

}  // namespace

// The argument is moved into the member, so the body reads options. Kept values are made active
// here, which lets the game read them before any fetch.
LocalRemoteConfigService::LocalRemoteConfigService(Options givenOptions) : options(std::move(givenOptions)) {
    RemoteConfigDownload::StartLibrary();
    if (!options.activeFile.empty()) {
        store.SetActive(RemoteConfigActiveFile::Load(options.activeFile));
    }
    if (options.address.empty()) {
        Log::Info("Remote config: no address configured; the game runs on cached or built-in values");
    } else if (!RemoteConfigDownload::IsAllowedAddress(options.address)) {
        Log::Error("Remote config: the configured address is refused (https only); fetches will fail");
    }
}

LocalRemoteConfigService::~LocalRemoteConfigService() {
    // Raised before joining; otherwise each join could last as long as its transfer's time limit.
    // Answers already posted find the token expired once the members are destroyed.
    stop->Raise();
    for (Worker& worker : workers) {
        worker.thread.join();
    }
}

void LocalRemoteConfigService::CompleteLater(RemoteConfigTask task, RemoteConfigTask::Status status,
                                             std::string fault, Completion onComplete) {
    std::weak_ptr<int> token = alive;
    MainThreadQueue::Post(
        [token, task, status, fault = std::move(fault), onComplete = std::move(onComplete)]() mutable {
            if (token.expired()) {
                return;
            }
            task.End(status, std::move(fault));
            if (onComplete) {
                onComplete(task);
            }
        });
}

RemoteConfigTask LocalRemoteConfigService::SetDefaultsAsync(ValueDict defaults, Completion onComplete) {
    store.SetDefaults(defaults);
    RemoteConfigTask task;
    CompleteLater(task, RemoteConfigTask::Status::COMPLETED, std::string(), std::move(onComplete));
    return task;
}

RemoteConfigTask LocalRemoteConfigService::ActivateAsync(Completion onComplete) {
    // Written only when activation reports true and a file is configured. A failed save is logged
    // by Save and does not fail the task, as the values are active in memory anyway.
    if (store.Activate() && !options.activeFile.empty()) {
        RemoteConfigActiveFile::Save(options.activeFile, store.Active());
    }
    RemoteConfigTask task;
    CompleteLater(task, RemoteConfigTask::Status::COMPLETED, std::string(), std::move(onComplete));
    return task;
}

RemoteConfigTask LocalRemoteConfigService::FetchAsync(std::chrono::seconds maxCacheAge,
                                                      Completion onComplete) {
    RemoteConfigTask task;
    const auto now = std::chrono::steady_clock::now();
    // With a maximum age of 3600 seconds and a success 600 seconds ago, no download starts; with 0
    // one always does. The steady clock keeps changes of the system time out of this.
    if (maxCacheAge.count() > 0 && lastSuccess && now - *lastSuccess < maxCacheAge) {
        // The last successful fetch is young enough: it stands for this one.
        lastFetchStatus = LastFetchStatus::SUCCESS;
        lastFailureReason = FetchFailureReason::INVALID;
        CompleteLater(task, RemoteConfigTask::Status::COMPLETED, std::string(), std::move(onComplete));
        return task;
    }
    if (options.address.empty()) {
        lastFetchStatus = LastFetchStatus::FAILURE;
        lastFailureReason = FetchFailureReason::ERROR;
        CompleteLater(task, RemoteConfigTask::Status::FAULTED, "no remote config address",
                      std::move(onComplete));
        return task;
    }
    // Clears out ended threads here, so the list does not grow with every fetch.
    JoinFinishedWorkers();
    lastFetchStatus = LastFetchStatus::PENDING;
    lastFailureReason = FetchFailureReason::INVALID;
    const int fetchId = nextFetchId++;
    // Several fetches may run at once; the id lets each answer find its own task and completion.
    pendingFetches.emplace(fetchId, PendingFetch{task, std::move(onComplete)});

    auto done = std::make_shared<std::atomic<bool>>(false);
    std::weak_ptr<int> token = alive;
    // The address and time limit are copied and the stop signal is shared, so the thread reads no
    // members. It only passes this along; the posted step uses it after checking the token on the
    // main thread.
    workers.push_back(Worker{std::thread([this, token, fetchId, address = options.address,
                                          timeout = options.timeout, stopSignal = stop, done] {
                                 FetchAnswer answer = Download(address, timeout, *stopSignal);
                                 MainThreadQueue::Post(
                                     [this, token, fetchId, answer = std::move(answer)]() mutable {
                                         if (!token.expired()) {
                                             FinishFetch(fetchId, std::move(answer));
                                         }
                                     });
                                 // Set last, after posting, so joining a thread marked done waits
                                 // only for it to exit.
                                 done->store(true);
                             }),
                             done});
    return task;
}

LocalRemoteConfigService::FetchAnswer LocalRemoteConfigService::Download(
    const std::string& address, std::chrono::milliseconds timeout, RemoteConfigDownload::StopSignal& stop) {
    FetchAnswer answer;
    answer.download = RemoteConfigDownload::Get(address, timeout, stop);
    // Parsing here keeps that work off the main thread. For any other result the values stay
    // absent.
    if (answer.download.kind == RemoteConfigDownload::Result::Kind::OK) {
        answer.values = ParseBody(answer.download.body);
    }
    return answer;
}

// One bad value does not cost the rest: {"a": 1, "b": [2]} yields a and drops b with a warning. An
// empty object is a valid body with no values.
std::optional<RemoteConfigValueStore::ValueMap> LocalRemoteConfigService::ParseBody(const std::string& body) {
    const auto document = PlatformJson::Parse(body, "Remote config body");
    if (!document) {
        return std::nullopt;
    }
    if (!document->is_object()) {
        Log::Error("Remote config body refused: not a JSON object");
        return std::nullopt;
    }
    RemoteConfigValueStore::ValueMap values;
    for (const auto& [key, json] : document->items()) {
        if (auto value = RemoteConfigValue::FromJson(json)) {
            values.emplace(key, std::move(*value));
        } else {
            Log::Warning("Remote config value of " + key + " is not a boolean, number or string; refused");
        }
    }
    return values;
}

void LocalRemoteConfigService::FinishFetch(int fetchId, FetchAnswer answer) {
    const auto found = pendingFetches.find(fetchId);
    if (found == pendingFetches.end()) {
        return;
    }
    // Moved out and erased before the completion runs, since that completion may start another
    // fetch and change the map.
    PendingFetch pending = std::move(found->second);
    pendingFetches.erase(found);

    using Kind = RemoteConfigDownload::Result::Kind;
    const RemoteConfigDownload::Result& download = answer.download;
    RemoteConfigTask::Status taskStatus = RemoteConfigTask::Status::COMPLETED;
    std::string fault;
    if (download.kind == Kind::OK && answer.values) {
        store.SetFetched(std::move(*answer.values));
        lastFetchStatus = LastFetchStatus::SUCCESS;
        lastFailureReason = FetchFailureReason::INVALID;
        // The age counts from when the answer is handled. Failures leave it alone, so an earlier
        // success can still satisfy a later fetch.
        lastSuccess = std::chrono::steady_clock::now();
    } else if (download.kind == Kind::HTTP_ERROR || download.kind == Kind::TOO_LARGE ||
               download.kind == Kind::OK) {
        lastFetchStatus = LastFetchStatus::FAILURE;
        // Status 429 gives THROTTLED, 500 gives ERROR, and so does a body that is too large or
        // unusable. The unusable one was already logged while parsing, hence no second warning
        // below.
        lastFailureReason = download.kind == Kind::HTTP_ERROR && IsThrottling(download.httpStatus)
                                ? FetchFailureReason::THROTTLED
                                : FetchFailureReason::ERROR;
        if (download.kind != Kind::OK) {
            Log::Warning("Remote config fetch failed: " + download.error);
        }
    } else {
        lastFetchStatus = LastFetchStatus::FAILURE;
        lastFailureReason = FetchFailureReason::ERROR;
        taskStatus = RemoteConfigTask::Status::FAULTED;
        fault = download.error;
        Log::Warning("Remote config fetch failed: " + download.error);
    }
    // Ended only after the status fields are set, so the completion reads this fetch's outcome.
    pending.task.End(taskStatus, std::move(fault));
    if (pending.onComplete) {
        pending.onComplete(pending.task);
    }
}

void LocalRemoteConfigService::JoinFinishedWorkers() {
    for (auto it = workers.begin(); it != workers.end();) {
        if (it->done->load()) {
            it->thread.join();
            it = workers.erase(it);
        } else {
            ++it;
        }
    }
}
