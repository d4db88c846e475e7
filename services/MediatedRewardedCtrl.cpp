// The service is reached at each use: a test or a scripted run may have put another in place.
#include "services/MediatedRewardedCtrl.h"

#include "platform/ads/AdMediationService.h"

// Keeps one rewarded ad in supply: Request starts a load, CanShow asks whether it is ready, Show
// plays it, and the closed and failed-to-show handlers call Request again. Each step first checks
// that the unit has valid base info, since adBaseInfo is dereferenced for its SlotId.
void MediatedRewardedCtrl::InitAdType() {
    if (IsAdBaseInfoValid()) {
        RegisterListeners();
    }
}

void MediatedRewardedCtrl::Request() {
    // The time and the flag are reset even when the unit has no id and no load follows.
    requestTime = CustomDateTime::CurrentTime();
    IsReplaced = false;
    if (IsAdBaseInfoValid()) {
        AdMediationService::DefaultInstance()->LoadRewardedAd(adBaseInfo->SlotId);
    }
}

bool MediatedRewardedCtrl::CanShow() {
    return IsAdBaseInfoValid() &&
           AdMediationService::DefaultInstance()->IsRewardedAdReady(adBaseInfo->SlotId);
}

void MediatedRewardedCtrl::Show(const std::string& showPlacement) {
    if (CanShow()) {
        AdMediationService::DefaultInstance()->ShowRewardedAd(adBaseInfo->SlotId, showPlacement);
    }
}

void MediatedRewardedCtrl::HandleOnAdFailedToShow() {
    // The base handler goes first, while requestTime and IsReplaced still belong to the failed ad;
    // Request resets both.
    MediatedBaseCtrl::HandleOnAdFailedToShow();
    Request();
}

void MediatedRewardedCtrl::HandleOnAdClosed() {
    MediatedBaseCtrl::HandleOnAdClosed();
    Request();
}
