// The trophy-get popup's backdrop.
#include "screens/trophy/UICtrl_TrophyGetPanel.h"

#include <algorithm>

#include "engine/tween/TweenMgr.h"

// Fades the backdrop from its opening to its final colour with one linear tween, held in
// backgroundAnim so that a new show or StopAllAnims can end it. The popup's orientation makes no
// difference here.
void UICtrl_TrophyGetPanel::PlayShowAnim(bool) {
    backgroundAnim.Kill();
    SetBackgroundImageTransparencyPercent(0);
    backgroundAnim = TweenMgr::Float(0.0f, 1.0f, SHOW_ANIM_DURATION,
                                     [this](float k) { SetBackgroundImageTransparencyPercent(k); })
                         .SetEase(Ease::Linear)
                         .SetTarget(Ref<Object>(this));
}

void UICtrl_TrophyGetPanel::StopAllAnims() {
    Base_View_UI_Popup::StopAllAnims();
    backgroundAnim.Kill();
    backgroundAnim = {};
}

void UICtrl_TrophyGetPanel::SetBackgroundImageTransparencyPercent(float percent) {
    Image* backdrop = BackgroundImage();
    if (backdrop == nullptr) {
        return;
    }
    // Values outside the range stop at the end colours, so 1.2 gives the same backdrop as 1.
    const float k = std::clamp(percent, 0.0f, 1.0f);
    backdrop->SetColor(Color::Lerp(BACKGROUND_INIT_COLOR, BACKGROUND_FINAL_COLOR, k));
}
