// Fading the question mark in and out.
#include "puzzle/UICtrl_ContainerUnknownHint.h"

#include "engine/core/GameObject.h"
#include "engine/tween/TweenMgr.h"

// Finds the marker's image and runs both fades through PlayFade, which keeps a single tween and
// reports its end through the callback.
void UICtrl_ContainerUnknownHint::Awake() {
    Base_View_GameElement::Awake();
    if (GameObject* image = GetViewObj("IMG_Unknown")) {
        unknownImage = image->GetComponent<Image>();
    }
}

void UICtrl_ContainerUnknownHint::PlayUnknownFadeInAnim(float duraiton, float delay,
                                                        std::function<void()> onComplete) {
    PlayFade(1, duraiton, delay, std::move(onComplete));
}

void UICtrl_ContainerUnknownHint::PlayUnknownFadeOutAnim(float duraiton, float delay,
                                                         std::function<void()> onComplete) {
    PlayFade(0, duraiton, delay, std::move(onComplete));
}

void UICtrl_ContainerUnknownHint::PlayFade(float alpha, float duraiton, float delay,
                                           std::function<void()> onComplete) {
    // Killing first keeps an older fade, perhaps still in its delay, from writing alpha against
    // the new one.
    unknownShowAnim.Kill();
    // Without an image the callback runs immediately, ignoring duration and delay, so the caller
    // is not left waiting.
    if (unknownImage == nullptr) {
        if (onComplete) {
            onComplete();
        }
        return;
    }
    Image* image = unknownImage;
    // The target keeps the image's tint as it is at this call and changes only alpha.
    unknownShowAnim =
        TweenMgr::To(
            image, [image] { return image->GetColor(); }, [image](Color c) { image->SetColor(c); },
            image->GetColor().WithAlpha(alpha), duraiton)
            .SetDelay(delay)
            .SetEase(Ease::Linear)
            .OnComplete(std::move(onComplete));
}

void UICtrl_ContainerUnknownHint::SetUnknownImageColor(Color color) {
    if (unknownImage != nullptr) {
        // Does not stop a running fade, whose next update writes its own colour.
        unknownImage->SetColor(color);
    }
}

void UICtrl_ContainerUnknownHint::StopAllAnims() {
    unknownShowAnim.Kill();
}
