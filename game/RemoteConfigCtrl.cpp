// The fetch outcomes: a cancelled or faulted task says so; otherwise the service's last fetch
// status decides, and only a successful fetch is activated. A failure of any other reason than
// throttling or an error is not announced.
#include "game/RemoteConfigCtrl.h"

#include <chrono>
#include <variant>

#include "engine/core/Log.h"
#include "framework/Model_Message.h"
#include "framework/MsgMgr.h"
#include "game/DataMgr.h"
#include "platform/remoteconfig/RemoteConfigService.h"

// Takes the remote configuration from built-in defaults to an announced fetch result. Once the
// service has handled the defaults, the callback copies its active values into DataMgr's cache and
// then starts a fetch, whose result FetchComplete sorts into outcomes. A successful fetch passes
// through activation before it is announced. Activation does not refresh the cache, so new values
// reach it with a further SetConfigData call.
void RemoteConfigCtrl::Init() {
    DataMgr* data = DataMgr::Instance();
    if (data == nullptr) {
        return;
    }
    RemoteConfigService::DefaultInstance()->SetDefaultsAsync(
        ToServiceDefaults(data->RemoteConfigDefualtData().GetDataDict()), [](const RemoteConfigTask&) {
            SetConfigData();
            FetchDataAsync();
        });
}

void RemoteConfigCtrl::SetConfigData() {
    DataMgr* data = DataMgr::Instance();
    if (data == nullptr) {
        return;
    }
    Model_RemoteConfig::Datas cache = data->RemoteConfigDataCache();
    // The refresh works on a local copy; DataMgr receives the values only through the setter
    // below.
    cache.RefreshDataFromRemoteConfig(*RemoteConfigService::DefaultInstance());
    data->SetRemoteConfigDataCache(cache);
}

RemoteConfigTask RemoteConfigCtrl::FetchDataAsync() {
    return RemoteConfigService::DefaultInstance()->FetchAsync(std::chrono::seconds(0), &FetchComplete);
}

void RemoteConfigCtrl::FetchComplete(const RemoteConfigTask& task) {
    // Cancelled and faulted tasks leave first, so the service's last status is consulted only for
    // a task that ran to its end.
    if (task.IsCanceled()) {
        SendOutcome(FAIL_TASK_CANCELED);
        return;
    }
    if (task.IsFaulted()) {
        SendOutcome(FAIL_TASK_FAULTED);
        return;
    }
    IRemoteConfigService* service = RemoteConfigService::DefaultInstance();
    using Status = IRemoteConfigService::LastFetchStatus;
    using Reason = IRemoteConfigService::FetchFailureReason;
    switch (service->GetLastFetchStatus()) {
        case Status::SUCCESS:
            // Success is not announced here but in OnActivated, after the fetched values have been
            // through activation.
            service->ActivateAsync(&OnActivated);
            return;
        case Status::PENDING:
            SendOutcome(COMPLETE_PENDING);
            return;
        case Status::FAILURE:
            switch (service->GetLastFetchFailureReason()) {
                case Reason::THROTTLED:
                    SendOutcome(COMPLETE_FAIL_THROTTLED);
                    return;
                case Reason::ERROR:
                    SendOutcome(COMPLETE_FAIL_UNKNOWN_REASON);
                    return;
                case Reason::INVALID:
                    // Code waiting for ON_RC_FETCHED receives no message on this path.
                    Log::Info("Remote config fetch failed without a reason");
                    return;
            }
            return;
    }
}

void RemoteConfigCtrl::OnActivated(const RemoteConfigTask&) {
    // The flag is set before the message goes out, so a receiver of COMPLETE_SUCCESS already finds
    // it true.
    Model_RemoteConfig::Instance()->SetIsFetched(true);
    SendOutcome(COMPLETE_SUCCESS);
}

void RemoteConfigCtrl::SendOutcome(const std::string& outcome) {
    Log::Info("Remote config fetch: " + outcome);
    // Without a message bus the outcome is still logged, but nobody is told.
    if (MsgMgr* bus = MsgMgr::Instance()) {
        bus->Send(Model_Message::Web::ON_RC_FETCHED, outcome);
    }
}

IRemoteConfigService::ValueDict RemoteConfigCtrl::ToServiceDefaults(
    const Model_RemoteConfig::Datas::DataDict& dict) {
    IRemoteConfigService::ValueDict defaults;
    defaults.reserve(dict.size());
    for (const auto& [key, value] : dict) {
        // The visitor wraps whichever alternative the variant holds, so a type added to DataDict's
        // values must also be accepted by a RemoteConfigValue constructor, or this does not
        // compile.
        defaults.emplace_back(key, std::visit([](const auto& v) { return RemoteConfigValue(v); }, value));
    }
    return defaults;
}
