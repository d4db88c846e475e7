// The template readers of the engine's components.
#include "framework/TemplateComponents.h"

#include <algorithm>
#include <limits>
#include <string>

#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/JsonFieldReader.h"
#include "engine/assets/ObjectTemplate.h"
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

// Builds engine components from the JSON fields of object templates. Register gives
// ComponentRegistry one maker per type name; a maker attaches its component to the object it is
// given, then sets it up from the fields. Makers read plain fields through Value and Number, which
// return a fallback when a field is absent or of the wrong type, so one bad field does not cost
// the whole component. Sprites, materials and fonts named by key are looked up through ResMgr, and
// the public readers at the end offer the same rules to other component types.
void WarnField(const nlohmann::json& fields, const char* key, const std::string& problem) {
    const auto type = fields.find("type");
    Log::Warning("Template field " +
                 (type != fields.end() && type->is_string() ? type->get<std::string>() + "." : "") + key +
                 " " + problem);
}

// A number is read as a double and kept only inside [min, max], so that no conversion of a huge
// or fractional number overflows on its way to the drawing.
template <class T>
T Number(const nlohmann::json& fields, const char* key, T fallback, double min, double max) {
    const auto it = fields.find(key);
    if (it == fields.end() || !it->is_number()) {
        return fallback;
    }
    const double number = it->get<double>();
    // Written as a negated test so that a NaN, for which both comparisons are false, falls back
    // too.
    if (!(number >= min && number <= max)) {
        WarnField(fields, key,
                  "= " + it->dump() + " is outside " + std::to_string(min) + ".." + std::to_string(max) +
                      "; the default stays");
        return fallback;
    }
    // For a whole-number T the fraction is cut off towards zero: 2.7 becomes 2 and -2.7 becomes
    // -2.
    return static_cast<T>(number);
}

// The branch is chosen by T at compile time. bool has to come before the arithmetic test because
// it is an arithmetic type as well. Text callers must write Value<std::string>, since a bare
// literal as fallback would make T a const char pointer.
template <class T>
T Value(const nlohmann::json& fields, const char* key, T fallback) {
    if constexpr (std::is_same_v<T, bool>) {
        const auto it = fields.find(key);
        return it != fields.end() && it->is_boolean() ? it->get<bool>() : fallback;
    } else if constexpr (std::is_arithmetic_v<T>) {
        // lowest() and not min(), which for float is the smallest positive value and would shut
        // out zero and negatives. For a 32-bit int, 3e9 exceeds 2147483647, so the fallback is
        // returned with a warning.
        return Number(fields, key, fallback, static_cast<double>(std::numeric_limits<T>::lowest()),
                      static_cast<double>(std::numeric_limits<T>::max()));
    } else {
        const auto it = fields.find(key);
        return it != fields.end() && it->is_string() ? it->get<std::string>() : fallback;
    }
}

// Sort orders of the shipped screens lie in 0..33.
constexpr double MAX_SORTING_ORDER = 32767;

// The image is attached first and then set in steps; fields that are absent leave the sprite and
// colour as the new component has them.
Component* MakeImage(GameObject& object, const nlohmann::json& fields) {
    auto* image = object.AddComponent<Image>();
    const std::string sprite = Value<std::string>(fields, "sprite", "");
    if (!sprite.empty()) {
        image->SetSprite(ResMgr::Instance()->GetAssetCache<Sprite>(sprite));
    }
    Color color = image->GetColor();
    // contains must be tested first: fields is const, and operator[] on a const JSON object is
    // undefined for a missing key.
    if (fields.contains("color") && JsonFieldReader::ParseColor(fields["color"], color)) {
        image->SetColor(color);
    }
    image->SetRaycastTarget(Value(fields, "raycastTarget", true));
    image->SetPreserveAspect(Value(fields, "preserveAspect", false));
    image->SetCropToFill(Value(fields, "cropToFill", false));
    // An array that does not have exactly four entries is ignored, and the image type is then left
    // alone. Four entries make the image sliced, even when they are all zero.
    if (const auto border = fields.find("border"); border != fields.end() && border->is_array() && border->size() == 4) {
        float values[4] = {0, 0, 0, 0};
        for (std::size_t i = 0; i < 4; ++i) {
            // An entry that is not a number counts as 0, and negatives are raised to 0 without a
            // warning: [12, "x", -3, 8] gives 12, 0, 0, 8. The clamp works on the double, before
            // the narrowing to float.
            const double wanted = (*border)[i].is_number() ? (*border)[i].get<double>() : 0.0;
            values[i] = static_cast<float>(
                std::clamp(wanted, 0.0, static_cast<double>(ObjectTemplate::MAX_RECT_SIZE)));
            if (wanted > ObjectTemplate::MAX_RECT_SIZE) {
                WarnField(fields, "border", "= " + border->dump() + " is larger than a rect may be; clamped");
            }
        }
        image->SetBorder({values[0], values[1], values[2], values[3]});
        image->SetType(Image::Type::SLICED);
    }
    // Comes after the sprite is set, as the native size is that of the sprite.
    if (Value(fields, "nativeSize", false)) {
        image->SetNativeSize();
    }
    return image;
}

