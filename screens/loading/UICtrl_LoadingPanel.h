// The loading screen's view: the game's logo, the bar and the loading tip below it.
#pragma once

#include "engine/core/Ref.h"
#include "framework/Base_View_UI.h"

class UICtrl_LoadingPanel : public Base_View_UI {
public:
    GameObject* LineProgressBarTrans() const { return lineProgressBarTrans.Get(); }

protected:
    void Awake() override;
    // The tip is set once, when the view first starts.
    void Start() override;

private:
    Ref<GameObject> lineProgressBarTrans;
};
