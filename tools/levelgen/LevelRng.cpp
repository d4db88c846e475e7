// xoshiro256** with splitmix64 seeding; bounded draws by rejection, never by the library.
#include "tools/levelgen/LevelRng.h"

namespace {

// Moves `x` on by a fixed odd step and returns a scrambled copy, so repeated calls on one variable
// give a sequence. Both seeding and stream mixing rest on this.
std::uint64_t SplitMix(std::uint64_t& x) {
    std::uint64_t z = (x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

std::uint64_t Rotl(std::uint64_t x, int k) {
    return (x << k) | (x >> (64 - k));
}

}  // namespace

LevelRng::LevelRng(std::uint64_t seed) {
    std::uint64_t x = seed;
    // Four different inputs give four different words, so the state cannot be all zero, where
    // xoshiro would stay for good.
    for (std::uint64_t& word : state) {
        word = SplitMix(x);
    }
}

LevelRng LevelRng::ForStream(std::uint64_t seed, std::uint64_t a, std::uint64_t b, std::uint64_t c) {
    std::uint64_t x = seed;
    std::uint64_t mixed = SplitMix(x);
    // Each part is mixed into the result of the one before, so the order of the parts matters.
    for (std::uint64_t part : {a, b, c}) {
        std::uint64_t y = mixed ^ part;
        mixed = SplitMix(y);
    }
    return LevelRng(mixed);
}

std::uint64_t LevelRng::Next() {
    const std::uint64_t result = Rotl(state[1] * 5, 7) * 9;
    const std::uint64_t t = state[1] << 17;
    state[2] ^= state[0];
    state[3] ^= state[1];
    state[1] ^= state[2];
    state[0] ^= state[3];
    state[2] ^= t;
    state[3] = Rotl(state[3], 45);
    return result;
}

int LevelRng::Below(int bound) {
    if (bound <= 1) {
        return 0;
    }
    // With bound 10 the limit is the largest 64-bit value less 5, a multiple of 10.
    const auto range = static_cast<std::uint64_t>(bound);
    // Rejecting the top sliver keeps every value equally likely.
    const std::uint64_t limit = UINT64_MAX - UINT64_MAX % range;
    std::uint64_t value = Next();
    while (value >= limit) {
        value = Next();
    }
    return static_cast<int>(value % range);
}

double LevelRng::Unit() {
    // Keeps the top 53 bits, which a double holds exactly, so the result stays below 1.
    return static_cast<double>(Next() >> 11) * 0x1.0p-53;
}
