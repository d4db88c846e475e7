// Start-up of the remote configuration: hands the service the built-in defaults, copies its
// active values into the player's cached copy, fetches and activates, and announces each fetch's
// outcome with ON_RC_FETCHED. Static operations only; every continuation runs on the main thread.
#pragma once

#include <string>

#include "game/Model_RemoteConfig.h"
#include "platform/remoteconfig/IRemoteConfigService.h"
#include "platform/remoteconfig/RemoteConfigTask.h"

class RemoteConfigCtrl {
public:
    // The payloads of ON_RC_FETCHED.
    static inline const std::string COMPLETE_SUCCESS = "Complete_Success";
    static inline const std::string COMPLETE_PENDING = "Complete_Pending";
    static inline const std::string COMPLETE_FAIL_THROTTLED = "Complete_Fail_Throttled";
    static inline const std::string COMPLETE_FAIL_UNKNOWN_REASON = "Complete_Fail_Unknown_Reason";
    static inline const std::string FAIL_TASK_CANCELED = "Fail_Task_Canceled";
    static inline const std::string FAIL_TASK_FAULTED = "Fail_Task_Faulted";

    // Once per run, when the outside services are ready: the defaults, then SetConfigData and
    // FetchDataAsync once the service has taken them.
    static void Init();
    // Copies the service's active values into the cached record and stores it. Also called at
    // the end of loading when this run's fetch has arrived.
    static void SetConfigData();
    // Asks the server (no cache age); FetchComplete continues.
    static RemoteConfigTask FetchDataAsync();
    static void FetchComplete(const RemoteConfigTask& task);

    // The record's values as the service takes its defaults.
    static IRemoteConfigService::ValueDict ToServiceDefaults(const Model_RemoteConfig::Datas::DataDict& dict);

private:
    static void OnActivated(const RemoteConfigTask& task);
    static void SendOutcome(const std::string& outcome);
};
