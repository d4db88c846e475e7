// The large level-win popup: the base popup with the lottery bar, whose pointer sweeps while the
// popup is shown and stops on next or multiply, freezing the multiplier that multiply pays.
#pragma once

#include <vector>

#include "engine/core/Ref.h"
#include "screens/levelwin/Controller_LevelWinPanel.h"
#include "screens/levelwin/Controller_Lottery.h"
#include "screens/levelwin/Model_Lottery.h"
#include "screens/levelwin/UICtrl_LevelWinPanel_Large.h"

class Controller_LevelWinPanel_Large : public Controller_LevelWinPanel<UICtrl_LevelWinPanel_Large> {
public:
    // The seven cells, left to right: x2 at both ends, x5 in the middle.
    static inline const std::vector<Model_Lottery::LotteryInfo> LOTTERY_INFO_LIST = {
        {2, "#D94049", "#F66971"}, {3, "#E98841", "#FFAB6E"}, {4, "#E7AE41", "#FFCC6A"},
        {5, "#23BC58", "#4CDA7D"}, {4, "#E7AE41", "#FFCC6A"}, {3, "#E98841", "#FFAB6E"},
        {2, "#D94049", "#F66971"},
    };

    void HandleOnNextClicked() override;
    void HandleOnMultiCoinClicked() override;
    // Keeps the multiplier and writes it on the multiply button.
    void OnLotteryCoeffChanged(int coeff);

    Controller_Lottery* LotteryCtrl() const { return lotteryCtrl.Get(); }

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    Ref<Controller_Lottery> lotteryCtrl;
};
