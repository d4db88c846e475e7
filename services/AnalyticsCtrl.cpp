// Each listener reads the level and mode when its message arrives: the queued action may run
// many frames later, when both have moved on.
#include "services/AnalyticsCtrl.h"

#include <cstdint>
#include <functional>
#include <vector>

#include "framework/Model_Message.h"
#include "framework/MsgMgr.h"
#include "game/DataMgr.h"
#include "platform/analytics/AnalyticsService.h"
#include "services/Model_EventAnalytics.h"

namespace {

using Msg = Model_Message;
using Key = Model_EventAnalytics::CustomEventKey;
using Param = Model_EventAnalytics::CustomParamater;
using Parameter = IAnalyticsService::Parameter;

// Turns game messages into analytics events in two stages. A listener packs the values it needs
// into an action and puts it on the queue in Model_EventAnalytics. RecordLogFromWaitingQueue later
// takes one action per call, and that action runs a sender, which builds the parameters and logs
// the event. The ad listener takes a payload, so it is registered and removed beside the table
// instead of in it.
struct Binding {
    // A reference, so the message name must outlive the static table; a temporary string must not
    // be bound here.
    const std::string& message;
    void (*listener)();
};

// Every listener without a payload, in registration order; registering and removing both walk it.
const std::vector<Binding>& Bindings() {
    // Built on the first call instead of at program start, so the table does not depend on the
    // order in which static objects of different source files are initialised.
    static const std::vector<Binding> bindings = {
        {Msg::Game::ON_GAME_LEVEL_START, &AnalyticsCtrl::LogGameStartEvent},
        {Msg::Game::ON_GAME_LEVEL_END, &AnalyticsCtrl::LogGameEndEvent},
        {Msg::Game::ON_PROP_ADD_CONTAINER_USE_START, &AnalyticsCtrl::LogAddContainerPropUseEvent},
        {Msg::Game::ON_PROP_PRE_STEP_USE_START, &AnalyticsCtrl::LogPrestepContainerPropUseEvent},
        {Msg::Game::ON_PROP_REMIND_USE_START, &AnalyticsCtrl::LogRemindContainerPropUseEvent},
        {Msg::Game::ON_GAME_LEVEL_SKIP_TAKE_EFFECT, &AnalyticsCtrl::LogLevelSkipEvent},
        {Msg::UI::ON_BTN_RESTART_CLICKED, &AnalyticsCtrl::LogLevelRestartEvent},
        {Msg::Game::ON_GAME_START_WITHOUT_REMOTE_CONFIG_FETCHED, &AnalyticsCtrl::LogGameStartWithoutRC},
        {Msg::Game::ON_GAME_LEVEL_SKIP_NOT_ENOUGH_COIN, &AnalyticsCtrl::LogSkipLevelTapNotEnoughMoney},
    };
    return bindings;
}

// Call this from a listener, not from inside a queued action, where it would give the mode at
// sending time. The same holds for CurrentLevel.
std::string CurrentModeText() {
    return AnalyticsCtrl::GameModeText(DataMgr::Instance()->Mode());
}

int CurrentLevel() {
    return DataMgr::Instance()->GetLevel();
}

void Enqueue(std::function<void()> action) {
    Model_EventAnalytics::Instance()->EnqueueLogAction(std::move(action));
}

void Send(const std::string& name, const std::vector<Parameter>& parameters = {}) {
    AnalyticsService::DefaultInstance()->LogEvent(name, parameters);
}

}  // namespace

void AnalyticsCtrl::Init() {
    AnalyticsService::DefaultInstance()->SetAnalyticsCollectionEnabled(true);
}

// Runs at most one action per call, so a backlog of five needs five calls. The second test skips
// an empty function, which would throw if called.
void AnalyticsCtrl::RecordLogFromWaitingQueue() {
    std::function<void()> action;
    if (Model_EventAnalytics::Instance()->TryDequeueLogAction(action) && action) {
        action();
    }
}

void AnalyticsCtrl::RegistEventListener() {
    MsgMgr* bus = MsgMgr::Instance();
    for (const Binding& binding : Bindings()) {
        bus->Register(binding.message, binding.listener);
    }
    bus->Register(Msg::Web::ON_ADS_STATE_CHANGED, &AnalyticsCtrl::LogAdStateChangeEvent);
}

// Each removal names the same message and listener as its registration. With no bus left there is
// nothing to remove from.
void AnalyticsCtrl::RemoveEventListener() {
    if (!MsgMgr::HasInstance()) {
        return;
    }
    MsgMgr* bus = MsgMgr::Instance();
    for (const Binding& binding : Bindings()) {
        bus->Remove(binding.message, binding.listener);
    }
    bus->Remove(Msg::Web::ON_ADS_STATE_CHANGED, &AnalyticsCtrl::LogAdStateChangeEvent);
}

// ---- Listeners

