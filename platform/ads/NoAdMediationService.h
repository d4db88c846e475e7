// The service of a deployment without ads: it never starts, so no unit ever loads and every
// request for an ad finds none ready.
#pragma once

#include "platform/ads/IAdMediationService.h"

class NoAdMediationService final : public IAdMediationService {
public:
    ListenerId AddRewardedListeners(RewardedListeners) override { return 0; }
    void RemoveRewardedListeners(ListenerId) override {}
    void SetHasUserConsent(bool) override {}
    void SetDoNotSell(bool) override {}
    void Initialize(const std::string&, std::function<void()>) override {}
    void LoadRewardedAd(const std::string&) override {}
    bool IsRewardedAdReady(const std::string&) const override { return false; }
    void ShowRewardedAd(const std::string&, const std::string&) override {}
};
