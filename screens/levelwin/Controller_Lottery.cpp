// The sweep, frame by frame.
#include "screens/levelwin/Controller_Lottery.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Time.h"

// Moves a progress value back and forth between 0 and 1 and turns it into a cell index and that
// cell's multiplier. Init has to come first, since it supplies the cells and the listener, and it
// already reports cell 0. From then on a routine advances the progress once a frame and passes it
// to the view and the listener. isLotteryRunning records that a sweep is wanted, while the routine
// handle tells whether one is under way.
void Controller_Lottery::Init(std::vector<Model_Lottery::LotteryInfo> infoList,
                              std::function<void(int)> onCoeffChanged) {
    lotteryInfoList = std::move(infoList);
    onLotteryCoeffChanged = std::move(onCoeffChanged);
    viewCtrl->SetLotteryData(lotteryInfoList);
    lotteryProgress = 0;
    lotteryDirection = 1;
    SetLotteryProgress(0);
    SetLotteryChosenIndex(0);
}

void Controller_Lottery::StartLottery() {
    // The old routine has to go first, because StartLotteryLoop does nothing while one is running.
    StopLottery();
    isLotteryRunning = true;
    lotteryProgress = 0;
    lotteryDirection = 1;
    SetLotteryProgress(0);
    SetLotteryChosenIndex(GetLotteryChosenIndex(0));
    StartLotteryLoop();
}

void Controller_Lottery::StopLottery() {
    isLotteryRunning = false;
    StopRoutine(lotteryLoopRoutine);
}

void Controller_Lottery::OnEnable() {
    // The flag survives OnDisable, so a sweep cut off by disabling goes on from the same progress.
    if (isLotteryRunning) {
        StartLotteryLoop();
    }
}

void Controller_Lottery::OnDisable() {
    // The engine ends the routine with the component; the handle must not outlive it.
    StopRoutine(lotteryLoopRoutine);
}

void Controller_Lottery::StartLotteryLoop() {
    if (!IsActiveAndEnabled() || IsRoutineRunning(lotteryLoopRoutine)) {
        return;
    }
    lotteryLoopRoutine = StartRoutine(LotteryLoop());
}

Routine Controller_Lottery::LotteryLoop() {
    while (true) {
        co_await NextFrame{};
        // Scaled by frame time to keep the speed independent of the frame rate: a 0.015 s frame
        // moves the progress by 0.015 / 0.75 = 0.02.
        lotteryProgress += static_cast<float>(lotteryDirection) * Time::deltaTime() / ONE_WAY_DURATION;
        if (lotteryProgress > 1 && lotteryDirection > 0) {
            lotteryProgress = 1;
            lotteryDirection = -1;
        } else if (lotteryProgress < 0 && lotteryDirection < 0) {
            lotteryProgress = 0;
            lotteryDirection = 1;
        }
        SetLotteryProgress(lotteryProgress);
        SetLotteryChosenIndex(GetLotteryChosenIndex(lotteryProgress));
    }
}

void Controller_Lottery::SetLotteryProgress(float progress) {
    lotteryProgress = progress;
    viewCtrl->SetLotteryProgress(progress);
}

int Controller_Lottery::GetLotteryChosenIndex(float progress) const {
    const int count = static_cast<int>(lotteryInfoList.size());
    if (count == 0) {
        return 0;
    }
    // With 7 cells, 0.5 gives floor(3.5) = 3, the middle cell, and 1 gives 7, which the clamp
    // brings back to 6.
    return std::clamp(static_cast<int>(std::floor(static_cast<float>(count) * progress)), 0, count - 1);
}

void Controller_Lottery::SetLotteryChosenIndex(int index) {
    viewCtrl->SetLotteryChosenIndex(index);
    if (index < 0 || index >= static_cast<int>(lotteryInfoList.size())) {
        return;
    }
    if (onLotteryCoeffChanged) {
        onLotteryCoeffChanged(lotteryInfoList[index].Coeff);
    }
}
