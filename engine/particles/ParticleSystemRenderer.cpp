// Checked setters and the template fields of the particle renderer settings.
#include "engine/particles/ParticleSystemRenderer.h"

#include <algorithm>
#include <cmath>

#include "engine/assets/JsonFieldReader.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace {

// Keeps the renderer's settings within their limits, whether they come from code or from a
// template. The setters pull an out-of-range number to the nearest bound and log it, while an
// empty layer name is refused and the old one stays. ReadFields sends the layer name through its
// setter but gives the numeric limits straight to the JSON reader. Warnings carry the owning
// object's name.
float ClampSetting(float value, float high, const std::string& owner, const char* name) {
    const float fixed = std::isnan(value) ? 0.0f : std::clamp(value, 0.0f, high);
    // Written as a negated equality because NaN compares unequal to everything: a NaN input
    // becomes 0 and is still logged. A value of 250 against a high of 100 is stored as 100.
    if (!(fixed == value)) {
        Log::Warning(owner + ": " + name + " = " + std::to_string(value) + " is outside 0.." +
                     std::to_string(high) + "; clamped");
    }
    return fixed;
}

}  // namespace

std::string ParticleSystemRenderer::OwnerName() const {
    const GameObject* object = GetGameObject();
    // The "?" stands in when the component has no game object, so a warning can still be built.
    return "ParticleSystemRenderer on " + (object != nullptr ? object->GetName() : std::string("?"));
}

void ParticleSystemRenderer::SetSortingLayerName(std::string value) {
    if (value.empty()) {
        Log::Warning(OwnerName() + ": an empty sorting layer name is refused; kept \"" + sortingLayerName +
                     "\"");
        return;
    }
    sortingLayerName = std::move(value);
}

void ParticleSystemRenderer::SetSortingOrder(int value) {
    const int fixed = std::clamp(value, MIN_SORTING_ORDER, MAX_SORTING_ORDER);
    if (fixed != value) {
        Log::Warning(OwnerName() + ": sorting order " + std::to_string(value) + " is outside " +
                     std::to_string(MIN_SORTING_ORDER) + ".." + std::to_string(MAX_SORTING_ORDER) +
                     "; clamped");
    }
    sortingOrder = fixed;
}

void ParticleSystemRenderer::SetLengthScale(float value) {
    lengthScale = ClampSetting(value, MAX_LENGTH_SCALE, OwnerName(), "lengthScale");
}

void ParticleSystemRenderer::SetVelocityScale(float value) {
    velocityScale = ClampSetting(value, MAX_VELOCITY_SCALE, OwnerName(), "velocityScale");
}

void ParticleSystemRenderer::ReadFields(const nlohmann::json& fields) {
    const JsonFieldReader reader(fields, OwnerName());
    std::string layer;
    // Read into a local first, so that an empty name in the template meets the setter's refusal
    // instead of overwriting the current layer.
    if (reader.String("sortingLayerName", layer)) {
        SetSortingLayerName(std::move(layer));
    }
    reader.Int("sortingOrder", sortingOrder, MIN_SORTING_ORDER, MAX_SORTING_ORDER);
    reader.String("sprite", sprite);
    reader.Enum("renderMode", renderMode,
                {{"Billboard", RenderMode::Billboard}, {"Stretch", RenderMode::Stretch}});
    reader.Float("lengthScale", lengthScale, 0, MAX_LENGTH_SCALE);
    reader.Float("velocityScale", velocityScale, 0, MAX_VELOCITY_SCALE);
    reader.String("material", materialName);
}
