// The button state fade.
#include "screens/widgets/NormalButtonStateCtrl.h"

#include "engine/core/GameObject.h"
#include "engine/tween/TweenMgr.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

// Dims or restores everything below the button through two coefficients, one for brightness and
// one for alpha. Awake records the original colours once; children added later are not covered.
// InitState sets the coefficients at once and ChangeState tweens them from where they stand. Both
// write through SetChildComponentColor, which starts from the recorded colours, so repeated
// changes do not add up.
void NormalButtonStateCtrl::Awake() {
    GameObject* self = GetGameObject();
    button = self->GetComponent<Button>();
    if (Button* own = button.Get()) {
        own->SetDisabledTintEnabled(false);  // this fade is the disabled look
    }
    for (Image* image : self->GetComponentsInChildren<Image>(true)) {
        if (image->GetGameObject() != self) {
            childImageInitColorDict.emplace_back(image, image->GetColor());
        }
    }
    for (Text* text : self->GetComponentsInChildren<Text>(true)) {
        if (text->GetGameObject() != self) {
            childTextInitColorDict.emplace_back(text, text->GetColor());
        }
    }
}

// Unlike ChangeState, this has no early return for an unchanged state. A fresh component has
// isEnable true and both coefficients at 0, so ChangeState(true) would do nothing there, while
// InitState(true) applies the normal look.
void NormalButtonStateCtrl::InitState(bool enable) {
    StopStateChangeAnim();
    isEnable = enable;
    SetInteractable(enable);
    currentColorCoeff = enable ? 1.0f : disableColorPara;
    currentTransparencyCoeff = enable ? 1.0f : disableTransparencyPara;
    SetChildComponentColor(currentColorCoeff, currentTransparencyCoeff);
}

void NormalButtonStateCtrl::ChangeState(bool enable) {
    if (enable == isEnable) {
        return;
    }
    isEnable = enable;
    // Clicks follow the new state at once; only the look takes time.
    SetInteractable(enable);
    // Copied because each tween step overwrites the members. With the default parameters, a
    // disable reversed halfway starts back from colour 0.9 and alpha 0.75 instead of jumping.
    const float startColor = currentColorCoeff;
    const float startTransparency = currentTransparencyCoeff;
    const float targetColor = enable ? 1.0f : disableColorPara;
    const float targetTransparency = enable ? 1.0f : disableTransparencyPara;
    StopStateChangeAnim();
    stateChangeAnim = TweenMgr::Float(0.0f, 1.0f, STATE_CHANGE_TIME,
                                      [this, startColor, startTransparency, targetColor, targetTransparency](float v) {
                                          currentColorCoeff = startColor + v * (targetColor - startColor);
                                          currentTransparencyCoeff =
                                              startTransparency + v * (targetTransparency - startTransparency);
                                          SetChildComponentColor(currentColorCoeff, currentTransparencyCoeff);
                                      })
                          .SetTarget(Ref<Object>(this));
}

void NormalButtonStateCtrl::SetChildComponentColor(float colorPara, float transPara) {
    // With 0.8 and 0.5, a recorded colour of (1, 0.5, 0) becomes (0.8, 0.4, 0) with alpha 0.5,
    // whatever alpha was recorded.
    const auto dimmed = [&](Color initial) {
        return Color{initial.r * colorPara, initial.g * colorPara, initial.b * colorPara, transPara};
    };
    for (const auto& [image, initial] : childImageInitColorDict) {
        // A child skipped while inactive is not caught up when it is switched on; it keeps its old
        // colour until the next call.
        if (Image* live = image.Get(); live != nullptr && live->GetGameObject()->ActiveSelf()) {
            live->SetColor(dimmed(initial));
        }
    }
    for (const auto& [text, initial] : childTextInitColorDict) {
        if (Text* live = text.Get(); live != nullptr && live->GetGameObject()->ActiveSelf()) {
            live->SetColor(dimmed(initial));
        }
    }
}

void NormalButtonStateCtrl::StopStateChangeAnim() {
    stateChangeAnim.Kill();
    stateChangeAnim = {};
}

void NormalButtonStateCtrl::SetInteractable(bool value) {
    if (Button* live = button.Get()) {
        live->SetInteractable(value);
    }
}
