// The trophy-get popup's view: a backdrop that darkens as the popup opens and lightens as the
// trophies fly off, and the panel "IMG_Panel" that holds the trophy areas. The panel does not
// grow in like other popups' panels.
#pragma once

#include "framework/Base_View_UI_Popup.h"

class UICtrl_TrophyGetPanel : public Base_View_UI_Popup {
public:
    void PlayShowAnim(bool isHorizontalPopup) override;
    void StopAllAnims() override;
    // 0: the backdrop's opening colour (clear); 1: its final colour.
    void SetBackgroundImageTransparencyPercent(float percent);
    GameObject* GetTrophyAreaRootTransform() const { return PopUpPanelTrans(); }

private:
    TweenHandle backgroundAnim;
};
