// What the setter stores.
#include "screens/debug/Controller_LevelSet.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "framework/Model_Message.h"
#include "framework/Model_UI.h"
#include "framework/MsgMgr.h"
#include "framework/UIMgr.h"
#include "game/DataMgr.h"

// Moves the level and coins between DataMgr and the popup's view. Enabling the popup copies the
// stored values into the view, and exit clamps the accepted ones and writes them back. Nothing is
// stored while the player is typing.
void Controller_LevelSet::OpenLevelSetPanel() {
    UIMgr::Instance()->CreatUI(Model_UI::UIType::DEBUG_LEVEL_SET, Model_UI::CanvasType::EXPAND);
}

// In challenge mode 0 becomes 1 and anything above CHALLENGE_MAX_LEVEL becomes that maximum; in
// other modes only the lower end is limited.
int Controller_LevelSet::ClampLevel(Model_Sort::GameMode mode, int level) {
    if (mode == Model_Sort::GameMode::CHALLENGE) {
        return std::clamp(level, 1, DataMgr::CHALLENGE_MAX_LEVEL);
    }
    return std::max(level, 1);
}

void Controller_LevelSet::Awake() {
    Base_Controller_UI::Awake();
    viewCtrl->SetCanvasSorting(Model_UI::SORTING_LAYER_NAME,
                               Model_UI::Order(Model_UI::SortingOrder::REMINDER));
    viewCtrl->OnExitButtonClicked = [this] { HandleOnExitButtonClicked(); };
    viewCtrl->OnAdDebugButtonClicked = [this] { HandleOnAdDebugButtonClicked(); };
}

void Controller_LevelSet::OnEnable() {
    DataMgr* data = DataMgr::Instance();
    viewCtrl->SetLevelNum(data->GetLevel());
    viewCtrl->SetCoinNum(data->CoinNum());
}

void Controller_LevelSet::HandleOnExitButtonClicked() {
    DataMgr* data = DataMgr::Instance();
    // The clamp uses the mode in force at exit, as the limits differ between modes.
    data->SetLevel(ClampLevel(data->Mode(), viewCtrl->LevelNum()));
    data->SetIsClassicPropAddUsed(false);
    data->SetIsChallengePropAddUsed(false);
    // A negative balance would break every price check.
    data->SetCoinNum(std::max(viewCtrl->CoinNum(), 0));
    // Sent after every value is stored, so a listener that reads DataMgr finds the new level and
    // coins.
    MsgMgr::Instance()->Send(Model_Message::Game::ON_GAME_LEVEL_RESTART_TAKE_EFFECT);
    UIMgr::Instance()->RemoveUI(Model_UI::UIType::DEBUG_LEVEL_SET, false);
}

void Controller_LevelSet::HandleOnAdDebugButtonClicked() {
    Log::Info(
        "Ad debugging: this build has no ad mediation service, so there is no debugging screen to open");
}
