// Level map records to and from JSON, the loaded map sets, the choice of a level's map and the
// arrangement of a level's tubes.
#include "puzzle/Model_MapInfo.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "framework/JsonMgr.h"
#include "puzzle/Model_Content.h"
#include "puzzle/PuzzlePlayerData.h"

namespace {

// Takes level maps from JSON to tubes placed on the screen. LoadGameMaps gives each map set its
// path, and LoadMaps parses a set and repairs values outside their limits. GetLevelMapData picks
// the mode's set, turns the level number into an index and returns a copy of that map, recoloured
// for later challenge seasons. MapArrange then works out one scale for the whole level, and
// GetContainerLocalPosition uses that scale and the row limit to place each tube.
int CeilDiv(int numerator, int denominator) {
    return denominator > 0 ? (numerator + denominator - 1) / denominator : 0;
}

// The remap lists turn a level position into a map index; positions they do not cover map to
// themselves.
int Remap(const std::optional<std::vector<int>>& hashMap, int index) {
    // A missing list, a negative index or one past the end all keep the index: with the list {4,
    // 2}, index 0 gives 4 and index 5 stays 5. The listed value is not checked here; MapAt clamps
    // it later.
    if (hashMap && index >= 0 && index < static_cast<int>(hashMap->size())) {
        return (*hashMap)[static_cast<std::size_t>(index)];
    }
    return index;
}

}  // namespace

// ---- Map sets

void Model_MapInfo::LoadGameMaps() {
    guideModeMap.Name(GUIDE_MAP_PATH);
    classicModeMap.Name(CLASSIC_MAP_PATH);
    // Starts from fresh slots, so a repeated call drops sets installed through
    // SetChallengeModeMapList.
    challengeModeMapList.assign(CHALLENGE_MAP_PATH_LIST.size(), LazyMaps());
    for (std::size_t slot = 0; slot < CHALLENGE_MAP_PATH_LIST.size(); ++slot) {
        challengeModeMapList[slot].Name(CHALLENGE_MAP_PATH_LIST[slot]);
    }
}

// Replaces the whole list, so the season arithmetic in GetLevelMapData follows the new number of
// sets. Each set is moved into its slot, not copied.
void Model_MapInfo::SetChallengeModeMapList(std::vector<Maps> sets) {
    challengeModeMapList.assign(sets.size(), LazyMaps());
    for (std::size_t slot = 0; slot < sets.size(); ++slot) {
        challengeModeMapList[slot].Set(std::move(sets[slot]));
    }
}

Model_MapInfo::Maps Model_MapInfo::LoadMaps(const std::string& path) {
    Maps maps = JsonMgr::LoadJson<Maps>(path);
    // An empty set is logged but still returned; MapAt gives no map when a level is asked of it.
    if (maps.datas.empty()) {
        Log::Error("Level map set " + path + " holds no levels");
    }
    RepairMaps(maps, path);
    return maps;
}

void Model_MapInfo::RepairLevelValues(MapData& level, const std::string& where) {
    // Compared as a number because an enum can hold values that have no name. The test relies on
    // NORMAL being the first kind and LIMIT_STEP the last, so a new kind outside them would be
    // turned into NORMAL.
    const int type = static_cast<int>(level.type);
    if (type < static_cast<int>(LevelType::NORMAL) || type > static_cast<int>(LevelType::LIMIT_STEP)) {
        Log::Error(where + ": level type " + std::to_string(type) +
                   " is not a known kind; played as a normal level");
        level.type = LevelType::NORMAL;
    }
    if (level.para < 0 || level.para > MAX_LEVEL_PARA) {
        Log::Error(where + ": parameter " + std::to_string(level.para) + " is outside 0.." +
                   std::to_string(MAX_LEVEL_PARA) + "; using 0");
        level.para = 0;
    }
    if (level.mapList.size() > static_cast<std::size_t>(MAX_TUBES_PER_LEVEL)) {
        Log::Error(where + ": " + std::to_string(level.mapList.size()) + " tubes; only the first " +
                   std::to_string(MAX_TUBES_PER_LEVEL) + " are kept");
        level.mapList.resize(static_cast<std::size_t>(MAX_TUBES_PER_LEVEL));
    }
}