Component* MakeText(GameObject& object, const nlohmann::json& fields) {
    auto* text = object.AddComponent<Text>();
    text->SetText(Value<std::string>(fields, "text", ""));
    const std::string font = Value<std::string>(fields, "font", "ARIAL_ROUNDED_MT_PRO");
    // The two reserved names pick fonts held by Model_Font; any other value is taken as an asset
    // key. An absent field uses the second reserved name.
    if (font == "DEFAULT") {
        text->SetFont(Model_Font::Instance()->GetFont(Model_Font::FontType::DEFAULT));
    } else if (font == "ARIAL_ROUNDED_MT_PRO") {
        text->SetFont(Model_Font::Instance()->GetFont(Model_Font::FontType::ARIAL_ROUNDED_MT_PRO));
    } else {
        text->SetFont(ResMgr::Instance()->GetAssetCache<Font>(font));
    }
    // Two limits apply in turn. Number rejects values outside 0..1e6, so -5 gives a warning and
    // the default 40; the clamp then silently pulls the rest into 1..400, so 0 becomes 1 and 900
    // becomes 400.
    text->SetFontSize(std::clamp(Number(fields, "fontSize", 40.0f, 0, 1e6), 1.0f, 400.0f));
    Color color = text->GetColor();
    if (fields.contains("color") && JsonFieldReader::ParseColor(fields["color"], color)) {
        text->SetColor(color);
    }
    // Preset so that SetAlignment has a defined value to take even when the name below is not
    // recognised; that case only logs a warning.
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
    // Both resolvers ask for ResMgr::Instance() at each lookup and do not capture a pointer, so
    // registering neither creates the manager nor ties the resolvers to one instance.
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
        // The literal 0 makes T an int. An order beyond the limit is not clamped but replaced:
        // 40000 gives 0 and a warning.
        canvas->SetSortingOrder(Number(fields, "sortingOrder", 0, -MAX_SORTING_ORDER, MAX_SORTING_ORDER));
        canvas->SetOverrideSorting(Value(fields, "overrideSorting", true));
        return canvas;
    });
    ComponentRegistry::Register("CanvasScaler", [](GameObject& object, const nlohmann::json& fields) -> Component* {
        auto* scaler = object.AddComponent<CanvasScaler>();
        // Any value other than the exact text "MatchWidth", a misspelt one included, selects
        // EXPAND without a warning.
        scaler->SetMode(Value<std::string>(fields, "mode", "Expand") == "MatchWidth" ? CanvasScaler::ScaleMode::MATCH_WIDTH
                                                                                    : CanvasScaler::ScaleMode::EXPAND);
        return scaler;
    });
    ComponentRegistry::Register("EventTrigger", [](GameObject& object, const nlohmann::json&) -> Component* {
        return object.AddComponent<EventTrigger>();
    });
    ComponentRegistry::Register("InputField", [](GameObject& object, const nlohmann::json& fields) -> Component* {
        auto* field = object.AddComponent<InputField>();
        // A negative limit is raised to 0, which means no limit.
        field->characterLimit = std::max(0, Value(fields, "characterLimit", 0));
        field->digitsOnly = Value(fields, "digitsOnly", false);
        return field;
    });
    ComponentRegistry::Register("ScrollRect", [](GameObject& object, const nlohmann::json& fields) -> Component* {
        auto* scroll = object.AddComponent<ScrollRect>();
        const std::string content = Value<std::string>(fields, "content", "");
        if (!content.empty()) {
            // The node is looked up at this moment, so it must already exist below the scroll view
            // when this maker runs. If it is not found, the warning is logged and the content is
            // set to null.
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
        // The particle types parse the whole field object themselves, so a new particle field
        // needs no change here.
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
    // Each call makes a separate Material, even for the same key, so two objects never share the
    // one returned here.
    return asset != nullptr ? std::make_shared<Material>(*asset) : nullptr;
}

// Works on an image the caller has already attached. The sprite and colour steps match those in
// MakeImage, so a change to the rules there belongs here too.
void TemplateComponents::ReadTintAndSprite(Image& image, const nlohmann::json& fields) {
    const std::string sprite = Value<std::string>(fields, "sprite", "");
    if (!sprite.empty()) {
        image.SetSprite(ResMgr::Instance()->GetAssetCache<Sprite>(sprite));
    }
    Color color = image.GetColor();
    if (fields.contains("color") && JsonFieldReader::ParseColor(fields["color"], color)) {
        image.SetColor(color);
    }
    // The default is the opposite of the one in MakeImage, so the same template field left out
    // gives a different result here.
    image.SetRaycastTarget(Value(fields, "raycastTarget", false));
}

float TemplateComponents::FloatField(const nlohmann::json& fields, const char* key, float fallback) {
    // T is float here, so a number beyond float's range, such as 1e39, also gives the fallback,
    // with a warning.
    return Value(fields, key, fallback);
}
