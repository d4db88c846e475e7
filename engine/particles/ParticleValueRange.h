// A start value of a particle: one constant, or a value drawn between two constants for each
// particle. Numbers (lifetime, speed, size, rotation, burst count) and colours (both ends blended by
// the same draw, so the hues between them stay on the line) share the shape.
#pragma once

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <concepts>
#include <string>

#include "engine/math/Color.h"

template <class T>
class ParticleValueRange {
    static_assert(std::same_as<T, float> || std::same_as<T, Color>,
                  "a particle range holds a float or a Color");

public:
    enum class Mode { Constant, RandomBetweenTwoConstants };

    constexpr ParticleValueRange() = default;
    // A plain value reads as a constant, so `main.startSpeed = 300;` says what it means.
    constexpr ParticleValueRange(T constant)  // NOLINT(google-explicit-constructor)
        : mode(Mode::Constant), constantMin(constant), constantMax(constant) {}
    // The order of the two ends does not matter: values fall between them either way.
    static constexpr ParticleValueRange Between(T a, T b) {
        ParticleValueRange range(a);
        range.mode = Mode::RandomBetweenTwoConstants;
        range.constantMax = b;
        return range;
    }

    Mode GetMode() const { return mode; }
    T ConstantMin() const { return constantMin; }
    T ConstantMax() const { return constantMax; }
    T Lowest() const requires std::same_as<T, float> {
        return constantMin < constantMax ? constantMin : constantMax;
    }
    T Highest() const requires std::same_as<T, float> {
        return constantMin < constantMax ? constantMax : constantMin;
    }

    // `random01` is the caller's draw in [0, 1), so the value needs no generator of its own.
    T Evaluate(float random01) const {
        if (mode == Mode::Constant) {
            return constantMin;
        }
        if constexpr (std::same_as<T, Color>) {
            return Color::Lerp(constantMin, constantMax, random01);
        } else {
            return constantMin + (constantMax - constantMin) * random01;
        }
    }

    // Brings both ends into [low, high] (a NaN end becomes `low`); true when something changed.
    bool Clamp(float low, float high) requires std::same_as<T, float> {
        const float a = std::isnan(constantMin) ? low : std::clamp(constantMin, low, high);
        const float b = std::isnan(constantMax) ? low : std::clamp(constantMax, low, high);
        // Compare bit-for-bit in effect: a NaN end always counts as changed.
        const bool changed = !(a == constantMin) || !(b == constantMax);
        constantMin = a;
        constantMax = b;
        return changed;
    }

    // Reads the JSON forms of the value type (below). On a refusal `out` is untouched and `problem`
    // says why.
    static bool FromJson(const nlohmann::json& value, ParticleValueRange& out, std::string& problem);

    constexpr bool operator==(const ParticleValueRange&) const = default;

private:
    Mode mode = Mode::Constant;
    T constantMin{};
    T constantMax{};
};

using ParticleRange = ParticleValueRange<float>;
using ParticleColorRange = ParticleValueRange<Color>;

// A number (constant), [min, max], or {"min": a, "max": b}.
template <>
bool ParticleRange::FromJson(const nlohmann::json& value, ParticleRange& out, std::string& problem);
// A colour ("#RRGGBB", "#RRGGBBAA", [r, g, b(, a)]), or {"min": colour, "max": colour}.
template <>
bool ParticleColorRange::FromJson(const nlohmann::json& value, ParticleColorRange& out, std::string& problem);
