// The thank-you popup: it only closes, which the flow carries out.
#pragma once

#include "framework/Base_Controller_UI.h"
#include "screens/rate/UICtrl_RateThanksPanel.h"

class Controller_RateThanksPanel : public Base_Controller_UI<UICtrl_RateThanksPanel> {
protected:
    void Awake() override;
};
