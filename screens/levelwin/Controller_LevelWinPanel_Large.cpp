// The lottery's part in the large level-win popup.
#include "screens/levelwin/Controller_LevelWinPanel_Large.h"

// Ties the lottery sweep to the popup's showing and to its two buttons. The sweep starts once the
// base has prepared a showing, and it stops when the popup is disabled or either button is
// pressed. Each report comes back through the callback given to Init, which keeps multiCoinCoeff
// and the number on the button in step.
void Controller_LevelWinPanel_Large::Awake() {
    Controller_LevelWinPanel::Awake();
    GameObject* lottery = viewCtrl->LotteryTrans();
    if (lottery == nullptr) {
        return;
    }
    Controller_Lottery* ctrl = lottery->GetComponent<Controller_Lottery>();
    if (ctrl == nullptr) {
        ctrl = lottery->AddComponent<Controller_Lottery>();
    }
    lotteryCtrl = ctrl;
    Ref<Controller_LevelWinPanel_Large> self(this);
    ctrl->Init(LOTTERY_INFO_LIST, [self](int coeff) {
        if (Controller_LevelWinPanel_Large* panel = self.Get()) {
            panel->OnLotteryCoeffChanged(coeff);
        }
    });
}

void Controller_LevelWinPanel_Large::OnEnable() {
    Controller_LevelWinPanel::OnEnable();
    if (Controller_Lottery* lottery = lotteryCtrl.Get()) {
        lottery->StartLottery();
    }
}

void Controller_LevelWinPanel_Large::OnDisable() {
    Controller_LevelWinPanel::OnDisable();
    if (Controller_Lottery* lottery = lotteryCtrl.Get()) {
        lottery->StopLottery();
    }
}

void Controller_LevelWinPanel_Large::HandleOnNextClicked() {
    if (Controller_Lottery* lottery = lotteryCtrl.Get()) {
        lottery->StopLottery();
    }
    Controller_LevelWinPanel::HandleOnNextClicked();
}

void Controller_LevelWinPanel_Large::HandleOnMultiCoinClicked() {
    if (Controller_Lottery* lottery = lotteryCtrl.Get()) {
        lottery->StopLottery();
    }
    // The sweep must already be stopped here, because the base reads multiCoinCoeff for the
    // count-up and again when the ad is rewarded: 20 coins stopped at x4 must give 80 both times.
    Controller_LevelWinPanel::HandleOnMultiCoinClicked();
}

void Controller_LevelWinPanel_Large::OnLotteryCoeffChanged(int coeff) {
    multiCoinCoeff = coeff;
    viewCtrl->SetMultiCoinButtonCoeff(coeff);
}
