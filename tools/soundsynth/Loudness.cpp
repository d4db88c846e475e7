// K-weighting as in ITU-R BS.1770: its shelf and high pass from their analogue prototypes, so
// that any rate gets the filters the standard tabulates for 48 kHz; then gated block powers.
#include "tools/soundsynth/Loudness.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>
#include <numbers>

#include "tools/soundsynth/Biquad.h"

namespace {

constexpr double kNegativeInfinity = -std::numeric_limits<double>::infinity();
// BS.1770's offset, so a 997 Hz full-scale sine reads -3.01.
constexpr double kOffsetDb = -0.691;

double PowerToDb(double power) {
    return power > 0.0 ? kOffsetDb + 10.0 * std::log10(power) : kNegativeInfinity;
}

// The head's effect: about +4 dB above 2 kHz.
Biquad Shelf(double rate) {
    const double k = std::tan(std::numbers::pi * 1681.974450955533 / rate);
    const double q = 0.7071752369554196;
    const double high = std::pow(10.0, 3.999843853973347 / 20.0);
    const double band = std::pow(high, 0.4996667741545416);
    return Biquad::FromCoefficients(high + band * k / q + k * k, 2.0 * (k * k - high),
                                    high - band * k / q + k * k, 1.0 + k / q + k * k, 2.0 * (k * k - 1.0),
                                    1.0 - k / q + k * k);
}

// What the ear barely hears: a high pass near 38 Hz.
Biquad LowCut(double rate) {
    const double k = std::tan(std::numbers::pi * 38.13547087602444 / rate);
    const double q = 0.5003270373238773;
    return Biquad::FromCoefficients(1.0, -2.0, 1.0, 1.0 + k / q + k * k, 2.0 * (k * k - 1.0),
                                    1.0 - k / q + k * k);
}

}  // namespace

double Loudness::Measure(const std::vector<float>& samples, double rate) {
    if (samples.empty()) {
        return kNegativeInfinity;
    }
    Biquad shelf = Shelf(rate);
    Biquad highPass = LowCut(rate);
    std::vector<double> squared(samples.size());
    for (std::size_t i = 0; i < samples.size(); ++i) {
        const double weighted = highPass.Process(shelf.Process(samples[i]));
        squared[i] = weighted * weighted;
    }
    // Shorter than one block: the clip is its own block.
    const std::size_t block =
        std::min(samples.size(), static_cast<std::size_t>(std::lround(rate * kBlockSeconds)));
    const std::size_t step =
        std::max<std::size_t>(1, static_cast<std::size_t>(std::lround(rate * kStepSeconds)));
    std::vector<double> powers;
    for (std::size_t start = 0; start + block <= samples.size(); start += step) {
        double sum = 0.0;
        for (std::size_t i = start; i < start + block; ++i) {
            sum += squared[i];
        }
        const double power = sum / static_cast<double>(block);
        if (PowerToDb(power) > kAbsoluteGateDb) {
            powers.push_back(power);
        }
    }
    const auto meanAbove = [&powers](double gateDb) {
        double sum = 0.0;
        std::size_t count = 0;
        for (double power : powers) {
            if (PowerToDb(power) > gateDb) {
                sum += power;
                ++count;
            }
        }
        return count == 0 ? 0.0 : sum / static_cast<double>(count);
    };
    const double ungated = meanAbove(kAbsoluteGateDb);
    if (ungated <= 0.0) {
        return kNegativeInfinity;
    }
    return PowerToDb(meanAbove(PowerToDb(ungated) + kRelativeGateDb));
}

double Loudness::PeakDb(const std::vector<float>& samples) {
    float peak = 0.0f;
    for (float sample : samples) {
        peak = std::max(peak, std::fabs(sample));
    }
    return peak > 0.0f ? 20.0 * std::log10(static_cast<double>(peak)) : kNegativeInfinity;
}
