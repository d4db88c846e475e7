// The rating popup's reactions.
#include "screens/rate/Controller_RatePanel.h"

#include "framework/Model_Message.h"
#include "framework/Model_UI.h"
#include "framework/MsgMgr.h"
#include "game/DataMgr.h"
#include "platform/DeploymentSettings.h"
#include "platform/storepage/StorePageService.h"
#include "screens/rate/Model_Rate.h"
#include "screens/widgets/NormalButtonStateCtrl.h"

using Msg = Model_Message;

// Runs the rating popup. Each time it is enabled it clears the score, disables the rate button and
// starts listening; a star tap then stores the score, lights the stars and enables the button, and
// the rate handler reads the score back from Model_Rate. That model outlives a showing of the
// popup, so without the reset the last choice would still count.
void Controller_RatePanel::Awake() {
    Base_Controller_UI::Awake();
    // Above the level-win popup it comes with.
    viewCtrl->SetCanvasSorting(Model_UI::SORTING_LAYER_NAME,
                               Model_UI::Order(Model_UI::SortingOrder::RESULT_POPUP));
    if (GameObject* button = viewCtrl->RateButtonTrans()) {
        NormalButtonStateCtrl* state = button->GetComponent<NormalButtonStateCtrl>();
        rateButtonStateCtrl = state != nullptr ? state : button->AddComponent<NormalButtonStateCtrl>();
    }
}

void Controller_RatePanel::OnEnable() {
    Model_Rate::Instance()->SetScore(0);
    viewCtrl->SetStars(0);
    if (NormalButtonStateCtrl* state = rateButtonStateCtrl.Get()) {
        state->InitState(false);
    }
    RegistMsgEvent();
}

void Controller_RatePanel::RegistMsgEvent() {
    MsgMgr* bus = MsgMgr::Instance();
    bus->Register(Msg::UI::ON_IMG_RATE_STAR_CLICK, this, &Controller_RatePanel::HandleOnStarClicked);
    bus->Register(Msg::UI::ON_BTN_RATE_CLICKED, this, &Controller_RatePanel::HandleOnRateClicked);
    bus->Register(Msg::UI::ON_BTN_RATE_LATER_CLICKED, this, &Controller_RatePanel::HandleOnLaterClicked);
}

void Controller_RatePanel::RemoveMsgEvent() {
    // The bus may already be gone when the popup is disabled, and then there is nothing to remove.
    if (!MsgMgr::HasInstance()) {
        return;
    }
    MsgMgr* bus = MsgMgr::Instance();
    // Mirrors RegistMsgEvent; a pair left out here would stay registered while the popup is
    // hidden.
    bus->Remove(Msg::UI::ON_IMG_RATE_STAR_CLICK, this, &Controller_RatePanel::HandleOnStarClicked);
    bus->Remove(Msg::UI::ON_BTN_RATE_CLICKED, this, &Controller_RatePanel::HandleOnRateClicked);
    bus->Remove(Msg::UI::ON_BTN_RATE_LATER_CLICKED, this, &Controller_RatePanel::HandleOnLaterClicked);
}

// A later tap replaces the earlier choice: 5 and then 3 leaves a score of 3 and three stars lit.
void Controller_RatePanel::HandleOnStarClicked(int score) {
    Model_Rate::Instance()->SetScore(score);
    viewCtrl->SetStars(score);
    if (NormalButtonStateCtrl* state = rateButtonStateCtrl.Get()) {
        state->ChangeState(true);
    }
}

void Controller_RatePanel::HandleOnRateClicked() {
    DataMgr::Instance()->SetIsRated(true);
    // The view sends 1 to STAR_COUNT and STORE_SCORE is the top of that range, so the two
    // constants have to change together.
    if (Model_Rate::Instance()->Score() == Model_Rate::STORE_SCORE) {
        StorePageService::DefaultInstance()->JumpMarketShop(DeploymentSettings::Load().ApplicationId(),
                                                            Model_Rate::MARKET_PACKAGE);
    }
}

// The rated flag is left alone, so the prompt can come back.
void Controller_RatePanel::HandleOnLaterClicked() {
    DataMgr::Instance()->SetRateShowCountDown(0);
}
