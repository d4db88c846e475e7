// The debug level-and-coin setter, opened from the settings popup when the remote configuration
// allows it. It shows the current mode's level and the coins; exit stores what was entered (the
// level kept to a playable one), forgets the extra tube used on the level, has the level rebuilt
// and hides the popup.
#pragma once

#include "framework/Base_Controller_UI.h"
#include "puzzle/Model_Sort.h"
#include "screens/debug/UICtrl_LevelSet.h"

class Controller_LevelSet : public Base_Controller_UI<UICtrl_LevelSet> {
public:
    // Shows the setter, made on first use.
    static void OpenLevelSetPanel();
    // The level a requested one is stored as: 1 to CHALLENGE_MAX_LEVEL in challenge mode, from 1
    // otherwise (a level below 1 has no map).
    static int ClampLevel(Model_Sort::GameMode mode, int level);

    void HandleOnExitButtonClicked();
    void HandleOnAdDebugButtonClicked();

protected:
    void Awake() override;
    void OnEnable() override;
};
