// The handlers run on the main thread (the service hands its answers over through the main-thread
// queue); they only set fields and send messages.
#include "services/MediatedBaseCtrl.h"

#include "engine/core/Log.h"
#include "platform/ads/AdMediationService.h"

// Turns the mediation service's rewarded callbacks into the HandleOn... calls inherited from
// Base_AdCtrl. RegisterListeners hands the service one lambda per callback, and each leads to an
// OnAd...Event method that drops foreign unit ids, copies what was reported and calls the matching
// handler. The lambdas capture a bare `this`, so Remove has to run before the unit is destroyed
// while that service is still in use. IsInited ties the two together: it bars a second
// registration and tells Remove whether there is one to undo.
void MediatedBaseCtrl::RegisterListeners() {
    // A second registration would deliver each event twice, and it would overwrite listenerId,
    // leaving the first set impossible to remove.
    if (IsInited) {
        return;
    }
    IAdMediationService::RewardedListeners listeners;
    listeners.onLoaded = [this](const std::string& id, const AdInfo& info) { OnAdLoadedEvent(id, info); };
    listeners.onLoadFailed = [this](const std::string& id, const ErrorInfo& error) {
        OnAdLoadFailedEvent(id, error);
    };
    listeners.onDisplayed = [this](const std::string& id, const AdInfo& info) {
        OnAdDisplayedEvent(id, info);
    };
    listeners.onDisplayFailed = [this](const std::string& id, const ErrorInfo& error, const AdInfo& info) {
        OnAdDisplayFailedEvent(id, error, info);
    };
    listeners.onOpened = [this](const std::string& id, const AdInfo& info) { OnAdOpenedEvent(id, info); };
    listeners.onHidden = [this](const std::string& id, const AdInfo& info) { OnAdHiddenEvent(id, info); };
    listeners.onClicked = [this](const std::string& id, const AdInfo& info) { OnAdClickedEvent(id, info); };
    listeners.onRewardReceived = [this](const std::string& id, const AdInfo& info) {
        OnAdReceivedRewardEvent(id, info);
    };
    listeners.onRevenuePaid = [this](const std::string& id, const AdInfo& info) {
        OnAdRevenuePaidEvent(id, info);
    };
    // The service is remembered because DefaultInstance may return another one later, while
    // listenerId means something only to the service that issued it.
    registeredService = AdMediationService::DefaultInstance();
    listenerId = registeredService->AddRewardedListeners(std::move(listeners));
    IsInited = true;
}

// The fields are cleared even when nothing could be unregistered, so a repeated call does nothing
// and RegisterListeners may then register with whichever service is in use.
void MediatedBaseCtrl::Remove() {
    // A service replaced since (tests do) has forgotten the listeners with its own end.
    if (IsInited && AdMediationService::IsInUse(registeredService)) {
        registeredService->RemoveRewardedListeners(listenerId);
    }
    registeredService = nullptr;
    IsInited = false;
}

// Overwrites both fields whatever was reported, so an empty placement or network replaces an
// earlier one.
void MediatedBaseCtrl::TakeReported(const AdInfo& adInfo) {
    placement = adInfo.placement;
    network = adInfo.networkName;
}

void MediatedBaseCtrl::OnAdLoadedEvent(const std::string& adUnitId, const AdInfo& adInfo) {
    if (!IsAdUnitIDMatch(adUnitId)) {
        return;
    }
    TakeReported(adInfo);
    // Of the handlers here only this one sets Revenue; it keeps the loaded ad's figure until the
    // next load succeeds.
    Revenue = adInfo.revenue;
    HandleOnAdLoaded();
}

// A failed load brings no AdInfo, so placement and network keep the values of the last event that
// had one.
void MediatedBaseCtrl::OnAdLoadFailedEvent(const std::string& adUnitId, const ErrorInfo& errorInfo) {
    if (!IsAdUnitIDMatch(adUnitId)) {
        return;
    }
    Log::Info("Rewarded ad load failed (" + std::to_string(errorInfo.code) + "): " + errorInfo.message);
    HandleOnAdFailedToLoad();
}

void MediatedBaseCtrl::OnAdDisplayedEvent(const std::string& adUnitId, const AdInfo& adInfo) {
    if (!IsAdUnitIDMatch(adUnitId)) {
        return;
    }
    TakeReported(adInfo);
    HandleOnAdShow();
}

void MediatedBaseCtrl::OnAdDisplayFailedEvent(const std::string& adUnitId, const ErrorInfo& errorInfo,
                                              const AdInfo& adInfo) {
    if (!IsAdUnitIDMatch(adUnitId)) {
        return;
    }
    Log::Info("Rewarded ad display failed (" + std::to_string(errorInfo.code) + "): " + errorInfo.message);
    // The fields are taken before the handler runs because a derived class may start the next load
    // inside it, as MediatedRewardedCtrl does.
    TakeReported(adInfo);
    HandleOnAdFailedToShow();
}

void MediatedBaseCtrl::OnAdOpenedEvent(const std::string& adUnitId, const AdInfo& adInfo) {
    if (!IsAdUnitIDMatch(adUnitId)) {
        return;
    }
    TakeReported(adInfo);
    HandleOnAdOpened();
}

void MediatedBaseCtrl::OnAdHiddenEvent(const std::string& adUnitId, const AdInfo& adInfo) {
    if (!IsAdUnitIDMatch(adUnitId)) {
        return;
    }
    // Same order as for a failed display: the handler may already request the next ad, so what
    // this one reported is stored first.
    TakeReported(adInfo);
    HandleOnAdClosed();
}

void MediatedBaseCtrl::OnAdClickedEvent(const std::string& adUnitId, const AdInfo& adInfo) {
    if (!IsAdUnitIDMatch(adUnitId)) {
        return;
    }
    TakeReported(adInfo);
    HandleOnAdClicked();
}

void MediatedBaseCtrl::OnAdReceivedRewardEvent(const std::string& adUnitId, const AdInfo& adInfo) {
    if (!IsAdUnitIDMatch(adUnitId)) {
        return;
    }
    TakeReported(adInfo);
    HandleOnUserEarnedReward();
}

void MediatedBaseCtrl::OnAdRevenuePaidEvent(const std::string& adUnitId, const AdInfo& adInfo) {
    // Written as !(revenue > 0) rather than revenue <= 0 so that NaN is turned away along with
    // zero and negative amounts.
    if (!IsAdUnitIDMatch(adUnitId) || !(adInfo.revenue > 0)) {
        return;
    }
    TakeReported(adInfo);
    // CurrencyCode is left at its default, USD; only the amount and its precision come from the
    // service.
    Model_Ad::AdValue value;
    value.Value = adInfo.revenue;
    value.Precition = adInfo.revenuePrecision;
    HandleOnAdGetPaid(value);
}
