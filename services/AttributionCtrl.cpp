// Answers of the attribution service only set the values above, user properties and the
// services manager's flag; the events are tracked the moment their messages arrive.
#include "services/AttributionCtrl.h"

#include <iterator>

#include "engine/core/Log.h"
#include "framework/Model_Message.h"
#include "framework/MsgMgr.h"
#include "game/DataMgr.h"
#include "platform/DeploymentSettings.h"
#include "platform/analytics/AnalyticsService.h"
#include "platform/analytics/AnalyticsSettings.h"
#include "platform/analytics/AttributionService.h"
#include "platform/analytics/GameMetricsService.h"
#include "services/GameMetricsMgr.h"
#include "services/Model_EventAnalytics.h"
#include "services/ServicesMgr.h"

namespace {

using Msg = Model_Message;
using Param = Model_EventAnalytics::CustomParamater;
using GameMode = Model_Sort::GameMode;

// Serves the attribution service in two separate ways. Init resets the shared static state and
// starts the service; the sync routine then polls until everything is ready, collects the
// identifier and passes it on, and its last answer raises the flag on the services manager.
// Meanwhile the registered handlers turn bus messages into tracked events, through Track or, for
// ad revenue, directly. The coin and level handlers keep their highest reported values in DataMgr,
// so a milestone once passed is not tracked again.
std::string KnownOr(const std::string& value) {
    return value.empty() ? AttributionCtrl::UNKNOWN : value;
}

// A missing record and an empty field end alike: a record with a network but no campaign sets the
// network as given and the campaign to "unknown".
void OnAttribution(const std::optional<IAttributionService::AttributionRecord>& record) {
    IAnalyticsService* analytics = AnalyticsService::DefaultInstance();
    analytics->SetUserProperty(Param::network, KnownOr(record ? record->network : std::string()));
    analytics->SetUserProperty(Param::campaign, KnownOr(record ? record->campaign : std::string()));
}

// Logs the same pair of identifiers to both analytics services, and only then raises the flag.
// Neither identifier is checked for being empty, so a sync that never learned the device
// identifier still raises it.
void OnAdvertisingId(const std::string& advertisingId) {
    const std::string& attributionId = AttributionCtrl::AttributionId();
    AnalyticsService::DefaultInstance()->LogEvent(
        Model_EventAnalytics::CustomEventKey::userAdId,
        {{Param::attributionId, attributionId}, {Param::customAnalyticsId, advertisingId}});
    GameMetricsService::DefaultInstance()->LogCustomEvent(
        Model_EventAnalytics::CustomEventKey::userAdId,
        {{Param::attributionId, attributionId}, {Param::customAnalyticsId, advertisingId}});
    // The answer comes at a time of the service's choosing, so the manager may already be gone.
    if (ServicesMgr::HasInstance()) {
        ServicesMgr::Instance()->SetIsSyncWithAttribution(true);
    }
}

bool IsRewardedShown(const Model_Ad::AdEventInfo& info) {
    // The unit info is optional and must be tested before its type is read.
    return info.AdBaseInfo && info.AdBaseInfo->Type == Model_Ad::AdType::REWARDED &&
           info.AdEvent == Model_Ad::AdEvent::SHOW && info.AdResult == Model_Ad::AdResult::SUCCESS;
}

}  // namespace

void AttributionCtrl::Init() {
    // Both values are static and outlive a single manager; left over, they would let the next sync
    // skip its waiting.
    isInitialized = false;
    attributionId.clear();
    IAttributionService::Config config;
    config.appToken = DeploymentSettings::Load().GetString(AnalyticsSettings::ATTRIBUTION_APP_TOKEN);
    config.environment = IAttributionService::Environment::PRODUCTION;
    config.logLevel = IAttributionService::LogLevel::WARN;
    if (config.appToken.empty()) {
        Log::Warning("Attribution: no app token in the deployment settings");
    }
    AttributionService::DefaultInstance()->Start(config);
}

bool AttributionCtrl::AllReady() {
    // Each HasInstance stands before the Instance call it guards, so asking before the managers
    // exist simply answers no.
    return isInitialized && ServicesMgr::HasInstance() && ServicesMgr::Instance()->IsInitialized() &&
           GameMetricsMgr::HasInstance() && GameMetricsMgr::Instance()->IsInitialized();
}

Routine AttributionCtrl::SyncAttributionAndAnalytics(std::function<void()> onComplete) {
    // Init leaves the flag false, so the first sync after it goes through the loop at least once.
    // An answer of "not enabled" changes nothing and the question is put again after the wait.
    while (!AllReady()) {
        AttributionService::DefaultInstance()->IsEnabled([](bool enabled) {
            if (enabled) {
                isInitialized = true;
            }
        });
        co_await WaitForSeconds{READY_CHECK_INTERVAL};
    }
    // Asks at about 0, 1 and 2 seconds and gives up at 3; an identifier already known skips the
    // loop altogether.
    for (int checks = ID_CHECK_TIMES; checks > 0 && attributionId.empty(); --checks) {
        AttributionService::DefaultInstance()->GetAdid([](const std::string& id) {
            // Several requests can be open at once, so the first identifier that is not empty is
            // kept and later answers are ignored.
            if (attributionId.empty() && !id.empty()) {
                attributionId = id;
            }
        });
        co_await WaitForSeconds{ID_CHECK_INTERVAL};
    }
    AnalyticsService::DefaultInstance()->SetUserProperty(Param::attributionId, attributionId);
    // Neither request is awaited. Their answers may come after this routine has ended, which is
    // why the handlers are free functions that use nothing of the routine's frame.
    AttributionService::DefaultInstance()->GetAttribution(&OnAttribution);
    AttributionService::DefaultInstance()->GetAdvertisingId(&OnAdvertisingId);
    co_await NextFrame{};
    // This must stay the last step: the callback AttributionMgr passes in stops this very routine,
    // so code after it could not be relied on to run.
    if (onComplete) {
        onComplete();
    }
}

