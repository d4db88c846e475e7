// The finish runs before the loudness is measured, so the gain set is the gain heard.
#include "tools/soundsynth/SoundRender.h"

#include <cmath>
#include <cstdio>

#include "tools/soundsynth/Loudness.h"

SoundRender::Clip SoundRender::Render(const ClipRecipe& recipe) {
    Clip clip;
    clip.samples = recipe.render(kSampleRate);
    // Nothing a phone speaker plays lives below 40 Hz; a high pass there also takes out any offset.
    SynthVoices::Filter(clip.samples, Biquad::HighPass(kSampleRate, 40.0, 0.707));
    const double measured = Loudness::Measure(clip.samples, kSampleRate);
    if (!std::isfinite(measured)) {
        clip.problem = "the recipe renders silence";
        return clip;
    }
    const auto gain = static_cast<float>(std::pow(10.0, (kTargetLoudness - measured) / 20.0));
    for (float& sample : clip.samples) {
        sample *= gain;
    }
    clip.loudness = Loudness::Measure(clip.samples, kSampleRate);
    clip.peakDb = Loudness::PeakDb(clip.samples);
    if (clip.peakDb > kPeakCeilingDb) {
        char text[128];
        std::snprintf(text, sizeof text, "its peak would be %.2f dBFS, above the %.1f dBFS ceiling",
                      clip.peakDb, kPeakCeilingDb);
        clip.problem = text;
    }
    return clip;
}
