// The view of a hidden-layer marker: the question-mark image and its one running fade.
#pragma once

#include <functional>

#include "engine/math/Color.h"
#include "engine/tween/TweenHandle.h"
#include "engine/ui/Image.h"
#include "framework/Base_View_GameElement.h"

class UICtrl_ContainerUnknownHint : public Base_View_GameElement {
public:
    // A new fade replaces the running one. `onComplete` may be empty.
    void PlayUnknownFadeInAnim(float duraiton, float delay, std::function<void()> onComplete);
    void PlayUnknownFadeOutAnim(float duraiton, float delay, std::function<void()> onComplete);
    void SetUnknownImageColor(Color color);
    void StopAllAnims() override;

    Image* UnknownImage() const { return unknownImage; }

protected:
    void Awake() override;

private:
    void PlayFade(float alpha, float duraiton, float delay, std::function<void()> onComplete);

    Image* unknownImage = nullptr;
    TweenHandle unknownShowAnim;
};
