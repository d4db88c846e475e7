// The puzzle's level data: colour codes, level kinds, the records of the level map files, the
// loaded map sets with the choice of a level's map, and the arrangement of a level's tubes.
#pragma once

#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/math/Vector3.h"
#include "framework/Singleton.h"
#include "puzzle/Model_Sort.h"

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
    // No level shows more tubes than the hint solver can look at.
    static constexpr int MAX_TUBES_PER_LEVEL = 64;
    // `para` carries no behaviour; a time or step limit would need far less than this.
    static constexpr int MAX_LEVEL_PARA = 1000000;

    static inline const std::string GUIDE_MAP_PATH = "Data/LevelMap/GuideMap.json";
    static inline const std::string CLASSIC_MAP_PATH = "Data/LevelMap/ClassicMap.json";
    // One file per season slot; later seasons reuse them with the colours rotated.
    static inline const std::vector<std::string> CHALLENGE_MAP_PATH_LIST = {
        "Data/LevelMap/ChallengeMap_Week1.json",
        "Data/LevelMap/ChallengeMap_Week2.json",
        "Data/LevelMap/ChallengeMap_Week3.json",
        "Data/LevelMap/ChallengeMap_Week4.json",
    };
    // Classic levels from index CLASSIC_CYCLE_END on replay the maps from CLASSIC_CYCLE_START to
    // CLASSIC_CYCLE_END - 1 over and over.
    static constexpr int CLASSIC_CYCLE_START = 500;
    static constexpr int CLASSIC_CYCLE_END = 1000;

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

    // A size in layout units; `aspectRatio` is always height / width.
    struct RectSize {
        float width = 0;
        float height = 0;
        float aspectRatio = 0;

        RectSize() = default;
        RectSize(float rectWidth, float rectHeight)
            : width(rectWidth),
              height(rectHeight),
              aspectRatio(rectWidth != 0 ? rectHeight / rectWidth : 0) {}
    };

    // Where the tubes of one level stand and how far they are scaled down to fit the play area.
    // Tube positions are their bottom centres.
    class MapArrange {
    public:
        static inline const RectSize containerBaseRect{122, 70};  // a tube without its layers
        static inline const RectSize contentRect{80, 80};         // one layer
        static inline const RectSize mapShowAreaRect{700, 1000};  // what every tube must fit into
        static constexpr float CONTAINER_HORIZONTAL_SPACING = 0;
        static constexpr float CONTAINER_VERTICAL_SPACING = 30;
        static constexpr float CONTENT_VERTICAL_SPACING = 10;
        // Tubes of this capacity or more stand in one row.
        static constexpr int TALL_CONTENT_NUM = 8;

        // Room is always reserved for one tube more than the list holds: the extra tube of the
        // add-container prop.
        explicit MapArrange(const std::vector<ContainerMap>& mapList);

        static RectSize GetContainerRectSize(int contentNum);
        static float GetContentHeight();
        // The spacing is counted `num` times and one unit is taken off: the shipped layouts
        // depend on exactly this length.
        static float GetMapLen(float scale, float singleLen, float spacing, int num);
        // The bottom centre of tube `index` (from 0) when `sum` tubes are shown: rows fill left to
        // right, top row first, each row centred.
        Vector3 GetContainerLocalPosition(int index, int sum) const;

        int contentMaxNum = 0;
        float containerScale = 1;
        int containerHorizontalMaxCount = 1;
        // Layers of each colour code 0..13 in the level; entries 0 and 13 stay 0.
        std::vector<int> colorTypeList;
    };

    Model_MapInfo() = default;

    // Absent until the first level starts; replaced at every level start.
    const std::optional<MapArrange>& MapArrangeData() const { return mapArrangeData; }
    void SetMapArrangeData(std::optional<MapArrange> value) { mapArrangeData = std::move(value); }

    // Names the guide set, the classic set and the four challenge sets as the sets to play,
    // replacing what was there; each file is read when a level of its set is first asked for. A
    // set that fails to load is logged and stays empty; broken tubes are logged and brought into
    // the shape the game can draw (see RepairMaps).
    void LoadGameMaps();
    int GetMaxGuideLevel() const;
    // The map of a level (counted from 1) in a mode; `seasonIndex` counts from 0 and matters in
    // CHALLENGE only. Absent for a negative season in CHALLENGE, an unknown mode or an empty set.
    // Numbers outside a set replay its first or last map.
    std::optional<MapData> GetLevelMapData(Model_Sort::GameMode mode, int level, int seasonIndex) const;
    // Rotates colours 1..12 by `offset` (any sign); other codes stay.
    static MapData OffsetMapColor(MapData mapData, int offset);
    // Clamps capacities to 1..8 and drops the entries beyond a tube's capacity (the top ones)
    // and the tubes past MAX_TUBES_PER_LEVEL; an unknown level kind plays as NORMAL and a `para`
    // outside 0..MAX_LEVEL_PARA reads as 0. Every change is logged with `what` and the level
    // number. Returns how many tubes changed.
    static int RepairMaps(Maps& maps, const std::string& what);

    // The sets as they stand (a named file is read here, once). Tests and tools set them whole.
    const Maps& GuideModeMap() const { return guideModeMap.Get(); }
    const Maps& ClassicModeMap() const { return classicModeMap.Get(); }
    std::size_t ChallengeModeMapCount() const { return challengeModeMapList.size(); }
    const Maps& ChallengeModeMap(std::size_t slot) const { return challengeModeMapList[slot].Get(); }
    void SetGuideModeMap(Maps maps) { guideModeMap.Set(std::move(maps)); }
    void SetClassicModeMap(Maps maps) { classicModeMap.Set(std::move(maps)); }
    void SetChallengeModeMapList(std::vector<Maps> sets);
    // Whether a set's file is still waiting to be read (what start-up leaves for later).
    bool ClassicModeMapPending() const { return classicModeMap.Pending(); }

private:
    static Maps LoadMaps(const std::string& path);
    // The level's own values (kind, parameter, tube count); `where` names it in the log.
    static void RepairLevelValues(MapData& level, const std::string& where);
    // The map at `index` clamped into the set; absent for an empty set.
    static std::optional<MapData> MapAt(const Maps& maps, int index, const std::string& what);

    // A set given whole, or named by its file and read at the first look.
    class LazyMaps {
    public:
        void Set(Maps value) {
            path.clear();
            maps = std::move(value);
        }
        void Name(std::string file) {
            path = std::move(file);
            maps.reset();
        }
        bool Pending() const { return !maps.has_value(); }
        const Maps& Get() const {
            if (!maps) {
                maps = LoadMaps(path);
            }
            return *maps;
        }

    private:
        std::string path;
        mutable std::optional<Maps> maps = Maps{};
    };

    LazyMaps guideModeMap;
    LazyMaps classicModeMap;
    std::vector<LazyMaps> challengeModeMapList;
    std::optional<MapArrange> mapArrangeData;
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
