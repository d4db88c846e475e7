// Scales a root canvas from the 1080 x 1920 portrait reference to the screen. EXPAND fits the
// whole reference area inside the screen; MATCH_WIDTH matches the screen's width. The canvas
// rect then covers the whole screen in reference units, centred on the screen.
#pragma once

#include "engine/core/Component.h"
#include "engine/math/Vector2.h"

class CanvasScaler : public Component {
public:
    enum class ScaleMode { EXPAND, MATCH_WIDTH };

    static constexpr Vector2 REFERENCE_RESOLUTION{1080, 1920};

    ScaleMode Mode() const { return mode; }
    void SetMode(ScaleMode value) { mode = value; }
    // Pixels per reference unit for the screen it was last applied to.
    float ScaleFactor() const { return scaleFactor; }

    static float ScaleFor(ScaleMode mode, float screenWidth, float screenHeight);
    // Sizes and scales the canvas node for a screen of that many pixels.
    void Apply(int screenWidth, int screenHeight);

private:
    ScaleMode mode = ScaleMode::EXPAND;
    float scaleFactor = 1;
};
