// Canvas scaling math.
#include "engine/render/CanvasScaler.h"

#include <algorithm>

#include "engine/core/GameObject.h"

// Picks one uniform scale from the screen size and sizes the canvas so that, once scaled, it
// covers the screen exactly. On 1440 x 1920 EXPAND takes min(1.33, 1) = 1 and gives a 1440 x 1920
// canvas, while MATCH_WIDTH takes 1.33 and gives 1080 x 1440.
float CanvasScaler::ScaleFor(ScaleMode mode, float screenWidth, float screenHeight) {
    const float byWidth = screenWidth / REFERENCE_RESOLUTION.x;
    const float byHeight = screenHeight / REFERENCE_RESOLUTION.y;
    return mode == ScaleMode::MATCH_WIDTH ? byWidth : std::min(byWidth, byHeight);
}

void CanvasScaler::Apply(int screenWidth, int screenHeight) {
    scaleFactor = ScaleFor(mode, static_cast<float>(screenWidth), static_cast<float>(screenHeight));
    // A zero-sized screen would give scale 0 and a division by zero below.
    if (scaleFactor <= 0) {
        scaleFactor = 1;
    }
    RectTransform& rect = GetGameObject()->Transform();
    rect.SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    rect.SetPivot({0.5f, 0.5f});
    rect.SetSizeDelta({static_cast<float>(screenWidth) / scaleFactor, static_cast<float>(screenHeight) / scaleFactor});
    rect.SetLocalPosition({0, 0, 0});
    rect.SetLocalRotation(0);
    rect.SetLocalScale({scaleFactor, scaleFactor, 1});
}
