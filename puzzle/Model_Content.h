// The liquid's looks: the content themes a level can be drawn with, each theme's palette and
// materials, the liquid shape sprites and the constants of the liquid animation.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "engine/math/Color.h"
#include "framework/Singleton.h"

class Material;
class Sprite;

class Model_Content : public Singleton<Model_Content> {
public:
    // The colour codes of the level maps (the same values as Model_MapInfo::ColorType, which
    // includes this header's users and so cannot be included here).
    using ColorCode = std::int32_t;

    static inline const std::string NAME = "Content";
    static inline const std::string PATH = "GameElement/Prefab/Content";
    static constexpr int MAX_CAPACITY = 8;
    static constexpr float FADE_IN_TIME = 0.5f;
    // The time to fill or empty one slot.
    static constexpr float SINGLE_CONTENT_TRANS_TIME = 0.2f;
    static constexpr Color COLOR_NULL{0, 0, 0, 0};
    static constexpr Color COLOR_UNKNOWN{0.5f, 0.5f, 0.5f, 1};

    enum class LiquidType : std::int32_t { IDLE = 0, POUR_IN = 1, POUR_OUT = 2 };

    // `NULL_` is no theme. The saved theme index of the player record is the value minus 1.
    enum class ThemeType : std::int32_t {
        NULL_ = 0,
        TYPE_1 = 1,
        TYPE_2 = 2,
        TYPE_3 = 3,
        TYPE_4 = 4,
        TYPE_5 = 5,
        TYPE_6 = 6,
        TYPE_7 = 7,
        TYPE_8 = 8,
        TYPE_9 = 9,
    };
    enum class ShapeType : std::int32_t { NULL_ = 0, TYPE_1 = 1 };
    enum class ColorGroupType : std::int32_t { NULL_ = 0, TYPE_1 = 1 };
    enum class MaterialType : std::int32_t {
        NULL_ = 0,
        TYPE_1 = 1,
        TYPE_2 = 2,
        TYPE_3 = 3,
        TYPE_4 = 4,
        TYPE_5 = 5,
        TYPE_6 = 6,
        TYPE_7 = 7,
        TYPE_8 = 8,
        TYPE_9 = 9,
    };

    // One palette: colour code -> colour, parsed from "#RRGGBB" texts.
    class ColorGroupInfo {
    public:
        explicit ColorGroupInfo(ColorGroupType group);
        static const std::map<ColorGroupType, std::map<ColorCode, std::string>>& ColorGroupDict();
        const std::map<ColorCode, Color>& ColorDict() const { return colorDict; }
        // A text that is not "#" and six hex digits gives COLOR_NULL.
        static Color ParseColor(const std::string& text);

    private:
        std::map<ColorCode, Color> colorDict;
    };

    // A theme's content and stream materials, shared: every liquid takes its own copy.
    class MaterialInfo {
    public:
        explicit MaterialInfo(MaterialType type);
        const std::shared_ptr<Material>& ContentMaterial() const { return contentMaterial; }
        const std::shared_ptr<Material>& FlowMaterial() const { return flowMaterial; }
        // "GameElement/Material/Content/Content/WaterEffect" and ".../Flow/WaterFlow", each with
        // the type minus 1 as two digits.
        static std::string ContentMaterialPath(MaterialType type);
        static std::string FlowMaterialPath(MaterialType type);

    private:
        std::shared_ptr<Material> contentMaterial;
        std::shared_ptr<Material> flowMaterial;
    };

    // The liquid's outline for each capacity.
    class ShapeSpriteInfo {
    public:
        ShapeSpriteInfo(ShapeType shape, int maximum);
        static std::string SpritePath(ShapeType shape, int capacity);

        std::map<int, std::shared_ptr<Sprite>> spriteDict;
        int maxCapacity = 0;
    };

    struct ColorConfig {
        ColorConfig(ColorGroupType group, MaterialType material);

        ColorGroupType colorGroupType;
        MaterialType materialType;
        ColorGroupInfo colorGroupInfo;
        MaterialInfo materialInfo;
    };

    struct ShapeConfig {
        explicit ShapeConfig(ShapeType shape);

        ShapeType shapeType;
        ShapeSpriteInfo shapeSpriteInfo;
    };

    // Built on first use: the materials and sprites load through the asset cache then.
    const std::map<ThemeType, ColorConfig>& ThemeConfigDict();
    const std::map<ShapeType, ShapeConfig>& ShapeConfigDict();

    // The theme's colour of a code; COLOR_NULL for an unknown theme or code (NULL_, TYPE_UNKNOWN).
    Color GetColor(ThemeType theme, ColorCode color);
    template <class E>
    Color GetColor(ThemeType theme, E color) {
        return GetColor(theme, static_cast<ColorCode>(color));
    }
    // Absent for a theme without configuration.
    const MaterialInfo* GetMaterialInfo(ThemeType theme);
    std::shared_ptr<Sprite> GetShapeSprite(ShapeType shape, int capacity);
    static int GetThemeNum() { return 9; }

private:
    friend class Singleton<Model_Content>;
    Model_Content() = default;

    std::map<ThemeType, ColorConfig> themeConfigDict;
    std::map<ShapeType, ShapeConfig> shapeConfigDict;
};