// Returns how many tubes were changed, counting a tube once even when both its capacity and its
// entries were repaired. Level-wide repairs and unknown colour codes are logged but not counted.
int Model_MapInfo::RepairMaps(Maps& maps, const std::string& what) {
    int repaired = 0;
    for (std::size_t level = 0; level < maps.datas.size(); ++level) {
        // Runs before the tube loop, so tubes cut off by the level limit are not checked or
        // reported. Messages count levels and tubes from 1.
        RepairLevelValues(maps.datas[level], what + " level " + std::to_string(level + 1));
        std::vector<ContainerMap>& tubes = maps.datas[level].mapList;
        for (std::size_t tube = 0; tube < tubes.size(); ++tube) {
            ContainerMap& container = tubes[tube];
            const std::string where =
                what + " level " + std::to_string(level + 1) + " tube " + std::to_string(tube + 1);
            bool changed = false;
            // Settled before the entries are measured, because their number is checked against the
            // repaired value: capacity 0 becomes 1, and 12 becomes 8.
            const int capacity = std::clamp(container.capacity, 1, Model_Content::MAX_CAPACITY);
            if (capacity != container.capacity) {
                Log::Error(where + ": capacity " + std::to_string(container.capacity) + " is outside 1.." +
                           std::to_string(Model_Content::MAX_CAPACITY) + "; using " +
                           std::to_string(capacity));
                container.capacity = capacity;
                changed = true;
            }
            if (container.map.size() > static_cast<std::size_t>(capacity)) {
                Log::Error(where + ": " + std::to_string(container.map.size()) + " entries for capacity " +
                           std::to_string(capacity) + "; the top ones are dropped");
                // Entries are stored top layer first, so erasing at the front keeps the bottom
                // ones: five entries for capacity 3 lose the first two.
                container.map.erase(container.map.begin(),
                                    container.map.end() - static_cast<std::ptrdiff_t>(capacity));
                changed = true;
            }
            for (ColorType color : container.map) {
                const int code = static_cast<int>(color);
                // Code 0 passes here, while OffsetMapColor and MapArrange skip it: only 1 to
                // VALID_TYPE_NUM count as colours there.
                if (code < 0 || code > VALID_TYPE_NUM) {
                    // Kept as it is: such a tube can never be sorted, so the level can only be
                    // skipped, but nothing breaks.
                    Log::Error(where + ": colour code " + std::to_string(code) + " is not a liquid colour");
                }
            }
            repaired += changed ? 1 : 0;
        }
    }
    return repaired;
}

int Model_MapInfo::GetMaxGuideLevel() const {
    return static_cast<int>(guideModeMap.Get().datas.size());
}

std::optional<Model_MapInfo::MapData> Model_MapInfo::MapAt(const Maps& maps, int index,
                                                           const std::string& what) {
    // Has to come before the clamp: with no levels, last would be -1 and std::clamp with its upper
    // bound below the lower one is undefined.
    if (maps.datas.empty()) {
        Log::Error("No level map to play: the set " + what + " is empty");
        return std::nullopt;
    }
    const int last = static_cast<int>(maps.datas.size()) - 1;
    // An index below 0 gives the first map and one past the end gives the last. The map is copied
    // into the result, so a caller can change it without touching the set.
    return maps.datas[static_cast<std::size_t>(std::clamp(index, 0, last))];
}

std::optional<Model_MapInfo::MapData> Model_MapInfo::GetLevelMapData(Model_Sort::GameMode mode, int level,
                                                                     int seasonIndex) const {
    // Levels count from 1, indexes from 0.
    int index = level - 1;
    switch (mode) {
        case Model_Sort::GameMode::CHALLENGE: {
            // Guards the remainder below: an empty list would divide by zero, and a negative
            // season would give a negative slot.
            if (seasonIndex < 0 || challengeModeMapList.empty()) {
                return std::nullopt;
            }
            index = Remap(PuzzlePlayerData::Instance()->ChallengeLevelHashMap(), index);
            const int setCount = static_cast<int>(challengeModeMapList.size());
            const int slot = seasonIndex % setCount;
            // The path passed along only names the set in a log message. Its own remainder keeps
            // it inside the path list when more sets are installed than there are paths.
            std::optional<MapData> map = MapAt(
                challengeModeMapList[static_cast<std::size_t>(slot)].Get(), index,
                CHALLENGE_MAP_PATH_LIST[static_cast<std::size_t>(slot) % CHALLENGE_MAP_PATH_LIST.size()]);
            if (!map) {
                return std::nullopt;
            }
            // Each full round through the sets shifts the colours one step further: with 3 sets,
            // season 7 plays slot 1 with an offset of 2.
            return OffsetMapColor(std::move(*map), seasonIndex / setCount);
        }
        case Model_Sort::GameMode::CLASSIC:
            index = Remap(PuzzlePlayerData::Instance()->ClassicLevelHashMap(), index);
            if (index >= CLASSIC_CYCLE_END) {
                // Folds high indexes into CLASSIC_CYCLE_START up to, but not including,
                // CLASSIC_CYCLE_END. The remainder is taken of the index itself, not of its
                // distance past the end: if the bounds were 10 and 30, index 30 would give 30 % 20
                // + 10 = 20.
                index = index % (CLASSIC_CYCLE_END - CLASSIC_CYCLE_START) + CLASSIC_CYCLE_START;
            }
            return MapAt(classicModeMap.Get(), index, CLASSIC_MAP_PATH);
        case Model_Sort::GameMode::GUIDE:
            return MapAt(guideModeMap.Get(), index, GUIDE_MAP_PATH);
    }
    return std::nullopt;
}

