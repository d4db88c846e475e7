// A rewarded unit of the mediation service: it loads when asked, shows when its ad is ready, and
// loads again at once after its ad was hidden or could not be shown.
#pragma once

#include "services/MediatedBaseCtrl.h"

class MediatedRewardedCtrl : public MediatedBaseCtrl {
public:
    // Registers the unit's rewarded-ad listeners when it has an id; otherwise nothing.
    void InitAdType() override;
    void Request() override;
    bool CanShow() override;
    // Only while the ad is still ready.
    void Show(const std::string& showPlacement) override;
    void HandleOnAdFailedToShow() override;
    void HandleOnAdClosed() override;
};
