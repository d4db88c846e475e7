// Placing a marker and forwarding its fades to the view.
#include "puzzle/Controller_ContainerUnknownHint.h"

#include "engine/core/GameObject.h"
#include "framework/CustomColor.h"
#include "puzzle/LocalLayout.h"

// Readies a marker for use and passes its fades to the view, keeping only the flag that a fade-out
// has begun. Init leaves the marker transparent, so a fade-in has to follow before it can be seen.
void Controller_ContainerUnknownHint::Init(Vector3 localPosition) {
    GameObject* self = GetGameObject();
    LocalLayout::SetPivotLocalPosition(self, localPosition);
    self->Transform().SetLocalRotation(0);
    self->Transform().SetLocalScale(Vector3::One());
    // A reused marker can still carry the flag from its last fade-out.
    isFadingOut = false;
    viewCtrl->SetUnknownImageColor(CustomColor::COLOR_WHITE_TRANSPARENT);
}

void Controller_ContainerUnknownHint::SetUnknownHintFadeIn(float duraiton, float delay,
                                                           std::function<void()> onComplete) {
    isFadingOut = false;
    viewCtrl->PlayUnknownFadeInAnim(duraiton, delay, std::move(onComplete));
}

void Controller_ContainerUnknownHint::SetUnknownHintFadeOut(float duraiton, float delay,
                                                            std::function<void()> onComplete) {
    // Raised before the view is called, so it already holds during `delay`.
    isFadingOut = true;
    viewCtrl->PlayUnknownFadeOutAnim(duraiton, delay, std::move(onComplete));
}
