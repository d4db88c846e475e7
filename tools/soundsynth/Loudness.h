// How loud a clip is, the one measure every clip is normalised to: LUFS-like (K-weighted mean
// power with an absolute and a relative gate) but over 50 ms blocks, since a click is over
// before one 400 ms LUFS block would end.
#pragma once

#include <vector>

namespace Loudness {

constexpr double kBlockSeconds = 0.050;
constexpr double kStepSeconds = 0.010;
constexpr double kAbsoluteGateDb = -70.0;
constexpr double kRelativeGateDb = -10.0;

// In dB (LUFS-like: a full-scale 1 kHz sine measures about -3); -inf for silence or no samples.
double Measure(const std::vector<float>& samples, double rate);

// The largest sample magnitude in dBFS; -inf for silence.
double PeakDb(const std::vector<float>& samples);

}  // namespace Loudness