void AnalyticsCtrl::LogAdStateChangeEvent(const Model_Ad::AdEventInfo& info) {
    // The captures are evaluated now, not when the action runs: an ad shown on level 7 is reported
    // with 7 even if the player is on level 8 by then. The info is copied, since the caller's
    // object need not last that long. Ads of other types are queued too and dropped only in
    // SendAdEvent.
    Enqueue([info, level = CurrentLevel(), mode = CurrentModeText()] { SendAdEvent(info, level, mode); });
}

void AnalyticsCtrl::LogAddContainerPropUseEvent() {
    LogPropUseEvent(PROP_ADD_CONTAINER);
}
void AnalyticsCtrl::LogPrestepContainerPropUseEvent() {
    LogPropUseEvent(PROP_PRESTEP);
}
void AnalyticsCtrl::LogRemindContainerPropUseEvent() {
    LogPropUseEvent(PROP_REMIND);
}
void AnalyticsCtrl::LogLevelSkipEvent() {
    LogPropUseEvent(PROP_SKIP);
}
void AnalyticsCtrl::LogLevelRestartEvent() {
    LogPropUseEvent(PROP_RESTART);
}

// The shared path of the three props and also of level skip and restart, which are told apart only
// by the type text. The text is copied into the action.
void AnalyticsCtrl::LogPropUseEvent(const std::string& propType) {
    Enqueue(
        [mode = CurrentModeText(), level = CurrentLevel(), propType] { SendPropUse(mode, level, propType); });
}

void AnalyticsCtrl::LogGameStartEvent() {
    Enqueue([mode = CurrentModeText(), level = CurrentLevel()] { SendLevelStart(mode, level); });
}

void AnalyticsCtrl::LogGameEndEvent() {
    Enqueue([mode = CurrentModeText(), level = CurrentLevel()] { SendLevelEnd(mode, level); });
}

void AnalyticsCtrl::LogGameStartWithoutRC() {
    // Nothing has to be captured, so the sender itself is queued as the action.
    Enqueue(&SendGameStartWithoutRemoteConfigFetched);
}

void AnalyticsCtrl::LogSkipLevelTapNotEnoughMoney() {
    Enqueue(&SendSkipLevelTapNotEnoughMoney);
}

// ---- Senders

void AnalyticsCtrl::SendAdEvent(const Model_Ad::AdEventInfo& info, int level, const std::string& mode) {
    // An event without base info counts as not rewarded and is dropped.
    const bool rewarded = info.AdBaseInfo && info.AdBaseInfo->Type == Model_Ad::AdType::REWARDED;
    if (!rewarded) {
        return;
    }
    const std::vector<Parameter> parameters = {
        {Param::rvPlacement, info.Placement},
        {Param::currentLevel, static_cast<std::int64_t>(level)},
        {Param::gameMode, mode},
    };
    // A show is logged only when it succeeded, a click whatever its result. Other events, such as
    // EARN, send nothing.
    if (info.AdEvent == Model_Ad::AdEvent::SHOW && info.AdResult == Model_Ad::AdResult::SUCCESS) {
        Send(Key::rvShow, parameters);
    } else if (info.AdEvent == Model_Ad::AdEvent::CLICK) {
        Send(Key::rvClicked, parameters);
    }
}

void AnalyticsCtrl::SendLevelStart(const std::string& mode, int level) {
    Send(Key::levelStart, {{Param::gameMode, mode}, {Param::level, std::to_string(level)}});
}

void AnalyticsCtrl::SendLevelEnd(const std::string& mode, int level) {
    Send(Key::levelWin, {{Param::gameMode, mode}, {Param::level, std::to_string(level)}});
}

// The level goes out as text, so level 12 is sent as "12"; the prop's name travels in the type
// parameter.
void AnalyticsCtrl::SendPropUse(const std::string& mode, int level, const std::string& propType) {
    Send(Key::propUsed,
         {{Param::type, propType}, {Param::gameMode, mode}, {Param::currentLevel, std::to_string(level)}});
}

void AnalyticsCtrl::SendGameStartWithoutRemoteConfigFetched() {
    Send(Key::gameWithoutRC);
}

void AnalyticsCtrl::SendSkipLevelTapNotEnoughMoney() {
    Send(Key::skipClickedNotEnoughCoin);
}

// These texts are sent as the game mode parameter, so changing one splits the recorded data
// between the old and the new word. The switch has no default, which lets a compiler warn about a
// mode without a case; the last return covers values outside the listed ones.
std::string AnalyticsCtrl::GameModeText(Model_Sort::GameMode mode) {
    switch (mode) {
        case Model_Sort::GameMode::GUIDE:
            return "guide";
        case Model_Sort::GameMode::CLASSIC:
            return "classic";
        case Model_Sort::GameMode::CHALLENGE:
            return "challenge";
    }
    return "unknown";
}
