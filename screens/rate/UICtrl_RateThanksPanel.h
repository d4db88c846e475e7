// The thank-you popup after rating: a title, a line of thanks and the button that closes it.
// Texts are set when it first starts.
#pragma once

#include "framework/Base_View_UI_Popup.h"

class UICtrl_RateThanksPanel : public Base_View_UI_Popup {
public:
    void RegistButtonClickAction() override;

protected:
    void Start() override;
};
