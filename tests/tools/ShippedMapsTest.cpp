// Every shipped level map file: the exact file format, the rules each level keeps (tubes big
// enough to tap, no tube that can never change, no level that starts sorted, a first hint from
// the start), no level repeated within a file, a first guide level that following the hand wins,
// the curve's promises (gentle start, hidden layers, tall tubes, rising difficulty) and a report
// line for every level. Solvability itself is proven by the generator's verification run.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>

#include "framework/JsonMgr.h"
#include "puzzle/Model_NextStepSolver.h"
#include "tools/levelgen/GuideHandPlayer.h"
#include "tools/levelgen/HintCheck.h"
#include "tools/levelgen/LevelCanonicalForm.h"
#include "tools/levelgen/LevelRules.h"
#include "tools/levelgen/MapSetVerifier.h"
#include "tools/levelgen/PourBoard.h"

namespace {

// Everything the tests check is read from this folder. The path starts from a source directory
// fixed at compile time, so the working directory a test run starts in does not matter. The macro
// has to be a string literal, because it is joined to the next literal by plain adjacency.
const std::filesystem::path MAP_FOLDER =
    std::filesystem::path(POURLUME_TEST_SOURCE_DIR "/../data/Data/LevelMap");

// Both level counts are inclusive bounds; setting them equal pins an exact count.
struct MapFile {
    const char* name;
    std::size_t minLevels;
    std::size_t maxLevels;
};

// The names are also looked up in the first column of LevelReport.csv, so a file added here needs
// its report lines as well.
const MapFile FILES[] = {
    {"GuideMap.json", 2, 6},
    {"ClassicMap.json", 1000, 1000},
    {"ChallengeMap_Week1.json", 100, 100},
    {"ChallengeMap_Week2.json", 100, 100},
    {"ChallengeMap_Week3.json", 100, 100},
    {"ChallengeMap_Week4.json", 100, 100},
};

// A failed read is recorded without stopping the test, since gtest's ASSERT macros cannot be used
// in a function that returns a value. The caller goes on with whatever text holds.
std::string Read(const std::string& name) {
    std::string text;
    EXPECT_TRUE(MapSetVerifier::ReadText(MAP_FOLDER / name, text)) << name;
    return text;
}

Model_MapInfo::Maps Load(const std::string& name) {
    return JsonMgr::ParseJson<Model_MapInfo::Maps>(Read(name), name);
}

// The keys of `object`, which must be exactly `keys`.
bool HasExactlyKeys(const nlohmann::json& object, std::set<std::string> keys) {
    // With equal sizes, finding each key once is enough to prove the two sets equal. Given type,
    // para and extra against type, para and mapList, both sizes are 3 and the mismatch shows when
    // extra erases nothing.
    if (!object.is_object() || object.size() != keys.size()) {
        return false;
    }
    for (const auto& [key, value] : object.items()) {
        if (keys.erase(key) != 1) {
            return false;
        }
    }
    return true;
}

// Format faults of one level as the file holds it, in words.
std::vector<std::string> FormatFaults(const nlohmann::json& level) {
    std::vector<std::string> faults;
    // The key check has to come first: operator[] on a const json object must not be given a key
    // that is absent.
    if (!HasExactlyKeys(level, {"type", "para", "mapList"}) || !level["type"].is_number_integer() ||
        !level["para"].is_number_integer() || !level["mapList"].is_array() || level["mapList"].empty()) {
        faults.push_back("level record is not {type, para, mapList}");
        // Without a usable mapList there are no tubes to walk, so this ends the level; a bad tube
        // record below only skips that tube.
        return faults;
    }
    for (const nlohmann::json& tube : level["mapList"]) {
        if (!HasExactlyKeys(tube, {"capacity", "map"}) || !tube["capacity"].is_number_integer() ||
            !tube["map"].is_array()) {
            faults.push_back("tube record is not {capacity, map}");
            continue;
        }
        const int capacity = tube["capacity"].get<int>();
        if (capacity < 1 || capacity > 8) {
            faults.push_back("capacity " + std::to_string(capacity));
        }
        // Only an excess counts: a map shorter than its capacity passes.
        if (static_cast<int>(tube["map"].size()) > capacity) {
            faults.push_back("map longer than its capacity");
        }
        // Slots are listed top first, so free slots must all come before the first layer. With
        // [0,0,3,5] nothing is reported; with [1,0,2] the 0 is, because a layer was already seen
        // above it. The flag starts afresh for each tube.
        bool layerSeen = false;
        for (const nlohmann::json& entry : tube["map"]) {
            // Anything that is not an integer becomes -1 and falls into the range fault, while
            // dump() still prints the entry as the file has it.
            const int code = entry.is_number_integer() ? entry.get<int>() : -1;
            if (code < 0 || code > 12) {
                faults.push_back("colour code " + entry.dump());
            } else if (code == 0 && layerSeen) {
                faults.push_back("free slot below a layer");
            }
            // A bad code counts as a layer too, so a 0 after it is reported as well.
            layerSeen = layerSeen || code != 0;
        }
    }
    return faults;
}

double MedianOf(std::vector<int> values) {
    std::sort(values.begin(), values.end());
    // For an even count this takes the upper of the two middle values: 3, 5, 8, 9 gives index 2,
    // so 8. An empty list gives 0.
    return values.empty() ? 0.0 : values[values.size() / 2];
}

}  // namespace

