// The easing curves. Back uses the usual overshoot 1.70158 (10 % past the end for Out); Elastic
// uses period 0.3 with amplitude 1 (InOut stretches the period by 1.5 so that each half keeps the
// same number of swings); Bounce is the four-arc curve with restitution 7.5625 over 2.75.
#include "engine/tween/Ease.h"

#include <array>
#include <cmath>
#include <numbers>
#include <utility>

namespace {

// Turns tween progress into eased progress and maps each curve to and from its text name.
// EvaluateEase is the entry point: it settles progress at or beyond either end itself, so the
// formulas behind it run only for t strictly between 0 and 1. Evaluate then picks the curve,
// sharing helpers where a family differs only by exponent or period. The name functions both scan
// one table, so a name written by one is read back by the other. Nothing here keeps state between
// calls.
constexpr float PI = std::numbers::pi_v<float>;
constexpr float BACK_OVERSHOOT = 1.70158f;
// The InOut variant scales the overshoot so that each half overshoots by the same 10 %.
constexpr float BACK_OVERSHOOT_IN_OUT = BACK_OVERSHOOT * 1.525f;
constexpr float ELASTIC_PERIOD = 0.3f;
constexpr float ELASTIC_PERIOD_IN_OUT = ELASTIC_PERIOD * 1.5f;
// This is 2.75 squared, which makes the first arc reach exactly 1 at t = 1 / 2.75; changing one
// constant without the other opens a gap between arcs.
constexpr float BOUNCE_N = 7.5625f;
constexpr float BOUNCE_D = 2.75f;

float Power(float t, int n) {
    float result = 1;
    for (int i = 0; i < n; ++i) {
        result *= t;
    }
    return result;
}

float InPower(float t, int n) {
    return Power(t, n);
}
float OutPower(float t, int n) {
    // The In curve turned half a circle: for n = 2, t = 0.25 gives 1 - 0.75 * 0.75 = 0.4375.
    return 1 - Power(1 - t, n);
}
float InOutPower(float t, int n) {
    // Both halves are the In curve, the second mirrored, joined at (0.5, 0.5).
    return t < 0.5f ? Power(2 * t, n) / 2 : 1 - Power(2 - 2 * t, n) / 2;
}

// Each later arc is the same parabola, moved to its own centre and raised so that it meets its
// neighbours at 1. The second spans 0.5 / 2.75 either side of its centre, where the parabola adds
// 0.25 to the 0.75. A branch shifts t only just before it returns, so the later tests still see
// the original t.
float OutBounce(float t) {
    if (t < 1 / BOUNCE_D) {
        return BOUNCE_N * t * t;
    }
    if (t < 2 / BOUNCE_D) {
        t -= 1.5f / BOUNCE_D;
        return BOUNCE_N * t * t + 0.75f;
    }
    if (t < 2.5f / BOUNCE_D) {
        t -= 2.25f / BOUNCE_D;
        return BOUNCE_N * t * t + 0.9375f;
    }
    t -= 2.625f / BOUNCE_D;
    return BOUNCE_N * t * t + 0.984375f;
}

// With amplitude 1 the phase shift that makes the curve start at 0 is a quarter period.
float InElastic(float t, float period) {
    const float shift = period / 4;
    return -std::exp2(10 * (t - 1)) * std::sin((t - 1 - shift) * 2 * PI / period);
}

// Equals 1 - InElastic(1 - t, period). At t = 0 the sine is -1, so the result is 0, which lets
// InOutElastic join its halves at 0.5.
float OutElastic(float t, float period) {
    const float shift = period / 4;
    return std::exp2(-10 * t) * std::sin((t - shift) * 2 * PI / period) + 1;
}

// There is no default case; a value outside the enumerators falls through to the final return and
// behaves as Linear.
float Evaluate(Ease ease, float t) {
    switch (ease) {
        case Ease::Linear:
            return t;
        case Ease::InQuad:
            return InPower(t, 2);
        case Ease::OutQuad:
            return OutPower(t, 2);
        case Ease::InOutQuad:
            return InOutPower(t, 2);
        case Ease::InCubic:
            return InPower(t, 3);
        case Ease::OutCubic:
            return OutPower(t, 3);
        case Ease::InOutCubic:
            return InOutPower(t, 3);
        case Ease::InQuart:
            return InPower(t, 4);
        case Ease::OutQuart:
            return OutPower(t, 4);
        case Ease::InOutQuart:
            return InOutPower(t, 4);
        case Ease::InQuint:
            return InPower(t, 5);
        case Ease::OutQuint:
            return OutPower(t, 5);
        case Ease::InOutQuint:
            return InOutPower(t, 5);
        case Ease::InSine:
            return 1 - std::cos(t * PI / 2);
        case Ease::OutSine:
            return std::sin(t * PI / 2);
        case Ease::InOutSine:
            return (1 - std::cos(t * PI)) / 2;
        case Ease::InExpo:
            return std::exp2(10 * t - 10);
        case Ease::OutExpo:
            return 1 - std::exp2(-10 * t);
        case Ease::InOutExpo:
            // Both branches tend to 0.5 at the middle; t = 0.25 gives 2^-5 / 2 = 0.015625.
            return t < 0.5f ? std::exp2(20 * t - 10) / 2 : (2 - std::exp2(10 - 20 * t)) / 2;
        case Ease::InCirc:
            return 1 - std::sqrt(1 - t * t);
        case Ease::OutCirc:
            // The root needs t within 0 to 1; outside that range its argument can turn negative
            // and give NaN.
            return std::sqrt(1 - (t - 1) * (t - 1));
        case Ease::InOutCirc:
            return t < 0.5f ? (1 - std::sqrt(1 - 4 * t * t)) / 2
                            : (std::sqrt(1 - (2 - 2 * t) * (2 - 2 * t)) + 1) / 2;
        case Ease::InBack:
            // Dips below 0 before rising: t = 0.5 gives 0.25 * (1.35079 - 1.70158), about -0.088,
            // so callers must accept results outside 0 to 1.
            return t * t * ((BACK_OVERSHOOT + 1) * t - BACK_OVERSHOOT);
        case Ease::OutBack: {
            const float u = t - 1;
            return u * u * ((BACK_OVERSHOOT + 1) * u + BACK_OVERSHOOT) + 1;
        }
        case Ease::InOutBack: {
            const float s = BACK_OVERSHOOT_IN_OUT;
            if (t < 0.5f) {
                const float u = 2 * t;
                return u * u * ((s + 1) * u - s) / 2;
            }
            // Here u runs from -1 to 0; at u = -1 the bracket is -1, giving (-1 + 2) / 2 = 0.5,
            // where the first half ends.
            const float u = 2 * t - 2;
            return (u * u * ((s + 1) * u + s) + 2) / 2;
        }
        case Ease::InElastic:
            return InElastic(t, ELASTIC_PERIOD);
        case Ease::OutElastic:
            return OutElastic(t, ELASTIC_PERIOD);
        case Ease::InOutElastic:
            return t < 0.5f ? InElastic(2 * t, ELASTIC_PERIOD_IN_OUT) / 2
                            : (OutElastic(2 * t - 1, ELASTIC_PERIOD_IN_OUT) + 1) / 2;
        case Ease::InBounce:
            return 1 - OutBounce(1 - t);
        case Ease::OutBounce:
            return OutBounce(t);
        case Ease::InOutBounce:
            return t < 0.5f ? (1 - OutBounce(1 - 2 * t)) / 2 : (1 + OutBounce(2 * t - 1)) / 2;
    }
    return t;
}

// The size must match the number of entries: a larger one would leave null names at the end, which
// the string comparison in EaseFromName cannot take.
constexpr std::array<std::pair<Ease, const char*>, 31> NAMES{{
    {Ease::Linear, "Linear"},           {Ease::InQuad, "InQuad"},
    {Ease::OutQuad, "OutQuad"},         {Ease::InOutQuad, "InOutQuad"},
    {Ease::InCubic, "InCubic"},         {Ease::OutCubic, "OutCubic"},
    {Ease::InOutCubic, "InOutCubic"},   {Ease::InQuart, "InQuart"},
    {Ease::OutQuart, "OutQuart"},       {Ease::InOutQuart, "InOutQuart"},
    {Ease::InQuint, "InQuint"},         {Ease::OutQuint, "OutQuint"},
    {Ease::InOutQuint, "InOutQuint"},   {Ease::InSine, "InSine"},
    {Ease::OutSine, "OutSine"},         {Ease::InOutSine, "InOutSine"},
    {Ease::InExpo, "InExpo"},           {Ease::OutExpo, "OutExpo"},
    {Ease::InOutExpo, "InOutExpo"},     {Ease::InCirc, "InCirc"},
    {Ease::OutCirc, "OutCirc"},         {Ease::InOutCirc, "InOutCirc"},
    {Ease::InBack, "InBack"},           {Ease::OutBack, "OutBack"},
    {Ease::InOutBack, "InOutBack"},     {Ease::InElastic, "InElastic"},
    {Ease::OutElastic, "OutElastic"},   {Ease::InOutElastic, "InOutElastic"},
    {Ease::InBounce, "InBounce"},       {Ease::OutBounce, "OutBounce"},
    {Ease::InOutBounce, "InOutBounce"},
}};

}  // namespace

float EvaluateEase(Ease ease, float t) {
    // Pinned ends: the formulas of Expo and Elastic only approach 0 and 1.
    if (!(t > 0)) {
        // The negated test also catches NaN, which compares false with everything, so it yields 0
        // instead of spreading through the formulas.
        return 0;
    }
    if (t >= 1) {
        return 1;
    }
    return Evaluate(ease, t);
}

const char* EaseName(Ease ease) {
    for (const auto& [value, name] : NAMES) {
        if (value == ease) {
            return name;
        }
    }
    // An unlisted value gets the name of the curve that Evaluate falls back to.
    return "Linear";
}

std::optional<Ease> EaseFromName(std::string_view name) {
    for (const auto& [value, text] : NAMES) {
        // Compares the whole text, case included, so "inquad" or an empty name finds nothing and
        // the caller gets nullopt.
        if (name == text) {
            return value;
        }
    }
    return std::nullopt;
}
