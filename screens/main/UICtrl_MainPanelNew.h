// The main screen's view: the two mode cards ("BUT_Challenge", "BUT_Classic"), the coin box,
// the theme and trophy-room buttons, and the mask "IMG_Mask" that takes every tap while the
// challenge card refreshes. The two buttons only send their messages.
#pragma once

#include "engine/core/Ref.h"
#include "framework/Base_View_UI.h"

class UICtrl_MainPanelNew : public Base_View_UI {
public:
    void RegistButtonClickAction() override;

    void SetMaskState(bool shown);
    void SetTrophyRoomButtonState(bool shown);
    void SetCoinBoxState(bool shown);

    GameObject* TrophyRoomButtonTrans() const { return trophyRoomButtonTrans.Get(); }
    GameObject* ChallengeModeCardTrans() const { return challengeModeCardTrans.Get(); }
    GameObject* ClassicModeCardTrans() const { return classicModeCardTrans.Get(); }
    GameObject* CoinBoxTrans() const { return coinBoxTrans.Get(); }
    bool IsMaskShown() const;
    bool IsTrophyRoomButtonShown() const;
    bool IsCoinBoxShown() const;

protected:
    void Awake() override;
    // The trophy-room button's label is set once, when the view first starts.
    void Start() override;

private:
    Ref<GameObject> maskTrans;
    Ref<GameObject> trophyRoomButtonTrans;
    Ref<GameObject> challengeModeCardTrans;
    Ref<GameObject> classicModeCardTrans;
    Ref<GameObject> coinBoxTrans;
};
