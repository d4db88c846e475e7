// Easing curves for tweens and sequences: the standard In/Out/InOut families, written from their
// textbook definitions, and the lookup from a curve's standard name ("OutBack") used by templates.
#pragma once

#include <optional>
#include <string_view>

enum class Ease {
    Linear,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InQuint,
    OutQuint,
    InOutQuint,
    InSine,
    OutSine,
    InOutSine,
    InExpo,
    OutExpo,
    InOutExpo,
    InCirc,
    OutCirc,
    InOutCirc,
    InBack,
    OutBack,
    InOutBack,
    InElastic,
    OutElastic,
    InOutElastic,
    InBounce,
    OutBounce,
    InOutBounce,
};

// Maps progress t in 0..1 to eased progress. Every curve gives exactly 0 at t <= 0 and exactly 1 at
// t >= 1, so a tween lands on its end value; Back and Elastic leave 0..1 in between.
float EvaluateEase(Ease ease, float t);

// The standard name of a curve ("InOutSine") and back; an unknown name gives nothing.
const char* EaseName(Ease ease);
std::optional<Ease> EaseFromName(std::string_view name);
