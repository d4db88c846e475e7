// The remote-configuration service as the game uses it: defaults handed in, a fetch from the
// server, activation of the fetched values, the last fetch's outcome and typed reads of the active
// values. The active value of a key is its activated value, else its default.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/remoteconfig/RemoteConfigTask.h"
#include "platform/remoteconfig/RemoteConfigValue.h"

class IRemoteConfigService {
public:
    enum class LastFetchStatus { SUCCESS = 0, FAILURE = 1, PENDING = 2 };
    // Why the last fetch failed; INVALID when it did not fail.
    enum class FetchFailureReason { INVALID = 0, THROTTLED = 1, ERROR = 2 };

    using ValueDict = std::vector<std::pair<std::string, RemoteConfigValue>>;
    // Runs on the main thread once the task has ended, never inside the call that started it.
    using Completion = std::function<void(const RemoteConfigTask&)>;

    virtual ~IRemoteConfigService() = default;

    // Replaces the defaults. A default's kind is its key's kind: a fetched value of another kind
    // is refused for that key.
    virtual RemoteConfigTask SetDefaultsAsync(ValueDict defaults, Completion onComplete) = 0;
    // Asks the server for its values unless a successful fetch is younger than `maxCacheAge`
    // (zero: always ask). Fetched values wait for ActivateAsync.
    virtual RemoteConfigTask FetchAsync(std::chrono::seconds maxCacheAge, Completion onComplete) = 0;
    // Makes the last fetched values the active ones.
    virtual RemoteConfigTask ActivateAsync(Completion onComplete) = 0;

    // PENDING until a fetch has ended, and while one runs.
    virtual LastFetchStatus GetLastFetchStatus() const = 0;
    virtual FetchFailureReason GetLastFetchFailureReason() const = 0;

    // Active values; a key without one reads as false, 0 or empty.
    virtual bool GetBoolean(const std::string& key) const = 0;
    virtual std::int64_t GetLong(const std::string& key) const = 0;
    virtual double GetDouble(const std::string& key) const = 0;
    virtual std::string GetString(const std::string& key) const = 0;
};