void AttributionCtrl::RegistEventListener() {
    MsgMgr* bus = MsgMgr::Instance();
    // RemoveEventListener has to name the same five pairs; one added only here would stay
    // registered after the manager is gone.
    bus->Register(Msg::Web::ON_ADS_STATE_CHANGED, &LogAdStateChangeEvent);
    bus->Register(Msg::Game::ON_GAME_LEVEL_END, &LogLevelWinEvent);
    bus->Register(Msg::Data::ON_COIN_NUM_CHANGED, &LogCoinCollectEvent);
    bus->Register(Msg::Data::ON_LEVEL_INCREMENT, &LogClassicLevelReachEvent);
    bus->Register(Msg::Web::ON_AD_GET_PAID, &LogAdGetPaidEvent);
}

void AttributionCtrl::RemoveEventListener() {
    if (!MsgMgr::HasInstance()) {
        return;
    }
    MsgMgr* bus = MsgMgr::Instance();
    bus->Remove(Msg::Web::ON_ADS_STATE_CHANGED, &LogAdStateChangeEvent);
    bus->Remove(Msg::Game::ON_GAME_LEVEL_END, &LogLevelWinEvent);
    bus->Remove(Msg::Data::ON_COIN_NUM_CHANGED, &LogCoinCollectEvent);
    bus->Remove(Msg::Data::ON_LEVEL_INCREMENT, &LogClassicLevelReachEvent);
    bus->Remove(Msg::Web::ON_AD_GET_PAID, &LogAdGetPaidEvent);
}

void AttributionCtrl::LogAdStateChangeEvent(const Model_Ad::AdEventInfo& info) {
    if (IsRewardedShown(info)) {
        Track(Model_Attribution::AdShownRvToken());
    }
}

void AttributionCtrl::LogAdGetPaidEvent(const Model_Ad::AdPaidInfo& info) {
    IAttributionService::AdRevenue revenue;
    revenue.source = DeploymentSettings::Load().GetString(AnalyticsSettings::ATTRIBUTION_AD_REVENUE_SOURCE);
    revenue.revenue = info.AdValue.Value;
    revenue.currency = info.AdValue.CurrencyCode;
    revenue.network = info.Network;
    // Revenue from a unit without base info is still tracked, with an empty ad unit.
    revenue.adUnit = info.AdBaseInfo ? info.AdBaseInfo->SlotId : std::string();
    revenue.placement = info.Placement;
    AttributionService::DefaultInstance()->TrackAdRevenue(revenue);
}

void AttributionCtrl::LogLevelWinEvent() {
    DataMgr* data = DataMgr::Instance();
    // The level is read when the message is handled, not carried by it: a classic win while
    // DataMgr stands at level 12 sends "12".
    const std::string level = std::to_string(data->GetLevel());
    switch (data->Mode()) {
        case GameMode::CLASSIC:
            Track(Model_Attribution::ClassicLevelWinToken(), {{Model_Attribution::ParaLevel, level}});
            return;
        case GameMode::CHALLENGE:
            Track(Model_Attribution::ChallengeLevelWinToken(), {{Model_Attribution::ParaLevel, level}});
            return;
        // Guide levels count as no conversion.
        case GameMode::GUIDE:
            return;
    }
}

void AttributionCtrl::LogCoinCollectEvent() {
    DataMgr* data = DataMgr::Instance();
    const int reached = data->CoinNum();
    const int reported = data->MaxCoinNum();
    // Only a new highest balance counts. With 500 on record, spending down to 200 and earning back
    // to 450 tracks nothing.
    if (reached <= reported) {
        return;
    }
    // `reported` was read before the record is raised; TrackMilestones needs the old value as its
    // lower end.
    data->SetMaxCoinNum(reached);
    TrackMilestones(Model_Attribution::MaxCoinCollectTokenDict(), reported, reached);
}

void AttributionCtrl::LogClassicLevelReachEvent() {
    DataMgr* data = DataMgr::Instance();
    // The increment message is acted on in classic mode only, so the other modes leave the classic
    // record alone.
    if (data->Mode() != GameMode::CLASSIC) {
        return;
    }
    const int reached = data->ClassicLevel();
    const int reported = data->ClassicMaxLevel();
    if (reached <= reported) {
        return;
    }
    data->SetClassicMaxLevel(reached);
    TrackMilestones(Model_Attribution::MaxClassicLevelTokenDict(), reported, reached);
}

void AttributionCtrl::TrackMilestones(const Model_Attribution::TokenDict& dict, int reported, int reached) {
    // The two indices bound a half-open range of dictionary positions: 1 and 3 track the entries
    // at 1 and 2, and equal indices track nothing. The first must lie within the dictionary, as
    // std::next does not check for its end.
    const int from = Model_Attribution::GetIndexOfDict(dict, reported);
    const int to = Model_Attribution::GetIndexOfDict(dict, reached);
    auto milestone = std::next(dict.begin(), from);
    for (int index = from; index < to; ++index, ++milestone) {
        Track(milestone->second);
    }
}

void AttributionCtrl::Track(const std::string& token,
                            std::vector<std::pair<std::string, std::string>> callback) {
    if (token.empty()) {
        return;
    }
    AttributionService::DefaultInstance()->TrackEvent({token, std::move(callback)});
}
