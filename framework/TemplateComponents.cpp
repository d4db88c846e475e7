// The template readers of the engine's components.
#include "framework/TemplateComponents.h"

#include <string>

#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/JsonFieldReader.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/particles/ParticleDrawer.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/particles/ParticleSystemRenderer.h"
#include "engine/render/Canvas.h"
#include "engine/render/CanvasScaler.h"
#include "engine/render/Material.h"
#include "engine/render/MaterialTextures.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "framework/Model_Font.h"
#include "framework/ResMgr.h"

namespace {

template <class T>
T Value(const nlohmann::json& fields, const char* key, T fallback) {
    const auto it = fields.find(key);
    if (it == fields.end()) {
        return fallback;
    }
    if constexpr (std::is_same_v<T, bool>) {
        return it->is_boolean() ? it->get<bool>() : fallback;
    } else if constexpr (std::is_arithmetic_v<T>) {
        return it->is_number() ? it->get<T>() : fallback;
    } else {
        return it->is_string() ? it->get<std::string>() : fallback;
    }
}

Component* MakeImage(GameObject& object, const nlohmann::json& fields) {
    auto* image = object.AddComponent<Image>();
    const std::string sprite = Value<std::string>(fields, "sprite", "");
    if (!sprite.empty()) {
        image->SetSprite(ResMgr::Instance()->GetAssetCache<Sprite>(sprite));
    }
    Color color = image->GetColor();
    if (fields.contains("color") && JsonFieldReader::ParseColor(fields["color"], color)) {
        image->SetColor(color);
    }
    image->SetRaycastTarget(Value(fields, "raycastTarget", true));
    image->SetPreserveAspect(Value(fields, "preserveAspect", false));
    image->SetCropToFill(Value(fields, "cropToFill", false));
    if (const auto border = fields.find("border"); border != fields.end() && border->is_array() && border->size() == 4) {
        float values[4] = {0, 0, 0, 0};
        for (std::size_t i = 0; i < 4; ++i) {
            values[i] = (*border)[i].is_number() ? std::max(0.0f, (*border)[i].get<float>()) : 0.0f;
        }
        image->SetBorder({values[0], values[1], values[2], values[3]});
        image->SetType(Image::Type::SLICED);
    }
    if (Value(fields, "nativeSize", false)) {
        image->SetNativeSize();
    }
    return image;
}

Component* MakeText(GameObject& object, const nlohmann::json& fields) {
    auto* text = object.AddComponent<Text>();
    text->SetText(Value<std::string>(fields, "text", ""));
    const std::string font = Value<std::string>(fields, "font", "ARIAL_ROUNDED_MT_PRO");
    if (font == "DEFAULT") {
        text->SetFont(Model_Font::Instance()->GetFont(Model_Font::FontType::DEFAULT));
    } else if (font == "ARIAL_ROUNDED_MT_PRO") {
        text->SetFont(Model_Font::Instance()->GetFont(Model_Font::FontType::ARIAL_ROUNDED_MT_PRO));
    } else {
        text->SetFont(ResMgr::Instance()->GetAssetCache<Font>(font));
    }
    text->SetFontSize(std::clamp(Value(fields, "fontSize", 40.0f), 1.0f, 400.0f));
    Color color = text->GetColor();
    if (fields.contains("color") && JsonFieldReader::ParseColor(fields["color"], color)) {
        text->SetColor(color);
    }
    Text::Alignment alignment = Text::Alignment::MIDDLE_CENTER;
    const std::string alignName = Value<std::string>(fields, "alignment", "MiddleCenter");
    if (!Text::ParseAlignment(alignName, alignment)) {
        Log::Warning("Text " + object.GetName() + " has the unknown alignment " + alignName);
    }
    text->SetAlignment(alignment);
    text->SetWrap(Value(fields, "wrap", true));
    text->SetRaycastTarget(Value(fields, "raycastTarget", false));
    return text;
}

}  // namespace

