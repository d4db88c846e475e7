// The large level-win popup's view: the base view with the lottery strip under the reward.
#pragma once

#include "screens/levelwin/UICtrl_LevelWinPanel.h"

class UICtrl_LevelWinPanel_Large : public UICtrl_LevelWinPanel {
public:
    GameObject* LotteryTrans() const { return lotteryTrans.Get(); }

protected:
    void Awake() override {
        UICtrl_LevelWinPanel::Awake();
        lotteryTrans = GetViewObj("IMG_Panel/Lottery");
    }

private:
    Ref<GameObject> lotteryTrans;
};
