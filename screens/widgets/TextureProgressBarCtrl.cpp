// Sliding the texture bar.
#include "screens/widgets/TextureProgressBarCtrl.h"

#include <algorithm>

#include "engine/core/GameObject.h"

// Shows a fraction by shifting the bar sideways by (percent - 1) times the width measured in
// Awake: a 200-wide bar at 0.25 sits at x = -150.
void TextureProgressBarCtrl::Awake() {
    progressBarRect = GetGameObject()->FindChild("IMG_BarMask/IMG_Bar");
    if (GameObject* bar = progressBarRect.Get()) {
        progressWidth = bar->Transform().RectSize().x;
    }
}

void TextureProgressBarCtrl::SetProgressBarDirect(float percent) {
    percentValue = std::clamp(percent, 0.0f, 1.0f);
    if (GameObject* bar = progressBarRect.Get()) {
        bar->Transform().SetLocalPosition({(percentValue - 1.0f) * progressWidth, 0, 0});
    }
}
