// The synthesizer's noise source: a fixed-seed generator whose numbers are the same on every
// machine and every build (the standard distributions are not), so rendered clips are too.
#pragma once

#include <cstdint>

class SynthRandom {
public:
    explicit SynthRandom(std::uint64_t seed) : state(seed) {}

    // SplitMix64: every seed, zero included, gives a full-period stream.
    std::uint64_t Next() {
        std::uint64_t z = (state += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // Uniform in [0, 1), from the top 53 bits.
    double Unit() { return static_cast<double>(Next() >> 11) * (1.0 / 9007199254740992.0); }
    double Between(double low, double high) { return low + (high - low) * Unit(); }
    // White noise sample, uniform in [-1, 1).
    float Noise() { return static_cast<float>(2.0 * Unit() - 1.0); }

private:
    std::uint64_t state;
};
