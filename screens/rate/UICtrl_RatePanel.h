// The rating popup's view: the prompt, five stars that send their number when tapped, and the
// later and rate buttons. Texts are set when it first starts.
#pragma once

#include <vector>

#include "engine/core/Ref.h"
#include "engine/ui/Image.h"
#include "framework/Base_View_UI_Popup.h"

class UICtrl_RatePanel : public Base_View_UI_Popup {
public:
    void RegistButtonClickAction() override;

    // Stars 1 to `score` on, the rest off.
    void SetStars(int score);

    GameObject* RateButtonTrans() const { return rateButtonTrans.Get(); }
    const std::vector<Ref<Image>>& StarImgList() const { return starImgList; }

protected:
    void Awake() override;
    void Start() override;

private:
    Ref<GameObject> rateButtonTrans;
    std::vector<Ref<Image>> starImgList;
};