void TemplateComponents::Register() {
    MaterialTextures::SetResolver(
        [](const std::string& key) { return ResMgr::Instance()->GetAssetCache<Sprite>(key); });
    ParticleDrawer::SetSpriteResolver(
        [](const std::string& key) { return ResMgr::Instance()->GetAssetCache<Sprite>(key); });
    ComponentRegistry::Register("Image", MakeImage);
    ComponentRegistry::Register("Text", MakeText);
    ComponentRegistry::Register("Button", [](GameObject& object, const nlohmann::json& fields) -> Component* {
        auto* button = object.AddComponent<Button>();
        button->SetInteractable(Value(fields, "interactable", true));
        return button;
    });
    ComponentRegistry::Register("Canvas", [](GameObject& object, const nlohmann::json& fields) -> Component* {
        auto* canvas = object.AddComponent<Canvas>();
        canvas->SetSortingLayerName(Value<std::string>(fields, "sortingLayer", "Default"));
        canvas->SetSortingOrder(Value(fields, "sortingOrder", 0));
        canvas->SetOverrideSorting(Value(fields, "overrideSorting", true));
        return canvas;
    });
    ComponentRegistry::Register("CanvasScaler", [](GameObject& object, const nlohmann::json& fields) -> Component* {
        auto* scaler = object.AddComponent<CanvasScaler>();
        scaler->SetMode(Value<std::string>(fields, "mode", "Expand") == "MatchWidth" ? CanvasScaler::ScaleMode::MATCH_WIDTH
                                                                                    : CanvasScaler::ScaleMode::EXPAND);
        return scaler;
    });
    ComponentRegistry::Register("EventTrigger", [](GameObject& object, const nlohmann::json&) -> Component* {
        return object.AddComponent<EventTrigger>();
    });
    ComponentRegistry::Register("InputField", [](GameObject& object, const nlohmann::json& fields) -> Component* {
        auto* field = object.AddComponent<InputField>();
        field->characterLimit = std::max(0, Value(fields, "characterLimit", 0));
        field->digitsOnly = Value(fields, "digitsOnly", false);
        return field;
    });
    ComponentRegistry::Register("ScrollRect", [](GameObject& object, const nlohmann::json& fields) -> Component* {
        auto* scroll = object.AddComponent<ScrollRect>();
        const std::string content = Value<std::string>(fields, "content", "");
        if (!content.empty()) {
            GameObject* node = object.FindChild(content);
            if (node == nullptr) {
                Log::Warning("Scroll view " + object.GetName() + " has no content node " + content);
            }
            scroll->SetContent(node);
        }
        return scroll;
    });
    ComponentRegistry::Register("ParticleSystem", [](GameObject& object, const nlohmann::json& fields) -> Component* {
        auto* system = object.AddComponent<ParticleSystem>();
        system->ReadFields(fields);
        return system;
    });
    ComponentRegistry::Register("ParticleSystemRenderer",
                                [](GameObject& object, const nlohmann::json& fields) -> Component* {
                                    auto* renderer = object.AddComponent<ParticleSystemRenderer>();
                                    renderer->ReadFields(fields);
                                    return renderer;
                                });
}

std::shared_ptr<Material> TemplateComponents::MaterialCopy(const nlohmann::json& fields) {
    const std::string key = Value<std::string>(fields, "material", "");
    if (key.empty()) {
        return nullptr;
    }
    const std::shared_ptr<Material> asset = ResMgr::Instance()->GetAssetCache<Material>(key);
    return asset != nullptr ? std::make_shared<Material>(*asset) : nullptr;
}

void TemplateComponents::ReadTintAndSprite(Image& image, const nlohmann::json& fields) {
    const std::string sprite = Value<std::string>(fields, "sprite", "");
    if (!sprite.empty()) {
        image.SetSprite(ResMgr::Instance()->GetAssetCache<Sprite>(sprite));
    }
    Color color = image.GetColor();
    if (fields.contains("color") && JsonFieldReader::ParseColor(fields["color"], color)) {
        image.SetColor(color);
    }
    image.SetRaycastTarget(Value(fields, "raycastTarget", false));
}

float TemplateComponents::FloatField(const nlohmann::json& fields, const char* key, float fallback) {
    return Value(fields, key, fallback);
}