Model_MapInfo::MapData Model_MapInfo::OffsetMapColor(MapData mapData, int offset) {
    // The remainder of a negative number is negative or zero in C++, so the count is added and the
    // remainder taken again: with 12 colours, -1 becomes 11.
    const int shift = ((offset % VALID_TYPE_NUM) + VALID_TYPE_NUM) % VALID_TYPE_NUM;
    for (ContainerMap& container : mapData.mapList) {
        for (ColorType& color : container.map) {
            const int code = static_cast<int>(color);
            if (code >= 1 && code <= VALID_TYPE_NUM) {
                // Codes start at 1, so 1 comes off before the remainder and goes back after it:
                // with 12 colours, code 11 shifted by 3 gives 13 % 12 + 1 = 2. One shift for the
                // whole map keeps different colours different.
                color = static_cast<ColorType>((code - 1 + shift) % VALID_TYPE_NUM + 1);
            }
        }
    }
    return mapData;
}

// ---- Arrangement

Model_MapInfo::MapArrange::MapArrange(const std::vector<ContainerMap>& mapList)
    : colorTypeList(static_cast<std::size_t>(VALID_TYPE_NUM) + 2, 0) {
    for (const ContainerMap& container : mapList) {
        contentMaxNum = std::max(contentMaxNum, container.capacity);
        for (ColorType color : container.map) {
            const int code = static_cast<int>(color);
            if (code >= 1 && code <= VALID_TYPE_NUM) {
                // Indexed by the code itself, which is why the list is longer than the number of
                // colours; slot 0 and the last slot stay 0.
                ++colorTypeList[static_cast<std::size_t>(code)];
            }
        }
    }
    // Reckons with one tube more than the map has, so the scale still fits after one is added.
    const int n = static_cast<int>(mapList.size()) + 1;
    const float width = containerBaseRect.width;
    const float height = GetContainerRectSize(contentMaxNum).height;
    if (contentMaxNum >= TALL_CONTENT_NUM) {
        // Tall tubes stand in a single row: the limit is at least n, so GetContainerLocalPosition
        // finds one row for up to n tubes. Only the width limits the scale here.
        containerHorizontalMaxCount = std::max(n, 4);
        containerScale =
            std::min(mapShowAreaRect.width / GetMapLen(1, width, CONTAINER_HORIZONTAL_SPACING, n), 1.0f);
        return;
    }
    // Up to 7 tubes keep to one row; from 8 on a row takes at most 6, so 8 tubes become 2 rows of
    // 4.
    containerHorizontalMaxCount = n <= 7 ? 7 : 6;
    const int rows = CeilDiv(n, containerHorizontalMaxCount);
    const int columns = CeilDiv(n, rows);
    // The width is reckoned for a full row even when the columns are fewer: 9 tubes stand 5 to a
    // row but are scaled as if there were 6.
    const int widest = std::max(containerHorizontalMaxCount, columns);
    // The 1.0 means tubes are shrunk to fit the area but never enlarged.
    containerScale =
        std::min({1.0f, mapShowAreaRect.width / GetMapLen(1, width, CONTAINER_HORIZONTAL_SPACING, widest),
                  mapShowAreaRect.height / GetMapLen(1, height, CONTAINER_VERTICAL_SPACING, rows)});
}

Model_MapInfo::RectSize Model_MapInfo::MapArrange::GetContainerRectSize(int contentNum) {
    // The width is the same for every capacity; each slot adds one GetContentHeight to the base
    // height.
    return {containerBaseRect.width,
            containerBaseRect.height +
                (contentRect.height + CONTENT_VERTICAL_SPACING) * static_cast<float>(contentNum)};
}

float Model_MapInfo::MapArrange::GetContentHeight() {
    return contentRect.height + CONTENT_VERTICAL_SPACING;
}

