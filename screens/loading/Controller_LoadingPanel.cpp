// The loading routine and its hand-over.
#include "screens/loading/Controller_LoadingPanel.h"

#include "engine/core/Time.h"
#include "framework/Model_Message.h"
#include "framework/Model_UI.h"
#include "framework/MsgMgr.h"
#include "game/DataMgr.h"
#include "game/Model_RemoteConfig.h"
#include "game/RemoteConfigCtrl.h"
#include "screens/widgets/LineProgressBarCtrl.h"

// Awake finds or adds the bar's component and zeroes it, Start launches LoadingCalc, and that
// routine moves the bar once per frame until its accumulated time reaches the configured maximum,
// then calls ExitLoadingPanel. OnDestroy stops the routine through the handle kept in
// loadingRoutine. Without a bar node progressBarCtrl stays null and loading runs on time alone.
void Controller_LoadingPanel::Awake() {
    Base_Controller_UI::Awake();
    viewCtrl->SetCanvasSorting(Model_UI::SORTING_LAYER_NAME, Model_UI::Order(Model_UI::SortingOrder::BASE_SCENE));
    if (GameObject* bar = viewCtrl->LineProgressBarTrans()) {
        progressBarCtrl = bar->GetComponent<LineProgressBarCtrl>();
        if (progressBarCtrl == nullptr) {
            progressBarCtrl = bar->AddComponent<LineProgressBarCtrl>();
        }
        progressBarCtrl->Init(0);
    }
}

void Controller_LoadingPanel::Start() {
    const float maxTime = DataMgr::Instance()->RemoteConfigDataCache().LoadingMaxDuration;
    loadingRoutine = StartRoutine(LoadingCalc(maxTime));
}

void Controller_LoadingPanel::OnDestroy() { StopRoutine(loadingRoutine); }

bool Controller_LoadingPanel::IsAllReady() { return Model_RemoteConfig::Instance()->IsFetched(); }

Routine Controller_LoadingPanel::LoadingCalc(float maxTime) {
    float loadingTime = 0;
    while (loadingTime < maxTime) {
        // Readiness is asked again each frame, so a fetch landing midway shortens only the rest:
        // with maxTime 6 and the fetch done at 3, the other 3 seconds pass in half a second.
        loadingTime += Time::deltaTime() * (IsAllReady() ? READY_SPEED_UP : 1.0f);
        if (progressBarCtrl != nullptr) {
            progressBarCtrl->SetProgressBar(loadingTime / maxTime);
        }
        co_await NextFrame{};
    }
    // The last step may overshoot 1, and a maxTime of zero skips the loop entirely; either way the
    // bar ends exactly full.
    if (progressBarCtrl != nullptr) {
        progressBarCtrl->SetProgressBar(1);
    }
    // Cleared before the messages go out, so an OnDestroy they set off does not stop the routine
    // that is still running here.
    loadingRoutine = {};
    ExitLoadingPanel();
}

void Controller_LoadingPanel::ExitLoadingPanel() {
    if (IsAllReady()) {
        RemoteConfigCtrl::SetConfigData();
    } else {
        MsgMgr::Instance()->Send(Model_Message::Game::ON_GAME_START_WITHOUT_REMOTE_CONFIG_FETCHED);
    }
    MsgMgr::Instance()->Send(Model_Message::UI::ON_LOADING_END);
}
