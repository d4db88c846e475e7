// The colour and alpha a particle takes over its life: a few colour stops and alpha stops at
// normalized ages 0..1, blended linearly between stops and held before the first and after the last.
#pragma once

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include "engine/math/Color.h"

class ParticleGradient {
public:
    // More stops than this are dropped (logged): effects use two or three.
    static constexpr int MAX_KEYS = 8;

    struct ColorKey {
        float time = 0;
        Color color;  // its alpha is ignored: alpha comes from the alpha stops
    };
    struct AlphaKey {
        float time = 0;
        float alpha = 1;
    };

    // Opaque white throughout, so a gradient left alone changes nothing.
    ParticleGradient();
    // Two stops of colour and alpha: `start` at birth to `end` at death.
    static ParticleGradient Fade(Color start, Color end);

    // Sorts the stops by time and clamps times to 0..1; an empty list stands for white or alpha 1.
    void SetKeys(std::vector<ColorKey> colorStops, std::vector<AlphaKey> alphaStops);
    const std::vector<ColorKey>& ColorKeys() const { return colorKeys; }
    const std::vector<AlphaKey>& AlphaKeys() const { return alphaKeys; }

    // `t` is the normalized age, 0 at birth and 1 at death.
    Color Evaluate(float t) const;

    // {"colorKeys": [{"time": t, "color": colour}, ...], "alphaKeys": [{"time": t, "alpha": a}, ...]};
    // either list may be left out. On a refusal `out` is untouched and `problem` says why.
    static bool FromJson(const nlohmann::json& value, ParticleGradient& out, std::string& problem);

private:
    std::vector<ColorKey> colorKeys;
    std::vector<AlphaKey> alphaKeys;
};
