// Registers the component types that object templates name, with the readers of their fields.
// Asset references in templates (sprites, fonts) are asset keys resolved through ResMgr.
//   Image:          sprite (key), color, raycastTarget, preserveAspect, nativeSize (bool)
//   Text:           text, font ("DEFAULT", "ARIAL_ROUNDED_MT_PRO" or a key), fontSize, color,
//                   alignment ("UpperLeft" ... "LowerRight"), wrap, raycastTarget (default false)
//   Button:         interactable
//   Canvas:         sortingLayer, sortingOrder, overrideSorting
//   CanvasScaler:   mode ("Expand" or "MatchWidth")
//   EventTrigger:   (no fields; entries are added by code)
//   InputField:     characterLimit (0: none), digitsOnly; it shows its text through the Text
//                   listed before it on the same node, and starts with that Text's text
//   ScrollRect:     content (path of the content node below the scroll view)
//   ParticleSystem, ParticleSystemRenderer: their own fields
// The game's own drawers register theirs on top (the tube's liquid: LiquidTemplateComponents).
// Colours are "#RRGGBB", "#RRGGBBAA" or [r, g, b] / [r, g, b, a] in 0..1.
#pragma once

#include <memory>

#include <nlohmann/json.hpp>

class Image;
class Material;

class TemplateComponents {
public:
    // Safe to call more than once.
    static void Register();

    // Field readers shared with the game's own component types.
    // The object's own copy of the material named by "material" (drawers change its
    // parameters per object); null when the field is absent or the asset is missing.
    static std::shared_ptr<Material> MaterialCopy(const nlohmann::json& fields);
    // "sprite", "color" and "raycastTarget" (default false) of an image.
    static void ReadTintAndSprite(Image& image, const nlohmann::json& fields);
    // A number field, or `fallback` when absent or not a number.
    static float FloatField(const nlohmann::json& fields, const char* key, float fallback);
};