TEST(ShippedMaps, EveryFileHasTheExactFormatOneLevelPerLine) {
    for (const MapFile& file : FILES) {
        const std::string text = Read(file.name);
        // The last argument turns parse exceptions off; broken text comes back as a discarded
        // value, which the next line reports with the file's name.
        const nlohmann::json root = nlohmann::json::parse(text, nullptr, false);
        ASSERT_FALSE(root.is_discarded()) << file.name;
        ASSERT_TRUE(HasExactlyKeys(root, {"datas"}) && root["datas"].is_array()) << file.name;
        const nlohmann::json& levels = root["datas"];
        EXPECT_GE(levels.size(), file.minLevels) << file.name;
        EXPECT_LE(levels.size(), file.maxLevels) << file.name;
        for (std::size_t i = 0; i < levels.size(); ++i) {
            for (const std::string& fault : FormatFaults(levels[i])) {
                ADD_FAILURE() << file.name << " level " << i + 1 << ": " << fault;
            }
        }
        // The opening line, one line per level, the closing line.
        EXPECT_EQ(static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')), levels.size() + 2)
            << file.name;
        // The game's own reader takes every level.
        EXPECT_EQ(Load(file.name).datas.size(), levels.size()) << file.name;
    }
}

TEST(ShippedMaps, EveryLevelKeepsTheRulesAndIsNotRepeated) {
    for (const MapFile& file : FILES) {
        const Model_MapInfo::Maps maps = Load(file.name);
        // The map is new for each file, so the same level may appear in two different files.
        std::map<std::string, std::size_t> firstWithKey;
        for (std::size_t i = 0; i < maps.datas.size(); ++i) {
            for (const std::string& problem : LevelRules::Problems(maps.datas[i])) {
                ADD_FAILURE() << file.name << " level " << i + 1 << ": " << problem;
            }
            const std::optional<PourBoard> board = PourBoard::FromMap(maps.datas[i]);
            if (!board) {
                continue;
            }
            const std::optional<std::string> key = LevelCanonicalForm::Compute(*board);
            ASSERT_TRUE(key.has_value()) << file.name << " level " << i + 1;
            // emplace keeps the entry already there, so the message can name the earlier level: if
            // levels 3 and 8 match, i is 7 and it->second is 2.
            const auto [it, inserted] = firstWithKey.emplace(*key, i);
            EXPECT_TRUE(inserted) << file.name << " level " << i + 1 << " repeats level " << it->second + 1;
        }
    }
}

TEST(ShippedMaps, TheFirstHintAlwaysAnswersFromTheStart) {
    // One solver answers for all levels of all files in turn.
    auto solver = std::make_unique<Model_NextStepSolver>();
    for (const MapFile& file : FILES) {
        const Model_MapInfo::Maps maps = Load(file.name);
        for (std::size_t i = 0; i < maps.datas.size(); ++i) {
            const std::optional<PourBoard> board = PourBoard::FromMap(maps.datas[i]);
            ASSERT_TRUE(board.has_value()) << file.name << " level " << i + 1;
            EXPECT_TRUE(HintCheck::FirstHint(*board, *solver).answered) << file.name << " level " << i + 1;
        }
    }
}

TEST(ShippedMaps, GuideLevelsAreTinyAndTheHandWinsTheFirst) {
    const Model_MapInfo::Maps guide = Load("GuideMap.json");
    ASSERT_FALSE(guide.datas.empty());
    const std::optional<PourBoard> first = PourBoard::FromMap(guide.datas[0]);
    ASSERT_TRUE(first.has_value());
    EXPECT_EQ(guide.datas[0].type, Model_MapInfo::LevelType::NORMAL);
    const GuideHandPlayer::Outcome outcome = GuideHandPlayer::Play(*first);
    EXPECT_TRUE(outcome.solved);
    EXPECT_LE(outcome.pours, 3);
    for (std::size_t i = 0; i < guide.datas.size(); ++i) {
        const std::optional<PourBoard> board = PourBoard::FromMap(guide.datas[i]);
        ASSERT_TRUE(board.has_value());
        EXPECT_LE(board->TubeCount(), 5) << "guide level " << i + 1;
        EXPECT_LE(board->ColorCount(), 3) << "guide level " << i + 1;
    }
}

TEST(ShippedMaps, ClassicStartsGentleThenBringsHiddenLayersAndTallTubes) {
    const Model_MapInfo::Maps classic = Load("ClassicMap.json");
    ASSERT_EQ(classic.datas.size(), 1000u);
    for (std::size_t i = 0; i < 10; ++i) {
        // value() throws when the map gives no board, which fails the test here.
        const PourBoard board = PourBoard::FromMap(classic.datas[i]).value();
        int empty = 0;
        for (int t = 0; t < board.TubeCount(); ++t) {
            EXPECT_EQ(board.Capacity(t), 4) << "classic level " << i + 1;
            empty += board.LayerCount(t) == 0 ? 1 : 0;
        }
        EXPECT_EQ(empty, 2) << "classic level " << i + 1;
        EXPECT_LE(board.ColorCount(), 5) << "classic level " << i + 1;
    }
    int tall = 0;
    for (std::size_t i = 0; i < classic.datas.size(); ++i) {
        const bool hidden = classic.datas[i].type == Model_MapInfo::LevelType::PEEK_SHOW;
        if (i + 1 < 20) {
            EXPECT_FALSE(hidden) << "classic level " << i + 1;
        }
        // Only the first tube's capacity decides whether a level counts as tall.
        tall += classic.datas[i].mapList[0].capacity > 4 ? 1 : 0;
    }
    // From level 20 on, every ten levels hold a hidden-layer level.
    for (std::size_t begin = 19; begin + 10 <= classic.datas.size(); ++begin) {
        // The windows overlap, moving on by one level: 20-29, 21-30, up to 991-1000. So at most
        // nine levels in a row may lack hidden layers.
        int hidden = 0;
        for (std::size_t i = begin; i < begin + 10; ++i) {
            hidden += classic.datas[i].type == Model_MapInfo::LevelType::PEEK_SHOW ? 1 : 0;
        }
        EXPECT_GE(hidden, 1) << "classic levels " << begin + 1 << "-" << begin + 10;
    }
    EXPECT_GE(tall, 50);
    for (const char* week : {"ChallengeMap_Week1.json", "ChallengeMap_Week2.json", "ChallengeMap_Week3.json",
                             "ChallengeMap_Week4.json"}) {
        int hidden = 0;
        // The loop keeps the loaded maps alive because datas is a direct member of the temporary;
        // a getter returning a reference might not do so.
        for (const Model_MapInfo::MapData& level : Load(week).datas) {
            hidden += level.type == Model_MapInfo::LevelType::PEEK_SHOW ? 1 : 0;
        }
        EXPECT_GE(hidden, 10) << week;
    }
}

TEST(ShippedMaps, TheReportHasALineForEveryLevelAndShowsTheClimb) {
    std::istringstream report(Read("LevelReport.csv"));
    std::string line;
    ASSERT_TRUE(std::getline(report, line));
    // Only the start of the header is fixed; later columns may be renamed without failing here.
    EXPECT_EQ(line.rfind("set,level,type,colors,capacity,tubes,empty_tubes,", 0), 0u);
    std::map<std::string, std::vector<std::vector<std::string>>> rows;
    while (std::getline(report, line)) {
        std::vector<std::string> cells;
        std::stringstream split(line);
        // Cells are split at every comma, with no quoting, and an empty cell after a final comma
        // is dropped, which would leave the count below one short.
        for (std::string cell; std::getline(split, cell, ',');) {
            cells.push_back(cell);
        }
        ASSERT_EQ(cells.size(), 17u) << line;
        rows[cells[0]].push_back(cells);
    }
    for (const MapFile& file : FILES) {
        const Model_MapInfo::Maps maps = Load(file.name);
        // A set missing from the report gets an empty list here, so the size check fails with a
        // clear message before any row is indexed.
        const auto& lines = rows[file.name];
        ASSERT_EQ(lines.size(), maps.datas.size()) << file.name;
        for (std::size_t i = 0; i < lines.size(); ++i) {
            // Rows must stand in level order, numbered from 1 without gaps.
            EXPECT_EQ(lines[i][1], std::to_string(i + 1)) << file.name;
            EXPECT_EQ(lines[i][2], std::to_string(static_cast<int>(maps.datas[i].type)))
                << file.name << " " << i + 1;
            EXPECT_EQ(lines[i][5], std::to_string(maps.datas[i].mapList.size())) << file.name << " " << i + 1;
        }
        // Fewest pours climb from the first fifth of a set to its last.
        if (maps.datas.size() >= 100) {
            // A set of 100 compares rows 0-19 with rows 80-99, a set of 1000 takes 200 from each
            // end. The guide file is too small for this.
            const std::size_t fifth = lines.size() / 5;
            std::vector<int> early;
            std::vector<int> late;
            for (std::size_t i = 0; i < fifth; ++i) {
                // Column 9 holds the fewest pours. It lies past the header text checked above, so
                // a change of column order must be carried over to this index by hand.
                early.push_back(std::stoi(lines[i][9]));
                late.push_back(std::stoi(lines[lines.size() - 1 - i][9]));
            }
            // The late median must be more than 30 percent higher: with an early median of 10, a
            // late one of 14 passes and 12 does not.
            EXPECT_GT(MedianOf(late), MedianOf(early) * 1.3) << file.name;
        }
    }
}
