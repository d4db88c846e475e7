// Second-order filter sections (transposed direct form II): the audio EQ cookbook's low, high and
// band pass for the recipes, or any coefficients (the loudness weighting's).
#pragma once

class Biquad {
public:
    static Biquad LowPass(double rate, double frequency, double q);
    static Biquad HighPass(double rate, double frequency, double q);
    // Peak gain 1 at `frequency`, whatever the q.
    static Biquad BandPass(double rate, double frequency, double q);
    // H(z) = (b0 + b1 z^-1 + b2 z^-2) / (a0 + a1 z^-1 + a2 z^-2).
    static Biquad FromCoefficients(double b0, double b1, double b2, double a0, double a1, double a2) {
        return Biquad(b0, b1, b2, a0, a1, a2);
    }

    float Process(float in) {
        const double out = b0 * in + z1;
        z1 = b1 * in - a1 * out + z2;
        z2 = b2 * in - a2 * out;
        return static_cast<float>(out);
    }
    // Takes another section's coefficients and keeps the state, for sweeping a filter while it
    // runs.
    void Retune(const Biquad& shape);

private:
    Biquad(double nb0, double nb1, double nb2, double a0, double na1, double na2);

    double b0, b1, b2, a1, a2;
    double z1 = 0.0;
    double z2 = 0.0;
};
