// The reward lottery: a pointer sweeping back and forth over the cells, one way in
// ONE_WAY_DURATION seconds, and the multiplier of the cell under it reported at every move.
// A sweep asked for while the lottery's node is not yet enabled (the popup's own enable hook
// runs before its children's) begins when the node is enabled.
#pragma once

#include <functional>
#include <vector>

#include "engine/core/Routine.h"
#include "framework/Base_Controller_UI.h"
#include "screens/levelwin/Model_Lottery.h"
#include "screens/levelwin/UICtrl_Lottery.h"

class Controller_Lottery : public Base_Controller_UI<UICtrl_Lottery> {
public:
    static constexpr float ONE_WAY_DURATION = 0.75f;

    // Takes the cells and the listener, then puts the pointer at the left end on cell 0.
    void Init(std::vector<Model_Lottery::LotteryInfo> infoList, std::function<void(int)> onCoeffChanged);
    // Stops a running sweep and starts a new one from the left end.
    void StartLottery();
    // Leaves the pointer, the highlight and the last reported multiplier where they are.
    void StopLottery();
    void SetLotteryProgress(float progress);
    // floor(cells x progress), clamped to the cells.
    int GetLotteryChosenIndex(float progress) const;
    // Highlights the cell and reports its multiplier.
    void SetLotteryChosenIndex(int index);

    bool IsLotteryRunning() const { return isLotteryRunning; }
    float LotteryProgress() const { return lotteryProgress; }
    int LotteryChosenIndex() const { return GetLotteryChosenIndex(lotteryProgress); }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    Routine LotteryLoop();
    void StartLotteryLoop();

    std::vector<Model_Lottery::LotteryInfo> lotteryInfoList;
    std::function<void(int)> onLotteryCoeffChanged;
    RoutineHandle lotteryLoopRoutine;
    bool isLotteryRunning = false;
    float lotteryProgress = 0;
    int lotteryDirection = 1;
};
