// Cookbook coefficients, normalised by a0.
#include "tools/soundsynth/Biquad.h"

#include <cmath>
#include <numbers>

namespace {

// Turns a sample rate, a frequency and a q into filter coefficients: AngleOf works out the two
// values that all three shapes share, and each shape hands six raw coefficients to the
// constructor.
struct Angle {
    double cosW;
    double alpha;
};

Angle AngleOf(double rate, double frequency, double q) {
    const double w = 2.0 * std::numbers::pi * frequency / rate;
    return {std::cos(w), std::sin(w) / (2.0 * q)};
}

}  // namespace

// Dividing by a0 makes the leading feedback coefficient 1, so Process needs no division per
// sample; a0 must not be zero.
Biquad::Biquad(double nb0, double nb1, double nb2, double a0, double na1, double na2)
    : b0(nb0 / a0), b1(nb1 / a0), b2(nb2 / a0), a1(na1 / a0), a2(na2 / a0) {}

Biquad Biquad::LowPass(double rate, double frequency, double q) {
    const auto [c, alpha] = AngleOf(rate, frequency, q);
    return Biquad((1.0 - c) / 2.0, 1.0 - c, (1.0 - c) / 2.0, 1.0 + alpha, -2.0 * c, 1.0 - alpha);
}

Biquad Biquad::HighPass(double rate, double frequency, double q) {
    const auto [c, alpha] = AngleOf(rate, frequency, q);
    return Biquad((1.0 + c) / 2.0, -(1.0 + c), (1.0 + c) / 2.0, 1.0 + alpha, -2.0 * c, 1.0 - alpha);
}

Biquad Biquad::BandPass(double rate, double frequency, double q) {
    const auto [c, alpha] = AngleOf(rate, frequency, q);
    return Biquad(alpha, 0.0, -alpha, 1.0 + alpha, -2.0 * c, 1.0 - alpha);
}

void Biquad::Retune(const Biquad& shape) {
    b0 = shape.b0;
    b1 = shape.b1;
    b2 = shape.b2;
    a1 = shape.a1;
    a2 = shape.a2;
}
