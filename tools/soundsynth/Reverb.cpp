// Comb lengths are mutually prime-ish so their echoes do not pile up into a pitch.
#include "tools/soundsynth/Reverb.h"

#include <cmath>

namespace {

// Turns a dry sample into its wet echo, one call at a time. The constructor sizes the delay lines
// from the sample rate and sets how strongly each comb feeds back; Process sends the input to the
// combs side by side, averages what they return and runs that through the allpasses in series. The
// lines and their positions carry over between calls, so a signal's samples must come in order and
// separate signals need separate instances.
constexpr std::array<double, 4> kCombSeconds = {0.02970, 0.03710, 0.04110, 0.04370};
constexpr std::array<double, 2> kAllpassSeconds = {0.00500, 0.00170};
constexpr float kAllpassGain = 0.7f;

std::size_t Samples(double rate, double seconds) {
    return static_cast<std::size_t>(std::lround(rate * seconds));
}

}  // namespace

Reverb::Reverb(double rate, double decaySeconds, double dampingAmount)
    : damping(static_cast<float>(dampingAmount)) {
    for (std::size_t i = 0; i < combs.size(); ++i) {
        combs[i].line.assign(Samples(rate, kCombSeconds[i]), 0.0f);
        // -60 dB after decaySeconds: each pass of the loop scales by 10^(-3 * loop / decay).
        combs[i].feedback = static_cast<float>(std::pow(10.0, -3.0 * kCombSeconds[i] / decaySeconds));
    }
    for (std::size_t i = 0; i < allpasses.size(); ++i) {
        allpasses[i].line.assign(Samples(rate, kAllpassSeconds[i]), 0.0f);
    }
}

float Reverb::Process(float in) {
    float sum = 0.0f;
    for (Comb& comb : combs) {
        const float delayed = comb.line[comb.at];
        comb.low = delayed * (1.0f - damping) + comb.low * damping;
        comb.line[comb.at] = in + comb.low * comb.feedback;
        // Each line is a ring: a value comes back one full length later, 1310 calls for the first
        // comb at 44100 Hz. The modulo needs a line of at least one sample.
        comb.at = (comb.at + 1) % comb.line.size();
        sum += delayed;
    }
    float out = sum * 0.25f;
    for (Allpass& allpass : allpasses) {
        const float delayed = allpass.line[allpass.at];
        const float written = out + delayed * kAllpassGain;
        allpass.line[allpass.at] = written;
        allpass.at = (allpass.at + 1) % allpass.line.size();
        out = delayed - written * kAllpassGain;
    }
    return out;
}
