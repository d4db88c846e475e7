// Rewarded ads as the screens ask for them. Until a mediation service is wired in, no ad is ever
// ready: asking to show one announces ON_ADS_NOT_READY (the flow shows the ad-not-ready banner)
// and never runs the reward action.
#pragma once

#include <functional>
#include <string>

#include "framework/SceneSingleton.h"
#include "services/Model_Ad.h"

class AdMgr : public SceneSingleton<AdMgr> {
public:
    // Shows an ad of the type; `onAdShowFinished` runs only after the player has earned the
    // reward, and never when no ad could be shown.
    void ShowAd(Model_Ad::AdType adType, const std::string& placement, std::function<void()> onAdShowFinished);
    // Whether an ad of the type is ready to show now.
    bool IsAdLoaded(Model_Ad::AdType adType) const;
};
