// The play screen over a classic or challenge level. It never touches tubes: it turns taps into
// messages, pays for props out of stock, coins or a rewarded ad (in that order), and mirrors the
// level rules' messages into the look and availability of its buttons. Its listeners live from
// its creation to its destruction, through every hide and show between levels and screens.
#pragma once

#include <vector>

#include "engine/core/Ref.h"
#include "framework/Base_Controller_UI.h"
#include "screens/play/UICtrl_MainPlayPanel.h"

class CoinBoxCtrl;

class Controller_MainPlayPanel : public Base_Controller_UI<UICtrl_MainPlayPanel> {
public:
    using PropButtonType = Model_MainPlayPanel::PropButtonType;
    using PropButtonState = Model_MainPlayPanel::PropButtonState;

    static inline const std::string AD_PLACEMENT_ADD = "Add";
    static inline const std::string AD_PLACEMENT_BACK = "Back";
    static inline const std::string AD_PLACEMENT_REMIND = "Remind";

    void RegistMsgEvent() override;
    void RemoveMsgEvent() override;

    // The state a prop's button should have, tested in this order: forbidden, stock, coins, ad.
    // Sets the view and returns the state; the caller stores it.
    PropButtonState CheckSinglePropButtonState(PropButtonType type, int propNum, int propCost, int coinNum,
                                               bool forbidden);
    void CheckAllPropButtonState();
    void RefreshPropForbiddenList(PropButtonType type, bool isForbidden);
    void RefreshPropButtonState();
    void SwitchPropForbidden(PropButtonType type, bool isForbidden);
    void PropButtonUse(PropButtonType type);
    void RefreshCoinBoxCtrlState();

    void HandleOnLevelStart();
    void HandleOnSkipLevelClicked();
    void HandleOnRestartClicked();
    void HandleOnThemeClicked();

    CoinBoxCtrl* CoinBox() const;
    int Level() const { return level; }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    struct Binding {
        const std::string& message;
        void (Controller_MainPlayPanel::*handler)();
    };
    // The listeners without a payload, in registration order; registering and removing both
    // walk this one list (the two pour listeners take the tube's node and are added beside it).
    static const std::vector<Binding>& Bindings();

    void HandleOnPropOrCoinChanged() { CheckAllPropButtonState(); }
    void HandleOnNoMoreMove();
    // The dead-end warning: the same bubble at once, with its own words.
    void HandleOnNoWayOut();
    void HandleOnHaveMove() { viewCtrl->SetNoMoreMoveRemindState(false); }
    void HandleOnSortFinishAnimStart() { viewCtrl->SetMaskState(true); }
    void HandleOnSortFinishAnimComplete();
    void HandleOnCoinCollectedFinished();
    void HandleOnAddContainerUsing() { RefreshPropForbiddenList(PropButtonType::ADD_CONTAINER, true); }
    void HandleOnAddContainerUseFinished() { RefreshPropForbiddenList(PropButtonType::ADD_CONTAINER, false); }
    void HandleOnPrestepListCleared() { RefreshPropForbiddenList(PropButtonType::BACK_PRESTEP, true); }
    void HandleOnPrestepListAdded() { RefreshPropForbiddenList(PropButtonType::BACK_PRESTEP, false); }
    void HandleOnRemindUsing() { RefreshPropForbiddenList(PropButtonType::REMIND_NEXT, true); }
    void HandleOnRemindUseFinished() { RefreshPropForbiddenList(PropButtonType::REMIND_NEXT, false); }
    void HandleOnTransferStart(GameObject* container);
    void HandleOnTransferComplete(GameObject* container);
    void HandleOnAddContainerClicked() { PropButtonUse(PropButtonType::ADD_CONTAINER); }
    void HandleOnPrestepClicked() { PropButtonUse(PropButtonType::BACK_PRESTEP); }
    void HandleOnRemindNextClicked() { PropButtonUse(PropButtonType::REMIND_NEXT); }
    void HandleOnThemePanelExit();

    static int PropNum(PropButtonType type);
    static void DecPropNum(PropButtonType type);
    static const std::string& UseStartMessage(PropButtonType type);
    static const std::string& AdPlacement(PropButtonType type);

    Ref<CoinBoxCtrl> coinBoxCtrl;
    std::vector<Ref<GameObject>> containerTransferTransList;
    std::vector<PropButtonType> propButtonForbiddenList;
    bool isThemePanelOpened = false;
    bool isLevelWinPanelOpened = false;
    int level = 0;
};
