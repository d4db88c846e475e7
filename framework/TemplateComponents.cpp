// The template readers of the engine's components.
#include "framework/TemplateComponents.h"

#include <string>

#include "engine/Button.h"
#include "engine/Canvas.h"
#include "engine/CanvasScaler.h"
#include "engine/ComponentRegistry.h"
#include "engine/EventTrigger.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Log.h"
#include "engine/ParticleSystem.h"
#include "engine/ParticleSystemRenderer.h"
#include "engine/ScrollRect.h"
#include "engine/Sprite.h"
#include "engine/Text.h"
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

int HexDigit(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

Component* MakeImage(GameObject& object, const nlohmann::json& fields) {
    auto* image = object.AddComponent<Image>();
    const std::string sprite = Value<std::string>(fields, "sprite", "");
    if (!sprite.empty()) {
        image->SetSprite(ResMgr::Instance()->GetAssetCache<Sprite>(sprite));
    }
    Color color = image->GetColor();
    if (fields.contains("color") && TemplateComponents::ReadColor(fields["color"], color)) {
        image->SetColor(color);
    }
    image->SetRaycastTarget(Value(fields, "raycastTarget", true));
    image->SetPreserveAspect(Value(fields, "preserveAspect", false));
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
    if (fields.contains("color") && TemplateComponents::ReadColor(fields["color"], color)) {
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

bool TemplateComponents::ReadColor(const nlohmann::json& value, Color& out) {
    if (value.is_string()) {
        const std::string hex = value.get<std::string>();
        if ((hex.size() != 7 && hex.size() != 9) || hex[0] != '#') {
            return false;
        }
        float channels[4] = {1, 1, 1, 1};
        for (std::size_t i = 0; i * 2 + 1 < hex.size(); ++i) {
            const int high = HexDigit(hex[1 + i * 2]);
            const int low = HexDigit(hex[2 + i * 2]);
            if (high < 0 || low < 0) {
                return false;
            }
            channels[i] = static_cast<float>(high * 16 + low) / 255.0f;
        }
        out = {channels[0], channels[1], channels[2], channels[3]};
        return true;
    }
    if (value.is_array() && (value.size() == 3 || value.size() == 4)) {
        float channels[4] = {1, 1, 1, 1};
        for (std::size_t i = 0; i < value.size(); ++i) {
            if (!value[i].is_number()) {
                return false;
            }
            channels[i] = std::clamp(value[i].get<float>(), 0.0f, 1.0f);
        }
        out = {channels[0], channels[1], channels[2], channels[3]};
        return true;
    }
    return false;
}

void TemplateComponents::Register() {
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
