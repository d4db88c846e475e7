// --sample-themes: one sample tube in each of the nine liquid themes, side by side on the play
// background, so the looks can be compared (and photographed headless) in one frame.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

class Controller_Container;

class ThemeSampleHost : public Component {
public:
    // The same four layers in every tube, so only the look differs.
    static constexpr int SAMPLE_CAPACITY = 4;
    static constexpr float COLUMN_PITCH = 230;
    static constexpr float ROW_PITCH = 520;

    // Builds the sample under "CanvasExpand" (at the root when there is none). Absent when the
    // play background's template is missing.
    static ThemeSampleHost* Open();

    const std::vector<Ref<Controller_Container>>& Samples() const { return samples; }

private:
    void BuildSamples();

    std::vector<Ref<Controller_Container>> samples;
};
