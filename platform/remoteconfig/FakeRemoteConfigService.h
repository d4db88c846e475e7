// A remote-configuration service for tests: every fetch answers as the test scripted it, and
// completions go through the main-thread queue like the real service's, so a test decides when
// they arrive by running the queue. Holding the fetch keeps its answer back across turns.
#pragma once

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "platform/remoteconfig/IRemoteConfigService.h"
#include "platform/remoteconfig/RemoteConfigValueStore.h"

class FakeRemoteConfigService final : public IRemoteConfigService {
public:
    // The answer of every fetch from now on.
    struct FetchScript {
        RemoteConfigTask::Status taskStatus = RemoteConfigTask::Status::COMPLETED;
        LastFetchStatus status = LastFetchStatus::SUCCESS;
        FetchFailureReason reason = FetchFailureReason::INVALID;
        // The server's values; a successful fetch hands them over for activation.
        RemoteConfigValueStore::ValueMap values;
    };

    void ScriptFetch(FetchScript script) { fetchScript = std::move(script); }
    // Values activated in an earlier run, before anything else happens.
    void SetKeptValues(RemoteConfigValueStore::ValueMap values) { store.SetActive(std::move(values)); }
    // While held, fetches wait; releasing posts the answers of every waiting fetch.
    void HoldFetches(bool hold);

    RemoteConfigTask SetDefaultsAsync(ValueDict defaults, Completion onComplete) override;
    RemoteConfigTask FetchAsync(std::chrono::seconds maxCacheAge, Completion onComplete) override;
    RemoteConfigTask ActivateAsync(Completion onComplete) override;

    LastFetchStatus GetLastFetchStatus() const override { return lastFetchStatus; }
    FetchFailureReason GetLastFetchFailureReason() const override { return lastFailureReason; }

    bool GetBoolean(const std::string& key) const override { return store.GetBoolean(key); }
    std::int64_t GetLong(const std::string& key) const override { return store.GetLong(key); }
    double GetDouble(const std::string& key) const override { return store.GetDouble(key); }
    std::string GetString(const std::string& key) const override { return store.GetString(key); }

    // What the game asked for.
    const ValueDict& Defaults() const { return defaults; }
    int SetDefaultsCount() const { return setDefaultsCount; }
    int FetchCount() const { return fetchCount; }
    int ActivateCount() const { return activateCount; }
    const std::vector<std::chrono::seconds>& FetchCacheAges() const { return fetchCacheAges; }
    const RemoteConfigValueStore::ValueMap& ActiveValues() const { return store.Active(); }

private:
    struct HeldFetch {
        RemoteConfigTask task;
        Completion onComplete;
    };
    void AnswerLater(HeldFetch fetch);
    static void CompleteLater(RemoteConfigTask task, RemoteConfigTask::Status status, Completion onComplete);

    FetchScript fetchScript;
    RemoteConfigValueStore store;
    ValueDict defaults;
    LastFetchStatus lastFetchStatus = LastFetchStatus::PENDING;
    FetchFailureReason lastFailureReason = FetchFailureReason::INVALID;
    bool holding = false;
    std::vector<HeldFetch> heldFetches;
    int setDefaultsCount = 0;
    int fetchCount = 0;
    int activateCount = 0;
    std::vector<std::chrono::seconds> fetchCacheAges;
    // Posted answers hold this weakly: a fake destroyed first is never called back.
    std::shared_ptr<int> alive = std::make_shared<int>(0);
};
