// Map files read into records: keys to fields, absent keys at zero, hostile input refused.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "framework/JsonMgr.h"
#include "puzzle/Model_MapInfo.h"

using ColorType = Model_MapInfo::ColorType;

// The level leaves out "para" and its second tube leaves out "map", so both the number and the
// vector fall back to their empty values. The two zeros at the head of the first tube stay as
// NULL_ entries.
TEST(MapRecordJson, ReadsLevelsAndLeavesMissingKeysAtZero) {
    const auto maps = JsonMgr::ParseJson<Model_MapInfo::Maps>(
        R"({"datas":[{"type":1,"mapList":[{"capacity":4,"map":[0,0,3,5]},{"capacity":2}]}]})", "test");
    ASSERT_EQ(maps.datas.size(), 1u);
    EXPECT_EQ(maps.datas[0].type, Model_MapInfo::LevelType::PEEK_SHOW);
    EXPECT_EQ(maps.datas[0].para, 0);
    ASSERT_EQ(maps.datas[0].mapList.size(), 2u);
    EXPECT_EQ(maps.datas[0].mapList[0].map,
              (std::vector<ColorType>{ColorType::NULL_, ColorType::NULL_, ColorType::TYPE_3, ColorType::TYPE_5}));
    EXPECT_TRUE(maps.datas[0].mapList[1].map.empty());
}

TEST(MapRecordJson, RoundTripsThroughWriter) {
    Model_MapInfo::Maps maps;
    maps.datas.push_back({Model_MapInfo::LevelType::NORMAL, 7, {{3, {ColorType::TYPE_12, ColorType::TYPE_1}}}});
    // The record converts to JSON and is read back from the dumped text, so writer and reader must
    // agree on each key. A key renamed in both would still pass here; the literal text in the test
    // above pins the names.
    const nlohmann::json written = maps;
    const auto read = JsonMgr::ParseJson<Model_MapInfo::Maps>(written.dump(), "test");
    ASSERT_EQ(read.datas.size(), 1u);
    EXPECT_EQ(read.datas[0].para, 7);
    EXPECT_EQ(read.datas[0].mapList[0].capacity, 3);
    EXPECT_EQ(read.datas[0].mapList[0].map, maps.datas[0].mapList[0].map);
}

TEST(MapRecordJson, HostileInputGivesEmptyRecord) {
    const std::string deep = std::string(200, '[') + std::string(200, ']');
    const char* cases[] = {
        "{\"datas\":[",                                     // cut short
        "{\"datas\":[{\"mapList\":[{\"capacity\":\"4\"}]}]}",  // wrong type
        "{\"datas\":[{\"para\":5000000000}]}",               // out of int range
        "{\"datas\":{}}",                                    // object where an array belongs
    };
    Log::SetStderrEnabled(false);
    // One bad field costs the whole record, not just its level: 5000000000 is past the int maximum
    // of 2147483647, and datas comes back empty.
    for (const char* text : cases) {
        EXPECT_TRUE(JsonMgr::ParseJson<Model_MapInfo::Maps>(text, "test").datas.empty()) << text;
    }
    EXPECT_TRUE(JsonMgr::ParseJson<Model_MapInfo::Maps>("{\"datas\":" + deep + "}", "test").datas.empty());
    Log::SetStderrEnabled(true);
}
