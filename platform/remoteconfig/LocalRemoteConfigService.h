// The desktop game's remote-configuration service: fetches a flat JSON object (key -> value)
// from the address in the deployment settings on a worker thread, and keeps the activated set in
// the user folder for the next run. Without an address every fetch fails at once and the game
// runs on its cached or built-in values.
#pragma once

#include <atomic>
#include <chrono>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/remoteconfig/IRemoteConfigService.h"
#include "platform/remoteconfig/RemoteConfigDownload.h"
#include "platform/remoteconfig/RemoteConfigValueStore.h"

class LocalRemoteConfigService final : public IRemoteConfigService {
public:
    static constexpr std::chrono::milliseconds DEFAULT_TIMEOUT{10000};

    struct Options {
        // Where to fetch from; empty: offline.
        std::string address;
        // Where the activated values are kept between runs.
        std::filesystem::path activeFile;
        // The longest a fetch may take, connecting included.
        std::chrono::milliseconds timeout = DEFAULT_TIMEOUT;
    };

    // Reads the values activated in an earlier run, and sets libcurl up. Main thread.
    explicit LocalRemoteConfigService(Options options);
    // Stops a running fetch and waits for its thread, which leaves at once; its completion never
    // runs.
    ~LocalRemoteConfigService() override;
    LocalRemoteConfigService(const LocalRemoteConfigService&) = delete;
    LocalRemoteConfigService& operator=(const LocalRemoteConfigService&) = delete;

    RemoteConfigTask SetDefaultsAsync(ValueDict defaults, Completion onComplete) override;
    RemoteConfigTask FetchAsync(std::chrono::seconds maxCacheAge, Completion onComplete) override;
    RemoteConfigTask ActivateAsync(Completion onComplete) override;

    LastFetchStatus GetLastFetchStatus() const override { return lastFetchStatus; }
    FetchFailureReason GetLastFetchFailureReason() const override { return lastFailureReason; }

    bool GetBoolean(const std::string& key) const override { return store.GetBoolean(key); }
    std::int64_t GetLong(const std::string& key) const override { return store.GetLong(key); }
    double GetDouble(const std::string& key) const override { return store.GetDouble(key); }
    std::string GetString(const std::string& key) const override { return store.GetString(key); }

    // The values of a fetched body: a JSON object of key -> boolean, number or string. Absent
    // (logged) for anything else; a value of another type is left out (logged).
    static std::optional<RemoteConfigValueStore::ValueMap> ParseBody(const std::string& body);

private:
    // What a worker hands back: the download and, when it was a good body, its values.
    struct FetchAnswer {
        RemoteConfigDownload::Result download;
        std::optional<RemoteConfigValueStore::ValueMap> values;
    };

    static FetchAnswer Download(const std::string& address, std::chrono::milliseconds timeout,
                                RemoteConfigDownload::StopSignal& stop);

    // Runs `onComplete` with `task` ended as `status` on a later main-thread turn, unless this
    // service is gone by then.
    void CompleteLater(RemoteConfigTask task, RemoteConfigTask::Status status, std::string fault,
                       Completion onComplete);
    void FinishFetch(int fetchId, FetchAnswer answer);
    void JoinFinishedWorkers();

    Options options;
    RemoteConfigValueStore store;
    LastFetchStatus lastFetchStatus = LastFetchStatus::PENDING;
    FetchFailureReason lastFailureReason = FetchFailureReason::INVALID;
    std::optional<std::chrono::steady_clock::time_point> lastSuccess;

    // Fetches whose worker has not answered yet. Their completions stay on the main thread: the
    // worker only ever holds the address, the time limit and the stop signal.
    struct PendingFetch {
        RemoteConfigTask task;
        Completion onComplete;
    };
    std::map<int, PendingFetch> pendingFetches;
    int nextFetchId = 0;

    // Posted completions hold this weakly: once it is gone they do nothing.
    std::shared_ptr<int> alive = std::make_shared<int>(0);
    // Raised when the service stops: it wakes every transfer out of its wait.
    std::shared_ptr<RemoteConfigDownload::StopSignal> stop =
        std::make_shared<RemoteConfigDownload::StopSignal>();
    struct Worker {
        std::thread thread;
        std::shared_ptr<std::atomic<bool>> done;
    };
    std::vector<Worker> workers;
};
