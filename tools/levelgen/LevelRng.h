// The generator's random numbers: xoshiro256** seeded through splitmix64, with its own bounded
// draws, so that one seed gives the same levels on every compiler and library.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

class LevelRng {
public:
    explicit LevelRng(std::uint64_t seed);
    // A generator for one named stream of a seed (a map set, a level, an attempt): streams do
    // not overlap in practice and each can be drawn on its own thread.
    static LevelRng ForStream(std::uint64_t seed, std::uint64_t a, std::uint64_t b = 0, std::uint64_t c = 0);

    std::uint64_t Next();
    // Uniform in [0, bound); 0 when bound is 1 or less.
    int Below(int bound);
    // Uniform in [0, 1).
    double Unit();

    template <class T>
    void Shuffle(std::vector<T>& items) {
        for (int i = static_cast<int>(items.size()) - 1; i > 0; --i) {
            std::swap(items[i], items[Below(i + 1)]);
        }
    }

private:
    std::uint64_t state[4];
};