float Model_MapInfo::MapArrange::GetMapLen(float scale, float singleLen, float spacing, int num) {
    const float count = static_cast<float>(num);
    return (count * singleLen + count * spacing - 1) * scale;
}

Vector3 Model_MapInfo::MapArrange::GetContainerLocalPosition(int index, int sum) const {
    // With both values positive, rows and columns come out at least 1, so the divisions below
    // cannot be by zero.
    if (sum <= 0 || containerHorizontalMaxCount <= 0) {
        return {};
    }
    const int rows = CeilDiv(sum, containerHorizontalMaxCount);
    const int columns = CeilDiv(sum, rows);
    const int row = index / columns;
    const int column = index - row * columns;
    // The last row may be short and is centred by its own count. With 9 tubes and at most 6 to a
    // row there are 2 rows and 5 columns; index 7 is column 2 of a last row of 4, so it sits 2 -
    // 1.5 = 0.5 of a pitch right of the centre, times the scale.
    const int inRowCount = index < columns * (rows - 1) ? columns : sum - columns * (rows - 1);
    const float width = containerBaseRect.width + CONTAINER_HORIZONTAL_SPACING;
    // The tallest tube's height serves for all, so tubes of different capacities in a row stand on
    // one line.
    const float height = GetContainerRectSize(contentMaxNum).height;
    const float x =
        containerScale * (static_cast<float>(column) - static_cast<float>(inRowCount - 1) / 2.0f) * width;
    // (rows - 2) / 2, not (rows - 1) / 2: a tube stands on its bottom, so a single row sits half
    // a row pitch below the centre and the whole block comes out centred.
    const float y = containerScale * (height + CONTAINER_VERTICAL_SPACING) *
                    -(static_cast<float>(row) - static_cast<float>(rows - 2) / 2.0f);
    return {x, y, 0};
}

// ---- JSON

void from_json(const nlohmann::json& json, Model_MapInfo::ContainerMap& value) {
    JsonMgr::ReadField(json, "capacity", value.capacity);
    JsonMgr::ReadField(json, "map", value.map);
}

// The JSON library finds these functions by argument-dependent lookup, so they have to keep their
// names and stay in the namespace of Model_MapInfo.
void from_json(const nlohmann::json& json, Model_MapInfo::MapData& value) {
    JsonMgr::ReadField(json, "type", value.type);
    JsonMgr::ReadField(json, "para", value.para);
    JsonMgr::ReadField(json, "mapList", value.mapList);
}

void from_json(const nlohmann::json& json, Model_MapInfo::Maps& value) {
    JsonMgr::ReadField(json, "datas", value.datas);
}

void to_json(nlohmann::json& json, const Model_MapInfo::ContainerMap& value) {
    std::vector<int> codes;
    codes.reserve(value.map.size());
    for (Model_MapInfo::ColorType color : value.map) {
        codes.push_back(static_cast<int>(color));
    }
    json = nlohmann::json{{"capacity", value.capacity}, {"map", codes}};
}

void to_json(nlohmann::json& json, const Model_MapInfo::MapData& value) {
    json = nlohmann::json{
        {"type", static_cast<int>(value.type)}, {"para", value.para}, {"mapList", value.mapList}};
}

void to_json(nlohmann::json& json, const Model_MapInfo::Maps& value) {
    json = nlohmann::json{{"datas", value.datas}};
}

// The ordered_json writers give the same fields as the plain ones but keep the order of insertion:
// a level comes out as type, para, mapList, where plain json sorts its keys into mapList, para,
// type.
void to_json(nlohmann::ordered_json& json, const Model_MapInfo::ContainerMap& value) {
    std::vector<int> codes;
    codes.reserve(value.map.size());
    for (Model_MapInfo::ColorType color : value.map) {
        codes.push_back(static_cast<int>(color));
    }
    json = nlohmann::ordered_json::object();
    json["capacity"] = value.capacity;
    json["map"] = codes;
}

void to_json(nlohmann::ordered_json& json, const Model_MapInfo::MapData& value) {
    // The order of the assignments below is the order in the written text.
    json = nlohmann::ordered_json::object();
    json["type"] = static_cast<int>(value.type);
    json["para"] = value.para;
    json["mapList"] = value.mapList;
}

void to_json(nlohmann::ordered_json& json, const Model_MapInfo::Maps& value) {
    json = nlohmann::ordered_json::object();
    // Works down through the two ordered writers above, so a new field has to be added to both
    // families of writers and to the reader.
    json["datas"] = value.datas;
}
