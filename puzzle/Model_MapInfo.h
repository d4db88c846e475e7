// The puzzle's level data: colour codes, level kinds and the records of the level map files.
#pragma once

#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <vector>

#include "framework/Singleton.h"

class Model_MapInfo : public Singleton<Model_MapInfo> {
public:
    // The integer value is what the map files store. `NULL_` is "no layer": the name NULL
    // itself is taken by the C library's macro.
    enum class ColorType : std::int32_t {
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
        TYPE_10 = 10,
        TYPE_11 = 11,
        TYPE_12 = 12,
        TYPE_UNKNOWN = 13,
    };

    // Only PEEK_SHOW changes play: the layers below each tube's top start hidden.
    enum class LevelType : std::int32_t {
        NORMAL = 0,
        PEEK_SHOW = 1,
        LIMIT_TIME = 2,
        LIMIT_STEP = 3,
    };

    static constexpr int VALID_TYPE_NUM = 12;

    // One tube of a level: `map` lists the layers from the top slot down to the bottom; leading
    // zeros are free slots.
    struct ContainerMap {
        int capacity = 0;
        std::vector<ColorType> map;
    };

    struct MapData {
        LevelType type = LevelType::NORMAL;
        int para = 0;
        std::vector<ContainerMap> mapList;
    };

    // The root of a map file; entry i of `datas` is level i + 1.
    struct Maps {
        std::vector<MapData> datas;
    };
};

void from_json(const nlohmann::json& json, Model_MapInfo::ContainerMap& value);
void from_json(const nlohmann::json& json, Model_MapInfo::MapData& value);
void from_json(const nlohmann::json& json, Model_MapInfo::Maps& value);
void to_json(nlohmann::json& json, const Model_MapInfo::ContainerMap& value);
void to_json(nlohmann::json& json, const Model_MapInfo::MapData& value);
void to_json(nlohmann::json& json, const Model_MapInfo::Maps& value);
// The same records with their keys in file order (type, para, mapList; capacity, map), as the
// level generator writes them.
void to_json(nlohmann::ordered_json& json, const Model_MapInfo::ContainerMap& value);
void to_json(nlohmann::ordered_json& json, const Model_MapInfo::MapData& value);
void to_json(nlohmann::ordered_json& json, const Model_MapInfo::Maps& value);
