// The rating popup, shown with the level-win popup once enough levels have been won. The rate
// button stays disabled until a star is chosen; rating ends the prompts for good and, with all
// five stars, opens the game's page in the store; "later" starts the countdown again. Closing
// is the flow's to carry out. Listeners are registered while the popup is shown.
#pragma once

#include "engine/core/Ref.h"
#include "framework/Base_Controller_UI.h"
#include "screens/rate/UICtrl_RatePanel.h"

class NormalButtonStateCtrl;

class Controller_RatePanel : public Base_Controller_UI<UICtrl_RatePanel> {
public:
    void RegistMsgEvent() override;
    void RemoveMsgEvent() override;

    void HandleOnStarClicked(int score);
    void HandleOnRateClicked();
    void HandleOnLaterClicked();

    NormalButtonStateCtrl* RateButtonStateCtrl() const { return rateButtonStateCtrl.Get(); }

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override { RemoveMsgEvent(); }

private:
    Ref<NormalButtonStateCtrl> rateButtonStateCtrl;
};
