// Range clamping and the JSON forms of a particle start value.
#include "engine/particles/ParticleRange.h"

#include <algorithm>
#include <cmath>

namespace {

// Validates particle start values, both when they are read from JSON and when they are held to
// limits. FromJson tries each accepted form in turn and takes finite numbers only, without
// checking limits; callers follow up with Clamp, which also copes with NaN set by code.
float ClampOne(float value, float low, float high) {
    if (std::isnan(value)) {
        return low;
    }
    return std::clamp(value, low, high);
}

bool ReadNumber(const nlohmann::json& value, float& out) {
    if (!value.is_number()) {
        return false;
    }
    const double number = value.get<double>();
    if (!std::isfinite(number)) {
        return false;
    }
    out = static_cast<float>(number);
    return true;
}

}  // namespace

bool ParticleRange::Clamp(float low, float high) {
    const float a = ClampOne(constantMin, low, high);
    const float b = ClampOne(constantMax, low, high);
    // Compare bit-for-bit in effect: a NaN end always counts as changed.
    const bool changed = !(a == constantMin) || !(b == constantMax);
    constantMin = a;
    constantMax = b;
    return changed;
}

bool ParticleRange::FromJson(const nlohmann::json& value, ParticleRange& out, std::string& problem) {
    float a = 0;
    float b = 0;
    if (ReadNumber(value, a)) {
        out = ParticleRange(a);
        return true;
    }
    if (value.is_array() && value.size() == 2 && ReadNumber(value[0], a) && ReadNumber(value[1], b)) {
        out = Between(a, b);
        return true;
    }
    if (value.is_object() && value.contains("min") && value.contains("max") && ReadNumber(value["min"], a) &&
        ReadNumber(value["max"], b)) {
        out = Between(a, b);
        return true;
    }
    problem = "must be a number, [min, max] or {\"min\": a, \"max\": b}, got " + value.dump();
    return false;
}
