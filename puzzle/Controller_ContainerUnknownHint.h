// The question-mark marker over one hidden layer of a tube. Pooled: the tube makes one per
// hidden layer and returns each when its layer is uncovered or the tube is taken out.
#pragma once

#include <functional>

#include "engine/math/Vector3.h"
#include "framework/Base_Controller_GameElement.h"
#include "puzzle/UICtrl_ContainerUnknownHint.h"

class Controller_ContainerUnknownHint : public Base_Controller_GameElement<UICtrl_ContainerUnknownHint> {
public:
    // `localPosition` is measured from the tube's bottom centre. The marker starts transparent.
    void Init(Vector3 localPosition);
    void SetUnknownHintFadeIn(float duraiton, float delay, std::function<void()> onComplete);
    void SetUnknownHintFadeOut(float duraiton, float delay, std::function<void()> onComplete);
    // Set from the start of a fade-out until the marker goes back to the pool, so that a second
    // uncovering does not pick the same marker again.
    bool IsFadingOut() const { return isFadingOut; }

private:
    bool isFadingOut = false;
};
