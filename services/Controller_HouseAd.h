// One house-ad card on screen: it counts down on game time, tells the presenter's callbacks when
// the reward is earned, when the feature is tapped and when the card goes (close or continue),
// and then leaves the scene. A card closed before the end of its countdown earns nothing.
#pragma once

#include "framework/Base_Controller_UI.h"
#include "platform/ads/IHouseAdPresenter.h"
#include "services/UICtrl_HouseAd.h"

class Controller_HouseAd : public Base_Controller_UI<UICtrl_HouseAd> {
public:
    void Init(Model_HouseAd::Feature feature, float countdownSeconds, IHouseAdPresenter::Callbacks callbacks);

    void HandleOnCloseClicked();
    void HandleOnFeatureClicked();

    float SecondsLeft() const { return secondsLeft; }
    bool IsRewardEarned() const { return rewardEarned; }
    Model_HouseAd::Feature Feature() const { return feature; }

protected:
    void Update() override;
    void OnDestroy() override;

private:
    void ShowCountdown();

    Model_HouseAd::Feature feature = Model_HouseAd::Feature::THEME;
    float countdownSeconds = 0;
    float secondsLeft = 0;
    bool rewardEarned = false;
    bool closed = false;
    IHouseAdPresenter::Callbacks callbacks;
};
