// The start colour of a particle: one colour, or a colour drawn between two colours for each
// particle (both ends blended by the same draw, so the hues between them stay on the line).
#pragma once

#include <nlohmann/json.hpp>

#include <string>

#include "engine/math/Color.h"

class ParticleColorRange {
public:
    enum class Mode { Constant, RandomBetweenTwoColors };

    constexpr ParticleColorRange() = default;
    constexpr ParticleColorRange(Color constant)  // NOLINT(google-explicit-constructor)
        : mode(Mode::Constant), colorMin(constant), colorMax(constant) {}
    static constexpr ParticleColorRange Between(Color a, Color b) {
        ParticleColorRange range(a);
        range.mode = Mode::RandomBetweenTwoColors;
        range.colorMax = b;
        return range;
    }

    Mode GetMode() const { return mode; }
    Color ColorMin() const { return colorMin; }
    Color ColorMax() const { return colorMax; }

    // `random01` is the caller's draw in [0, 1).
    Color Evaluate(float random01) const {
        return mode == Mode::Constant ? colorMin : Color::Lerp(colorMin, colorMax, random01);
    }

    // A colour ("#RRGGBB", "#RRGGBBAA", [r, g, b(, a)]), or {"min": colour, "max": colour}.
    static bool FromJson(const nlohmann::json& value, ParticleColorRange& out, std::string& problem);

    constexpr bool operator==(const ParticleColorRange&) const = default;

private:
    Mode mode = Mode::Constant;
    Color colorMin;
    Color colorMax;
};
