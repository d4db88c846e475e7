// A small room: four damped feedback combs in parallel into two allpasses (the classic Schroeder
// layout). The recipes mix a little of it in for air, and more for the glass shimmer.
#pragma once

#include <array>
#include <cstddef>
#include <vector>

class Reverb {
public:
    // `decaySeconds`: time for the tail to fall by 60 dB. `damping` in [0, 1): how much each trip
    // round a comb loses of its highs.
    Reverb(double rate, double decaySeconds, double damping);

    // The wet signal only.
    float Process(float in);

private:
    struct Comb {
        std::vector<float> line;
        std::size_t at = 0;
        float feedback = 0.0f;
        float low = 0.0f;
    };
    struct Allpass {
        std::vector<float> line;
        std::size_t at = 0;
    };

    std::array<Comb, 4> combs;
    std::array<Allpass, 2> allpasses;
    float damping;
};
