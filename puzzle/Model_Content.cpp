// Content themes: the palette, the theme materials and the liquid shape sprites.
#include "puzzle/Model_Content.h"

#include <cstdio>

#include "engine/render/Material.h"
#include "engine/render/Sprite.h"
#include "framework/ResMgr.h"

namespace {

// Builds the lookup tables for the liquid's looks. Enum values are turned into asset paths, the
// config constructors fetch the materials and sprites behind them, and the theme and shape maps
// are filled by the first lookup that needs them. The Get functions search those maps, so the
// first call pays for the loading, and an unknown key gives the clear colour or a null pointer.
std::string TwoDigits(int value) {
    char text[16];
    std::snprintf(text, sizeof text, "%02d", value);
    return text;
}

}  // namespace

// ---- Palette

const std::map<Model_Content::ColorGroupType, std::map<Model_Content::ColorCode, std::string>>&
Model_Content::ColorGroupInfo::ColorGroupDict() {
    // Local to the function, so the table exists by the first call, whatever order other statics
    // are built in.
    static const std::map<ColorGroupType, std::map<ColorCode, std::string>> dict = {
        {ColorGroupType::TYPE_1,
         {{1, "#E45557"},
          {2, "#8F41C6"},
          {3, "#4BCB49"},
          {4, "#FE961D"},
          {5, "#3671E5"},
          {6, "#1FB3D2"},
          {7, "#DFBB90"},
          {8, "#FFA4A5"},
          {9, "#E9F1F1"},
          {10, "#8E4040"},
          {11, "#BAACE1"},
          {12, "#638F77"}}},
    };
    return dict;
}

Model_Content::ColorGroupInfo::ColorGroupInfo(ColorGroupType group) {
    const auto& dict = ColorGroupDict();
    const auto it = dict.find(group);
    // An unknown group leaves colorDict empty, so every code looked up in it ends as COLOR_NULL.
    if (it == dict.end()) {
        return;
    }
    for (const auto& [code, text] : it->second) {
        colorDict.emplace(code, ParseColor(text));
    }
}

Color Model_Content::ColorGroupInfo::ParseColor(const std::string& text) {
    Color color = COLOR_NULL;
    // The length test comes first, so a nine-character text with alpha digits never reaches the
    // parser. A failed parse returns the constant, whatever it left in color.
    return text.size() == 7 && Color::TryParseHex(text, color) ? color : COLOR_NULL;
}

// ---- Materials and shapes

std::string Model_Content::MaterialInfo::ContentMaterialPath(MaterialType type) {
    // Enum values start at 1 but the files at 00: TYPE_1 gives WaterEffect00 and TYPE_9 gives
    // WaterEffect08.
    return "GameElement/Material/Content/Content/WaterEffect" + TwoDigits(static_cast<int>(type) - 1);
}

std::string Model_Content::MaterialInfo::FlowMaterialPath(MaterialType type) {
    return "GameElement/Material/Content/Flow/WaterFlow" + TwoDigits(static_cast<int>(type) - 1);
}

Model_Content::MaterialInfo::MaterialInfo(MaterialType type) {
    // The resource manager has to exist before the first theme lookup: without it both materials
    // stay null, and a filled theme map is not built again.
    if (ResMgr* resources = ResMgr::Instance()) {
        contentMaterial = resources->GetAssetCache<Material>(ContentMaterialPath(type));
        flowMaterial = resources->GetAssetCache<Material>(FlowMaterialPath(type));
    }
}

std::string Model_Content::ShapeSpriteInfo::SpritePath(ShapeType shape, int capacity) {
    const std::string shapeDigits = TwoDigits(static_cast<int>(shape) - 1);
    // TYPE_1 with capacity 4 gives Shape_00/content_00_C4.png; the capacity is not padded.
    return "GameElement/Sprite/Content/Shape_" + shapeDigits + "/content_" + shapeDigits + "_C" +
           std::to_string(capacity) + ".png";
}

Model_Content::ShapeSpriteInfo::ShapeSpriteInfo(ShapeType shape, int maximum) : maxCapacity(maximum) {
    ResMgr* resources = ResMgr::Instance();
    // The null test is part of the loop condition, so without a resource manager spriteDict stays
    // empty.
    for (int capacity = 1; capacity <= maximum && resources != nullptr; ++capacity) {
        spriteDict[capacity] = resources->GetAssetCache<Sprite>(SpritePath(shape, capacity));
    }
}

Model_Content::ColorConfig::ColorConfig(ColorGroupType group, MaterialType material)
    : colorGroupType(group), materialType(material), colorGroupInfo(group), materialInfo(material) {}

Model_Content::ShapeConfig::ShapeConfig(ShapeType shape)
    : shapeType(shape), shapeSpriteInfo(shape, MAX_CAPACITY) {}

// ---- Lookups

const std::map<Model_Content::ThemeType, Model_Content::ColorConfig>& Model_Content::ThemeConfigDict() {
    if (themeConfigDict.empty()) {
        // Every theme shares the one palette and differs in its materials.
        for (int theme = 1; theme <= GetThemeNum(); ++theme) {
            // Theme and material numbers must stay in step: theme 3 takes material TYPE_3.
            themeConfigDict.emplace(static_cast<ThemeType>(theme),
                                    ColorConfig(ColorGroupType::TYPE_1, static_cast<MaterialType>(theme)));
        }
    }
    return themeConfigDict;
}

const std::map<Model_Content::ShapeType, Model_Content::ShapeConfig>& Model_Content::ShapeConfigDict() {
    if (shapeConfigDict.empty()) {
        shapeConfigDict.emplace(ShapeType::TYPE_1, ShapeConfig(ShapeType::TYPE_1));
    }
    return shapeConfigDict;
}

Color Model_Content::GetColor(ThemeType theme, ColorCode color) {
    const auto& themes = ThemeConfigDict();
    const auto it = themes.find(theme);
    if (it == themes.end()) {
        return COLOR_NULL;
    }
    const auto& colors = it->second.colorGroupInfo.ColorDict();
    const auto found = colors.find(color);
    return found == colors.end() ? COLOR_NULL : found->second;
}

const Model_Content::MaterialInfo* Model_Content::GetMaterialInfo(ThemeType theme) {
    const auto& themes = ThemeConfigDict();
    const auto it = themes.find(theme);
    return it == themes.end() ? nullptr : &it->second.materialInfo;
}

std::shared_ptr<Sprite> Model_Content::GetShapeSprite(ShapeType shape, int capacity) {
    const auto& shapes = ShapeConfigDict();
    const auto it = shapes.find(shape);
    if (it == shapes.end()) {
        return nullptr;
    }
    // Capacities outside 1 to MAX_CAPACITY have no entry and give null.
    const auto found = it->second.shapeSpriteInfo.spriteDict.find(capacity);
    return found == it->second.shapeSpriteInfo.spriteDict.end() ? nullptr : found->second;
}
