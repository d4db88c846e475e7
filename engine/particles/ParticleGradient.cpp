// Stop sorting and blending of the lifetime gradient, and its JSON form.
#include "engine/particles/ParticleGradient.h"

#include <algorithm>
#include <cmath>

#include "engine/assets/JsonFieldReader.h"
#include "engine/core/Log.h"

namespace {

// Stores and evaluates a gradient made of two separate stop lists, one for colour and one for
// alpha. SetKeys is the gate into the lists: it limits, fills, clamps and sorts them, and FromJson
// and Fade both go through it. Evaluate relies on that work, needing at least one stop in each
// list and times in ascending order.
float ClampTime(float t) {
    return std::isnan(t) ? 0.0f : std::clamp(t, 0.0f, 1.0f);
}

// The blend factor between the stops around `t` in a sorted list; `index` is the upper stop.
template <class Key>
float BlendBetween(const std::vector<Key>& keys, float t, std::size_t& index) {
    index = 0;
    // Stops at the first key not earlier than `t`. An index of 0 or keys.size() tells the caller
    // that `t` has no stop on one side, so the end stop is held.
    while (index < keys.size() && keys[index].time < t) {
        ++index;
    }
    if (index == 0 || index == keys.size()) {
        return 0;
    }
    const float span = keys[index].time - keys[index - 1].time;
    // Between stops at 0.2 and 0.6, a `t` of 0.3 gives 0.25.
    return span > 0 ? (t - keys[index - 1].time) / span : 1.0f;
}

bool ReadTime(const nlohmann::json& entry, float& time) {
    const auto it = entry.find("time");
    if (it == entry.end() || !it->is_number()) {
        return false;
    }
    // The range is not checked here, since SetKeys clamps the time later.
    time = static_cast<float>(it->get<double>());
    return std::isfinite(time);
}

}  // namespace

ParticleGradient::ParticleGradient() : colorKeys{{0, Color::White()}}, alphaKeys{{0, 1}} {}

ParticleGradient ParticleGradient::Fade(Color start, Color end) {
    ParticleGradient gradient;
    // The alphas go in as stops of their own, because Evaluate discards the alpha of the colour
    // stops.
    gradient.SetKeys({{0, start}, {1, end}}, {{0, start.a}, {1, end.a}});
    return gradient;
}

void ParticleGradient::SetKeys(std::vector<ColorKey> colorStops, std::vector<AlphaKey> alphaStops) {
    if (colorStops.size() > MAX_KEYS || alphaStops.size() > MAX_KEYS) {
        Log::Warning("Particle gradient: only the first " + std::to_string(MAX_KEYS) +
                     " colour and alpha stops are kept");
        // Cutting comes before sorting, so the first stops as listed survive, not the earliest in
        // time.
        colorStops.resize(std::min<std::size_t>(colorStops.size(), MAX_KEYS));
        alphaStops.resize(std::min<std::size_t>(alphaStops.size(), MAX_KEYS));
    }
    // Evaluate calls front() and back(), which need a stop to exist.
    if (colorStops.empty()) {
        colorStops.push_back({0, Color::White()});
    }
    if (alphaStops.empty()) {
        alphaStops.push_back({0, 1});
    }
    for (ColorKey& key : colorStops) {
        // Must come before the sort: a NaN time would break the ordering that std::stable_sort
        // requires.
        key.time = ClampTime(key.time);
    }
    for (AlphaKey& key : alphaStops) {
        key.time = ClampTime(key.time);
        key.alpha = std::isnan(key.alpha) ? 1.0f : std::clamp(key.alpha, 0.0f, 1.0f);
    }
    const auto byTime = [](const auto& x, const auto& y) { return x.time < y.time; };
    // Stability lets two stops at one time make a hard edge: at exactly that time the one listed
    // first shows, just after it the one listed last.
    std::stable_sort(colorStops.begin(), colorStops.end(), byTime);
    std::stable_sort(alphaStops.begin(), alphaStops.end(), byTime);
    colorKeys = std::move(colorStops);
    alphaKeys = std::move(alphaStops);
}

Color ParticleGradient::Evaluate(float t) const {
    t = ClampTime(t);
    std::size_t index = 0;
    float blend = BlendBetween(colorKeys, t, index);
    Color rgb;
    if (index == 0) {
        rgb = colorKeys.front().color;
    } else if (index == colorKeys.size()) {
        rgb = colorKeys.back().color;
    } else {
        rgb = Color::Lerp(colorKeys[index - 1].color, colorKeys[index].color, blend);
    }
    // `index` is overwritten here, so the colour has to be finished first; the two lists may
    // differ in length and times.
    blend = BlendBetween(alphaKeys, t, index);
    float alpha = 1;
    if (index == 0) {
        alpha = alphaKeys.front().alpha;
    } else if (index == alphaKeys.size()) {
        alpha = alphaKeys.back().alpha;
    } else {
        alpha = alphaKeys[index - 1].alpha + (alphaKeys[index].alpha - alphaKeys[index - 1].alpha) * blend;
    }
    return rgb.WithAlpha(alpha);
}

bool ParticleGradient::FromJson(const nlohmann::json& value, ParticleGradient& out, std::string& problem) {
    if (!value.is_object()) {
        problem = "must be an object with \"colorKeys\" and \"alphaKeys\", got " + value.dump();
        return false;
    }
    std::vector<ColorKey> colorStops;
    std::vector<AlphaKey> alphaStops;
    // A missing list stays empty and becomes white or alpha 1 in SetKeys; the stops `out` held
    // before are not kept.
    if (const auto it = value.find("colorKeys"); it != value.end()) {
        if (!it->is_array()) {
            problem = "colorKeys must be an array";
            return false;
        }
        for (const nlohmann::json& entry : *it) {
            ColorKey key;
            if (!entry.is_object() || !ReadTime(entry, key.time) || !entry.contains("color") ||
                !JsonFieldReader::ParseColor(entry["color"], key.color)) {
                problem = "colour stop must be {\"time\": t, \"color\": colour}, got " + entry.dump();
                return false;
            }
            colorStops.push_back(key);
        }
    }
    if (const auto it = value.find("alphaKeys"); it != value.end()) {
        if (!it->is_array()) {
            problem = "alphaKeys must be an array";
            return false;
        }
        for (const nlohmann::json& entry : *it) {
            AlphaKey key;
            if (!entry.is_object() || !ReadTime(entry, key.time) || !entry.contains("alpha") ||
                !entry["alpha"].is_number()) {
                problem = "alpha stop must be {\"time\": t, \"alpha\": a}, got " + entry.dump();
                return false;
            }
            key.alpha = static_cast<float>(entry["alpha"].get<double>());
            alphaStops.push_back(key);
        }
    }
    // Reached only when every stop has parsed, so a single bad entry refuses the whole gradient
    // and leaves `out` alone.
    out.SetKeys(std::move(colorStops), std::move(alphaStops));
    return true;
}
