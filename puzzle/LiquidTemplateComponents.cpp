// The template readers of the liquid and the stream.
#include "puzzle/LiquidTemplateComponents.h"

#include <algorithm>

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "framework/TemplateComponents.h"
#include "puzzle/FlowImage.h"
#include "puzzle/LiquidImage.h"

namespace {

// Turns template fields into liquid and stream drawers. Register puts two factory functions into
// the component registry under their template names, and each factory adds its component to the
// object, then fills in tint, sprite and material.
Component* MakeLiquidImage(GameObject& object, const nlohmann::json& fields) {
    auto* image = object.AddComponent<LiquidImage>();
    TemplateComponents::ReadTintAndSprite(*image, fields);
    // The radius is in widths of the rect and 0.5 is already a half circle, so a template's 0.8
    // becomes 0.5 and -1 becomes 0.
    image->SetBottomRadius(std::clamp(TemplateComponents::FloatField(fields, "bottomRadius", 0.5f), 0.0f, 0.5f));
    image->SetMaterial(TemplateComponents::MaterialCopy(fields));
    return image;
}

Component* MakeFlowImage(GameObject& object, const nlohmann::json& fields) {
    auto* image = object.AddComponent<FlowImage>();
    TemplateComponents::ReadTintAndSprite(*image, fields);
    image->SetMaterial(TemplateComponents::MaterialCopy(fields));
    return image;
}

}  // namespace

void LiquidTemplateComponents::Register() {
    TemplateComponents::Register();
    ComponentRegistry::Register("LiquidImage", MakeLiquidImage);
    ComponentRegistry::Register("FlowImage", MakeFlowImage);
}
