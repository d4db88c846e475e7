// From recipe to finished clip: the common finish (the low rumble and any offset taken out),
// the one loudness every clip is set to, and the headroom each must keep.
#pragma once

#include <string>
#include <vector>

#include "tools/soundsynth/ClipRecipes.h"

namespace SoundRender {

constexpr int kSampleRate = 44100;
// Loudness (as Loudness::Measure reads it) of every finished clip.
constexpr double kTargetLoudness = -20.0;
// No sample reaches above this, in dBFS.
constexpr double kPeakCeilingDb = -1.0;

struct Clip {
    std::vector<float> samples;
    double loudness = 0.0;
    double peakDb = 0.0;
    // Empty when the clip is fit to ship; otherwise why not (it would break the ceiling at the
    // target loudness, or it is silent).
    std::string problem;
};

Clip Render(const ClipRecipe& recipe);

}  // namespace SoundRender
