// Level map records to and from JSON.
#include "puzzle/Model_MapInfo.h"

#include <nlohmann/json.hpp>

#include "framework/JsonMgr.h"

void from_json(const nlohmann::json& json, Model_MapInfo::ContainerMap& value) {
    JsonMgr::ReadField(json, "capacity", value.capacity);
    JsonMgr::ReadField(json, "map", value.map);
}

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
    json = nlohmann::json{{"type", static_cast<int>(value.type)}, {"para", value.para}, {"mapList", value.mapList}};
}

void to_json(nlohmann::json& json, const Model_MapInfo::Maps& value) {
    json = nlohmann::json{{"datas", value.datas}};
}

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
    json = nlohmann::ordered_json::object();
    json["type"] = static_cast<int>(value.type);
    json["para"] = value.para;
    json["mapList"] = value.mapList;
}

void to_json(nlohmann::ordered_json& json, const Model_MapInfo::Maps& value) {
    json = nlohmann::ordered_json::object();
    json["datas"] = value.datas;
}
