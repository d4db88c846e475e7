// The line bar's fill width, handle and percentage text.
#include "screens/widgets/LineProgressBarCtrl.h"

#include <algorithm>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/tween/TweenMgr.h"
#include "engine/ui/Text.h"

// Keeps the fill width, the handle and the percentage text in step with one value. Each way of
// setting the bar, at once or tweened, ends in SetProgressBarDirect, which writes all three. Init
// has to come first, since it finds the parts and measures the full width. SetProgressBar, a new
// animation and destruction each stop the running tween.
void LineProgressBarCtrl::Init(float minShow) {
    GameObject* self = GetGameObject();
    fillRect = self->FindChild("IMG_Fill");
    handlerTrans = self->FindChild("IMG_Fill/IMG_Handler");
    if (GameObject* text = self->FindChild("IMG_Fill/IMG_Handler/TEXT_Handler")) {
        handlerText = text->GetComponent<Text>();
    }
    minShowWidth = minShow;
    progressWidth = self->Transform().RectSize().x;
    SetProgressBarDirect(0);
}

void LineProgressBarCtrl::SetProgressBar(float percent) {
    StopAnim();
    SetProgressBarDirect(percent);
}

void LineProgressBarCtrl::SetProgressBarDirect(float percent) {
    // The threshold is tested before clamping. With a minimum of 0.05, 0.04 is stored and shown as
    // 0 with the handle hidden, while 1.3 is shown as 1.
    const bool shown = percent >= minShowWidth;
    const float value = shown ? std::clamp(percent, 0.0f, 1.0f) : 0.0f;
    percentValue = value;
    if (GameObject* handle = handlerTrans.Get()) {
        handle->SetActive(shown);
    }
    if (GameObject* fill = fillRect.Get()) {
        fill->Transform().SetSizeDelta({progressWidth * value, fill->Transform().SizeDelta().y});
    }
    if (Text* text = handlerText.Get()) {
        // The cast cuts the fraction off, so 0.999 reads 99% and 100% appears only at a full bar.
        text->SetText(std::to_string(static_cast<int>(value * 100.0f)) + "%");
    }
}

void LineProgressBarCtrl::SetProgressBarChangeTo(float target, std::function<void()> onComplete) {
    SetProgressBarChangeAnim(target, CHANGE_TO_DURATION, std::move(onComplete));
}

void LineProgressBarCtrl::SetProgressBarChangeAnim(float target, float duration, std::function<void()> onComplete) {
    StopAnim();
    // percentValue follows each tween step, so an animation that interrupts another starts from
    // the value on show. The target is clamped per step, not here.
    progressAnimTweener = TweenMgr::Float(percentValue, target, duration, [this](float v) { SetProgressBarDirect(v); })
                              .SetTarget(Ref<Object>(this))
                              .SetEase(Ease::Linear)
                              .SetUpdate(true);
    if (onComplete) {
        progressAnimTweener.OnComplete(std::move(onComplete));
    }
}

bool LineProgressBarCtrl::IsHandleShown() const {
    const GameObject* handle = handlerTrans.Get();
    return handle != nullptr && handle->ActiveSelf();
}

void LineProgressBarCtrl::OnDestroy() { StopAnim(); }

void LineProgressBarCtrl::StopAnim() {
    progressAnimTweener.Kill();
    progressAnimTweener = {};
}
