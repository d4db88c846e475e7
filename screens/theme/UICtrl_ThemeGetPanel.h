// The theme-get popup's view: the backdrop, the turning glow, the panel "IMG_Panel" with its
// title ribbon, the explanation, the place of the bought theme's card "IMG_Panel/IMG_Show" and
// the continue button "IMG_Panel/BUT_Continue" (sends ON_BTN_THEME_GET_CONTINUE_CLICKED).
#pragma once

#include "engine/math/Vector3.h"
#include "framework/Base_View_UI_Popup.h"

class UICtrl_ThemeGetPanel : public Base_View_UI_Popup {
public:
    void RegistButtonClickAction() override;

    // The card's parent, and its place there.
    GameObject* GetCardRootTransform() const { return PopUpPanelTrans(); }
    Vector3 GetShowLocalPosition() const;

protected:
    void Start() override;
    // Shown over a screen that may already be showing: the panel grows across only.
    void OnEnable() override {}
};
