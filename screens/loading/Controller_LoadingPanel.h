// The loading screen: fills the bar over LoadingMaxDuration seconds, six times faster once this
// run's remote configuration has arrived, then applies the fetched values (or reports that none
// came) and announces the end of loading.
#pragma once

#include "engine/core/Routine.h"
#include "framework/Base_Controller_UI.h"
#include "screens/loading/UICtrl_LoadingPanel.h"

class LineProgressBarCtrl;

class Controller_LoadingPanel : public Base_Controller_UI<UICtrl_LoadingPanel> {
public:
    static constexpr float READY_SPEED_UP = 6.0f;

    static bool IsAllReady();
    void ExitLoadingPanel();
    LineProgressBarCtrl* ProgressBarCtrl() const { return progressBarCtrl; }

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    Routine LoadingCalc(float maxTime);

    LineProgressBarCtrl* progressBarCtrl = nullptr;
    RoutineHandle loadingRoutine;
};
