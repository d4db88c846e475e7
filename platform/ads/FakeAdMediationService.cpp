// The fake keeps the real service's rules that the game relies on: a shown ad is used up, and
// nothing reaches a listener inside the call that caused it.
#include "platform/ads/FakeAdMediationService.h"

#include "engine/core/MainThreadQueue.h"

// Plays an ad service from a script: calls are recorded, and their answers are posted to the
// main-thread queue. Loads and shows choose their events and pass them to SendLater, and Send
// later delivers each one to the listeners. Readiness is the shared state: a delivered LOADED adds
// a unit to readyUnits, and a show removes it. Posted work holds a weak token, so answers still
// queued when the fake is destroyed do nothing.
void FakeAdMediationService::Initialize(const std::string& key, std::function<void()> onInitialized) {
    sdkKey = key;
    ++initializeCount;
    std::weak_ptr<int> token = alive;
    MainThreadQueue::Post([token, onInitialized = std::move(onInitialized)] {
        if (!token.expired() && onInitialized) {
            onInitialized();
        }
    });
}

void FakeAdMediationService::LoadRewardedAd(const std::string& unitId) {
    loads.push_back(unitId);
    const auto own = unitLoadAnswers.find(unitId);
    // An answer set for this unit wins over the general one.
    switch (own != unitLoadAnswers.end() ? own->second : loadAnswer) {
        case LoadAnswer::SUCCEED:
            SendLater(Event::LOADED, unitId, "");
            return;
        case LoadAnswer::FAIL:
            SendLater(Event::LOAD_FAILED, unitId, "");
            return;
        case LoadAnswer::HOLD:
            // A unit asked for twice is held twice and later gets two answers.
            heldLoads.push_back(unitId);
            return;
    }
}

void FakeAdMediationService::AnswerHeldLoads(bool success) {
    std::vector<std::string> held;
    // Swapping empties the held list, so each held load is answered once and a second call finds
    // only loads held since.
    held.swap(heldLoads);
    for (const std::string& unitId : held) {
        SendLater(success ? Event::LOADED : Event::LOAD_FAILED, unitId, "");
    }
}

bool FakeAdMediationService::IsRewardedAdReady(const std::string& unitId) const {
    return adsAvailable && readyUnits.count(unitId) != 0;
}

void FakeAdMediationService::ShowRewardedAd(const std::string& unitId, const std::string& placement) {
    shows.emplace_back(unitId, placement);
    if (!IsRewardedAdReady(unitId) || showAnswer == ShowAnswer::FAIL) {
        // A failed show uses up the ad too, so the unit needs another LOADED before it can be
        // shown, even if ads were only switched off by SetAdsAvailable.
        readyUnits.erase(unitId);
        SendLater(Event::DISPLAY_FAILED, unitId, placement);
        return;
    }
    // Removed at once and not when the events arrive, so a second show before the queue runs ends
    // in DISPLAY_FAILED.
    readyUnits.erase(unitId);
    SendLater(Event::DISPLAYED, unitId, placement);
    // The queue order is the order listeners see: with EARN and a revenue of 0.5 they get
    // DISPLAYED, REVENUE_PAID, REWARD_RECEIVED, HIDDEN; with CLOSE and 0 only DISPLAYED and
    // HIDDEN.
    if (revenue > 0) {
        SendLater(Event::REVENUE_PAID, unitId, placement);
    }
    if (showAnswer == ShowAnswer::EARN) {
        SendLater(Event::REWARD_RECEIVED, unitId, placement);
    }
    SendLater(Event::HIDDEN, unitId, placement);
}

// Skips the scripted answers and the readiness check, so a test can send a HIDDEN for an ad that
// was never shown.
void FakeAdMediationService::Emit(Event event, const std::string& unitId, const std::string& placement) {
    SendLater(event, unitId, placement);
}

void FakeAdMediationService::SendLater(Event event, const std::string& unitId, const std::string& placement) {
    std::weak_ptr<int> token = alive;
    // The strings are captured by value because the caller's references may be gone when the queue
    // runs. The token must be tested before this is used.
    MainThreadQueue::Post([this, token, event, unitId, placement] {
        if (!token.expired()) {
            Send(event, unitId, placement);
        }
    });
}

void FakeAdMediationService::Send(Event event, const std::string& unitId, const std::string& placement) {
    // The unit becomes ready on delivery, not when the load is requested, and before the listeners
    // are told, so an onLoaded callback can show the ad right away.
    if (event == Event::LOADED) {
        readyUnits.insert(unitId);
    }
    // Revenue is read at delivery, while ShowRewardedAd decided earlier whether to send
    // REVENUE_PAID. Calling SetRevenue between the two changes the amount reported but not the
    // events.
    const AdInfo info{placement, NETWORK_NAME, revenue, REVENUE_PRECISION};
    const ErrorInfo error{-1, "scripted failure"};
    listenerSet.TellEach([&](const RewardedListeners& listeners) {
        // Covers the callbacks that share the (unitId, info) signature; the two failure events
        // also carry an error and are called directly. The returns below end the turn of one
        // listener only.
        const auto call = [&](const auto& callback) {
            if (callback) {
                callback(unitId, info);
            }
        };
        switch (event) {
            case Event::LOADED:
                call(listeners.onLoaded);
                return;
            case Event::LOAD_FAILED:
                if (listeners.onLoadFailed) {
                    listeners.onLoadFailed(unitId, error);
                }
                return;
            case Event::DISPLAYED:
                call(listeners.onDisplayed);
                return;
            case Event::DISPLAY_FAILED:
                if (listeners.onDisplayFailed) {
                    listeners.onDisplayFailed(unitId, error, info);
                }
                return;
            case Event::OPENED:
                call(listeners.onOpened);
                return;
            case Event::HIDDEN:
                call(listeners.onHidden);
                return;
            case Event::CLICKED:
                call(listeners.onClicked);
                return;
            case Event::REWARD_RECEIVED:
                call(listeners.onRewardReceived);
                return;
            case Event::REVENUE_PAID:
                call(listeners.onRevenuePaid);
                return;
        }
    });
}
