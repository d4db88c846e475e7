// How the particles of the ParticleSystem on the same object are drawn: sorting layer and
// order, sprite, render mode and material. A system without one is not drawn.
//
// Template fields (ReadFields; every key optional, unknown keys ignored, bad values logged):
//   "sortingLayerName"  non-empty string ("Default")
//   "sortingOrder"      -32768..32767 (0)
//   "sprite"            asset key of the particle sprite, e.g. "GUI/Sprite/Effect/Confetti.png"
//                       ("" draws a plain square of the particle's colour)
//   "renderMode"        "Billboard" (upright sprites turned by the particle rotation) or
//                       "Stretch" (sprites stretched along the velocity) ("Billboard")
//   "lengthScale"       Stretch: length as a multiple of the size, 0..100 (2)
//   "velocityScale"     Stretch: extra length per unit of speed, 0..10 (0)
//   "material"          material name, "" for plain alpha blending ("")
#pragma once

#include <nlohmann/json.hpp>

#include <string>

#include "engine/core/Component.h"

class ParticleSystemRenderer : public Component {
public:
    static constexpr int MIN_SORTING_ORDER = -32768;
    static constexpr int MAX_SORTING_ORDER = 32767;
    static constexpr float MAX_LENGTH_SCALE = 100;
    static constexpr float MAX_VELOCITY_SCALE = 10;

    enum class RenderMode { Billboard, Stretch };

    const std::string& SortingLayerName() const { return sortingLayerName; }
    // An empty name is refused (logged): every drawn thing sits on a named layer.
    void SetSortingLayerName(std::string value);
    int SortingOrder() const { return sortingOrder; }
    // Clamped (logged) to MIN_SORTING_ORDER..MAX_SORTING_ORDER.
    void SetSortingOrder(int value);
    const std::string& Sprite() const { return sprite; }
    void SetSprite(std::string assetKey) { sprite = std::move(assetKey); }
    RenderMode GetRenderMode() const { return renderMode; }
    void SetRenderMode(RenderMode value) { renderMode = value; }
    float LengthScale() const { return lengthScale; }
    void SetLengthScale(float value);
    float VelocityScale() const { return velocityScale; }
    void SetVelocityScale(float value);
    const std::string& MaterialName() const { return materialName; }
    void SetMaterialName(std::string value) { materialName = std::move(value); }

    void ReadFields(const nlohmann::json& fields);

private:
    std::string OwnerName() const;

    std::string sortingLayerName = "Default";
    int sortingOrder = 0;
    std::string sprite;
    RenderMode renderMode = RenderMode::Billboard;
    float lengthScale = 2;
    float velocityScale = 0;
    std::string materialName;
};
