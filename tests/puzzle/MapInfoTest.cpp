// Choosing a level's map by mode, level and season; colour rotation; repairs of broken maps;
// the tube arrangement and its slots.
#include <gtest/gtest.h>

#include <cmath>

#include <nlohmann/json.hpp>

#include "framework/JsonMgr.h"
#include "puzzle/LocalPuzzlePlayerData.h"
#include "puzzle/Model_MapInfo.h"
#include "tests/puzzle/PuzzleFixture.h"

namespace {

using ColorType = Model_MapInfo::ColorType;
using GameMode = Model_Sort::GameMode;
using MapArrange = Model_MapInfo::MapArrange;

// A set of `count` levels whose `para` is the map's index, so a choice reads back as a number.
Model_MapInfo::Maps NumberedSet(int count, ColorType color = ColorType::TYPE_1) {
    Model_MapInfo::Maps maps;
    for (int i = 0; i < count; ++i) {
        maps.datas.push_back(
            {Model_MapInfo::LevelType::NORMAL, i, {{4, {color, ColorType::TYPE_12, ColorType::TYPE_3}}}});
    }
    return maps;
}

class LevelMapChoice : public PuzzleFixture {
protected:
    void SetUp() override {
        PuzzleFixture::SetUp();
        Model_MapInfo* info = Model_MapInfo::Instance();
        info->SetClassicModeMap(NumberedSet(1000));
        info->SetGuideModeMap(NumberedSet(3));
        std::vector<Model_MapInfo::Maps> weeks;
        for (int week = 0; week < 4; ++week) {
            weeks.push_back(NumberedSet(100, static_cast<ColorType>(week + 1)));
        }
        info->SetChallengeModeMapList(std::move(weeks));
    }
    int ParaOf(GameMode mode, int level, int season = -1) {
        const auto map = Model_MapInfo::Instance()->GetLevelMapData(mode, level, season);
        return map ? map->para : -100;
    }
};

TEST_F(LevelMapChoice, ClassicLevelsPastTheThousandthCycleThroughTheSecondHalf) {
    const struct {
        int level;
        int index;
    } cases[] = {{1, 0},      {500, 499},  {1000, 999}, {1001, 500}, {1002, 501},
                 {1500, 999}, {1501, 500}, {2501, 500}, {0, 0},      {-5, 0}};
    for (const auto& c : cases) {
        EXPECT_EQ(ParaOf(GameMode::CLASSIC, c.level), c.index) << "level " << c.level;
    }
}

TEST_F(LevelMapChoice, RemapListsChooseTheMapOnlyForThePositionsTheyCover) {
    player->classicLevelHashMap = std::vector<int>{4, 1200, 7};
    EXPECT_EQ(ParaOf(GameMode::CLASSIC, 1), 4);
    EXPECT_EQ(ParaOf(GameMode::CLASSIC, 2), 700);  // 1200 cycles like a level past the thousandth
    EXPECT_EQ(ParaOf(GameMode::CLASSIC, 3), 7);
    EXPECT_EQ(ParaOf(GameMode::CLASSIC, 4), 3);
    player->challengeLevelHashMap = std::vector<int>{99, -3};
    EXPECT_EQ(ParaOf(GameMode::CHALLENGE, 1, 0), 99);
    EXPECT_EQ(ParaOf(GameMode::CHALLENGE, 2, 0), 0);  // a negative entry is clamped
    EXPECT_EQ(ParaOf(GameMode::CHALLENGE, 3, 0), 2);
}

TEST_F(LevelMapChoice, ChallengeSeasonsRotateTheWeeksThenShiftTheColours) {
    const struct {
        int season;
        ColorType first;   // the week's own colour, shifted by season / 4
        ColorType second;  // TYPE_12 shifted
        ColorType third;   // TYPE_3 shifted
    } cases[] = {
        {0, ColorType::TYPE_1, ColorType::TYPE_12, ColorType::TYPE_3},
        {3, ColorType::TYPE_4, ColorType::TYPE_12, ColorType::TYPE_3},
        {5, ColorType::TYPE_3, ColorType::TYPE_1, ColorType::TYPE_4},
        {11, ColorType::TYPE_6, ColorType::TYPE_2, ColorType::TYPE_5},
    };
    for (const auto& c : cases) {
        const auto map = Model_MapInfo::Instance()->GetLevelMapData(GameMode::CHALLENGE, 7, c.season);
        ASSERT_TRUE(map.has_value());
        EXPECT_EQ(map->para, 6);
        EXPECT_EQ(map->mapList[0].map, (std::vector<ColorType>{c.first, c.second, c.third}))
            << "season " << c.season;
    }
    // Starting the level again shows the same colours, and the loaded set stays as read.
    const auto again = Model_MapInfo::Instance()->GetLevelMapData(GameMode::CHALLENGE, 7, 5);
    EXPECT_EQ(again->mapList[0].map[1], ColorType::TYPE_1);
    EXPECT_EQ(Model_MapInfo::Instance()->ChallengeModeMap(1).datas[6].mapList[0].map[1], ColorType::TYPE_12);
}

TEST_F(LevelMapChoice, OutOfRangeNumbersReplayTheEndsAndUnknownRequestsGiveNothing) {
    EXPECT_EQ(ParaOf(GameMode::GUIDE, 3), 2);
    EXPECT_EQ(ParaOf(GameMode::GUIDE, 9), 2);
    EXPECT_EQ(ParaOf(GameMode::CHALLENGE, 250, 1), 99);
    EXPECT_EQ(ParaOf(GameMode::CHALLENGE, 1, -1), -100);
    EXPECT_EQ(ParaOf(static_cast<GameMode>(7), 1), -100);
    Model_MapInfo::Instance()->SetGuideModeMap({});
    EXPECT_EQ(ParaOf(GameMode::GUIDE, 1), -100);  // an empty set is logged, not a crash
    EXPECT_EQ(Model_MapInfo::Instance()->GetMaxGuideLevel(), 0);
}

TEST(OffsetMapColor, RotatesOnlyLiquidColoursByAnyOffset) {
    Model_MapInfo::MapData map;
    map.mapList.push_back(
        {4, {ColorType::NULL_, ColorType::TYPE_1, ColorType::TYPE_12, ColorType::TYPE_UNKNOWN}});
    const auto codes = [](const Model_MapInfo::MapData& m) {
        std::vector<int> out;
        for (ColorType c : m.mapList[0].map) {
            out.push_back(static_cast<int>(c));
        }
        return out;
    };
    EXPECT_EQ(codes(Model_MapInfo::OffsetMapColor(map, 1)), (std::vector<int>{0, 2, 1, 13}));
    EXPECT_EQ(codes(Model_MapInfo::OffsetMapColor(map, 12)), (std::vector<int>{0, 1, 12, 13}));
    EXPECT_EQ(codes(Model_MapInfo::OffsetMapColor(map, -1)), (std::vector<int>{0, 12, 11, 13}));
    EXPECT_EQ(codes(Model_MapInfo::OffsetMapColor(map, 25)), (std::vector<int>{0, 2, 1, 13}));
}

TEST(RepairMaps, BringsBrokenTubesIntoShapeAndSaysWhere) {
    Model_MapInfo::Maps maps;
    maps.datas.push_back({Model_MapInfo::LevelType::NORMAL,
                          0,
                          {{12, {ColorType::TYPE_1}},
                           {2, {ColorType::TYPE_1, ColorType::TYPE_2, ColorType::TYPE_3}},
                           {2, {ColorType::TYPE_1, static_cast<ColorType>(40)}},
                           {4, {ColorType::TYPE_2}}}});
    std::vector<std::string> logged;
    const Log::Sink previous =
        Log::SetSink([&logged](LogLevel, const std::string& line) { logged.push_back(line); });
    Log::SetStderrEnabled(false);
    EXPECT_EQ(Model_MapInfo::RepairMaps(maps, "Test.json"), 2);
    Log::SetStderrEnabled(true);
    Log::SetSink(previous);
    const auto& tubes = maps.datas[0].mapList;
    EXPECT_EQ(tubes[0].capacity, 8);
    EXPECT_EQ(tubes[1].map,
              (std::vector<ColorType>{ColorType::TYPE_2, ColorType::TYPE_3}));  // the bottom two stay
    EXPECT_EQ(tubes[2].map.size(), 2u);  // an unknown code is only reported
    ASSERT_EQ(logged.size(), 3u);
    EXPECT_NE(logged[0].find("Test.json level 1 tube 1"), std::string::npos);
    EXPECT_NE(logged[2].find("colour code 40"), std::string::npos);
}

TEST_F(PuzzleFixture, ShippedMapSetsLoadWhole) {
    Model_MapInfo* info = Model_MapInfo::Instance();
    info->LoadGameMaps();
    EXPECT_GE(info->ClassicModeMap().datas.size(), 1000u);
    EXPECT_GT(info->GetMaxGuideLevel(), 0);
    ASSERT_EQ(info->ChallengeModeMapCount(), 4u);
    for (std::size_t week = 0; week < info->ChallengeModeMapCount(); ++week) {
        EXPECT_GE(info->ChallengeModeMap(week).datas.size(), 100u);
    }
    EXPECT_TRUE(info->GetLevelMapData(GameMode::CLASSIC, 57, -1).has_value());
}

// Start-up only names the files; the map a level gets, read at its first look, is the one the
// file holds (repaired, remapped and rotated as ever), in every mode.
TEST_F(PuzzleFixture, NamedMapSetsAreReadAtTheirFirstLookAndGiveTheFilesLevels) {
    Model_MapInfo* info = Model_MapInfo::Instance();
    info->SetClassicModeMap(NumberedSet(2));
    info->LoadGameMaps();
    EXPECT_TRUE(info->ClassicModeMapPending());
    EXPECT_GT(info->GetMaxGuideLevel(), 0);
    EXPECT_TRUE(info->ClassicModeMapPending());  // the guide's file is not the classic one

    const auto fromFile = [](const std::string& path, int index) {
        Model_MapInfo::Maps maps = JsonMgr::LoadJson<Model_MapInfo::Maps>(path);
        Model_MapInfo::RepairMaps(maps, path);
        return maps.datas.at(static_cast<std::size_t>(index));
    };
    const auto& weeks = Model_MapInfo::CHALLENGE_MAP_PATH_LIST;
    const struct {
        GameMode mode;
        int level;
        int season;
        Model_MapInfo::MapData expected;
    } cases[] = {
        {GameMode::GUIDE, 1, -1, fromFile(Model_MapInfo::GUIDE_MAP_PATH, 0)},
        {GameMode::CLASSIC, 57, -1, fromFile(Model_MapInfo::CLASSIC_MAP_PATH, 56)},
        {GameMode::CLASSIC, 1001, -1, fromFile(Model_MapInfo::CLASSIC_MAP_PATH, 500)},
        {GameMode::CHALLENGE, 3, 0, fromFile(weeks[0], 2)},
        {GameMode::CHALLENGE, 3, 3, fromFile(weeks[3], 2)},
        {GameMode::CHALLENGE, 9, 5, Model_MapInfo::OffsetMapColor(fromFile(weeks[1], 8), 1)},
    };
    for (const auto& c : cases) {
        const auto map = info->GetLevelMapData(c.mode, c.level, c.season);
        ASSERT_TRUE(map.has_value()) << "mode " << static_cast<int>(c.mode) << " level " << c.level;
        EXPECT_EQ(nlohmann::json(*map), nlohmann::json(c.expected))
            << "mode " << static_cast<int>(c.mode) << " level " << c.level << " season " << c.season;
    }
    EXPECT_FALSE(info->ClassicModeMapPending());
    // Naming the files again replaces what was read or set, and a set given whole is not read.
    info->SetClassicModeMap(NumberedSet(2));
    EXPECT_EQ(info->ClassicModeMap().datas.size(), 2u);
    info->LoadGameMaps();
    EXPECT_GE(info->ClassicModeMap().datas.size(), 1000u);
}

// ---- Arrangement

std::vector<Model_MapInfo::ContainerMap> Tubes(int count, int capacity) {
    return std::vector<Model_MapInfo::ContainerMap>(static_cast<std::size_t>(count),
                                                    {capacity, {ColorType::TYPE_1, ColorType::TYPE_2}});
}

TEST(MapArrange, SizesAndLengthsFollowTheLayoutRules) {
    EXPECT_FLOAT_EQ(MapArrange::GetContainerRectSize(4).height, 430);
    EXPECT_FLOAT_EQ(MapArrange::GetContainerRectSize(4).width, 122);
    EXPECT_FLOAT_EQ(MapArrange::GetContainerRectSize(4).aspectRatio, 430.0f / 122.0f);
    EXPECT_FLOAT_EQ(MapArrange::GetContentHeight(), 90);
    // Spacing counted num times, one unit off: not (num - 1) * spacing.
    EXPECT_FLOAT_EQ(MapArrange::GetMapLen(1, 430, 30, 3), 1379);
    EXPECT_FLOAT_EQ(MapArrange::GetMapLen(0.5f, 122, 0, 7), 426.5f);
}

TEST(MapArrange, ReservesRoomForTheExtraTube) {
    const struct {
        int tubes;
        int capacity;
        int maxCount;
        float scale;
    } cases[] = {
        {5, 4, 7, 700.0f / 853.0f},     // arranged for six, seven to a row
        {12, 4, 6, 1000.0f / 1379.0f},  // arranged for thirteen in three rows
        {2, 4, 7, 700.0f / 853.0f},     // the row is never narrower than seven slots
        {7, 8, 8, 700.0f / 975.0f},     // tall tubes stand in one row of eight
        {2, 8, 4, 1.0f},
    };
    for (const auto& c : cases) {
        const MapArrange arrange(Tubes(c.tubes, c.capacity));
        EXPECT_EQ(arrange.containerHorizontalMaxCount, c.maxCount) << c.tubes << " of " << c.capacity;
        EXPECT_FLOAT_EQ(arrange.containerScale, c.scale) << c.tubes << " of " << c.capacity;
        EXPECT_EQ(arrange.contentMaxNum, c.capacity);
    }
}

TEST(MapArrange, CountsEveryLiquidColourOfTheLevel) {
    const MapArrange arrange(
        {{4, {ColorType::NULL_, ColorType::TYPE_3, ColorType::TYPE_3, ColorType::TYPE_12}},
         {5, {ColorType::TYPE_UNKNOWN, ColorType::TYPE_3}}});
    ASSERT_EQ(arrange.colorTypeList.size(), 14u);
    EXPECT_EQ(arrange.colorTypeList[3], 3);
    EXPECT_EQ(arrange.colorTypeList[12], 1);
    EXPECT_EQ(arrange.colorTypeList[0], 0);
    EXPECT_EQ(arrange.colorTypeList[13], 0);
    EXPECT_EQ(arrange.contentMaxNum, 5);
}

TEST(MapArrange, SlotsFillRowsFromTheTopAndCentreEachRow) {
    const MapArrange twelve(Tubes(12, 4));
    const float s = twelve.containerScale;
    const float pitch = s * (430 + 30);
    // Twelve shown in two rows of six; the top row's bottoms stand on the centre line.
    EXPECT_FLOAT_EQ(twelve.GetContainerLocalPosition(0, 12).x, s * -2.5f * 122);
    EXPECT_FLOAT_EQ(twelve.GetContainerLocalPosition(0, 12).y, 0);
    EXPECT_FLOAT_EQ(twelve.GetContainerLocalPosition(5, 12).x, s * 2.5f * 122);
    EXPECT_FLOAT_EQ(twelve.GetContainerLocalPosition(6, 12).y, -pitch);
    EXPECT_FLOAT_EQ(twelve.GetContainerLocalPosition(6, 12).x, s * -2.5f * 122);
    // Thirteen: three rows of five, five and three; the last row is centred on its own.
    EXPECT_NEAR(twelve.GetContainerLocalPosition(0, 13).y, 0.5f * pitch, 1e-3);
    EXPECT_NEAR(twelve.GetContainerLocalPosition(10, 13).x, -s * 122, 1e-3);
    EXPECT_NEAR(twelve.GetContainerLocalPosition(12, 13).x, s * 122, 1e-3);
    EXPECT_NEAR(twelve.GetContainerLocalPosition(12, 13).y, -1.5f * pitch, 1e-3);
    // A single row stands half a row pitch below the centre.
    const MapArrange five(Tubes(5, 4));
    EXPECT_NEAR(five.GetContainerLocalPosition(2, 5).y, -0.5f * five.containerScale * 460, 1e-3);
    EXPECT_NEAR(five.GetContainerLocalPosition(2, 5).x, 0, 1e-4);
    EXPECT_EQ(five.GetContainerLocalPosition(0, 0), Vector3());
}

}  // namespace
