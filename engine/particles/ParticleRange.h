// A start value of a particle (lifetime, speed, size, rotation, burst count): one constant, or
// a value drawn between two constants for each particle.
#pragma once

#include <nlohmann/json.hpp>

#include <string>

class ParticleRange {
public:
    enum class Mode { Constant, RandomBetweenTwoConstants };

    constexpr ParticleRange() = default;
    // A plain number reads as a constant, so `main.startSpeed = 300;` says what it means.
    constexpr ParticleRange(float constant)  // NOLINT(google-explicit-constructor)
        : mode(Mode::Constant), constantMin(constant), constantMax(constant) {}
    // The order of the two ends does not matter: values fall between them either way.
    static constexpr ParticleRange Between(float a, float b) {
        ParticleRange range(a);
        range.mode = Mode::RandomBetweenTwoConstants;
        range.constantMax = b;
        return range;
    }

    Mode GetMode() const { return mode; }
    float ConstantMin() const { return constantMin; }
    float ConstantMax() const { return constantMax; }
    float Lowest() const { return constantMin < constantMax ? constantMin : constantMax; }
    float Highest() const { return constantMin < constantMax ? constantMax : constantMin; }

    // `random01` is the caller's draw in [0, 1), so the value needs no generator of its own.
    float Evaluate(float random01) const {
        return mode == Mode::Constant ? constantMin : constantMin + (constantMax - constantMin) * random01;
    }

    // Brings both ends into [low, high] (a NaN end becomes `low`); true when something changed.
    bool Clamp(float low, float high);

    // A number (constant), [min, max], or {"min": a, "max": b}. On a refusal `out` is untouched
    // and `problem` says why.
    static bool FromJson(const nlohmann::json& value, ParticleRange& out, std::string& problem);

    constexpr bool operator==(const ParticleRange&) const = default;

private:
    Mode mode = Mode::Constant;
    float constantMin = 0;
    float constantMax = 0;
};
