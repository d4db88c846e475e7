// A bar that slides behind a mask: "IMG_BarMask/IMG_Bar" lies fully left of the mask at 0 and
// fills it at 1.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

class GameObject;

class TextureProgressBarCtrl : public Component {
public:
    void SetProgressBar(float percent) { SetProgressBarDirect(percent); }
    void SetProgressBar(float value, float target) { SetProgressBarDirect(target != 0 ? value / target : 0.0f); }
    // Clamped to 0..1.
    void SetProgressBarDirect(float percent);
    float PercentValue() const { return percentValue; }

protected:
    // The bar's width is taken once, when the component is created.
    void Awake() override;

private:
    Ref<GameObject> progressBarRect;
    float progressWidth = 0;
    float percentValue = 0;
};
