// Level map files that are large or hostile: a file within the caps loads whole, one past them
// (too many levels, too many values, a localization table of too many texts) is refused with a
// line naming it, and values no shipped level holds (a level kind, a parameter, a tube count)
// are told in the log and brought into range instead of being taken as they came.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "framework/JsonMgr.h"
#include "puzzle/Model_MapInfo.h"

namespace {

using Maps = Model_MapInfo::Maps;

// Feeds generated JSON texts to JsonMgr and checks both the result and what was logged about it.
// The fixture collects log lines for the length of one test, and LevelFile() builds maps with a
// chosen number of levels and tubes. A refused text shows as empty Maps from ParseJson or as no
// value from ParseDocument. Odd values inside an accepted text are a separate matter: they are
// corrected by a later call to Model_MapInfo::RepairMaps, which edits the maps in place.
class LevelFileLimits : public ::testing::Test {
protected:
    LevelFileLimits() {
        Log::SetStderrEnabled(false);
        previous = Log::SetSink([this](LogLevel level, const std::string& line) {
            // Lower levels are left out, so an empty `lines` means that nothing was warned about,
            // not that nothing was logged.
            if (level >= LogLevel::Warning) {
                lines.push_back(line);
            }
        });
    }
    ~LevelFileLimits() override {
        // The installed sink captures `this`, so the earlier one must be back in place before the
        // fixture is gone.
        Log::SetSink(std::move(previous));
        Log::SetStderrEnabled(true);
    }

    bool Logged(const std::string& part) const {
        for (const std::string& line : lines) {
            if (line.find(part) != std::string::npos) {
                return true;
            }
        }
        return false;
    }

    std::vector<std::string> lines;
    Log::Sink previous;
};

// `levels` levels, each of `tubes` tubes of capacity 4 holding four layers.
std::string LevelFile(std::size_t levels, int tubes) {
    std::string level = R"({"type":0,"para":0,"mapList":[)";
    for (int t = 0; t < tubes; ++t) {
        // The comma goes before each tube but the first, because JSON allows none after the last.
        level += std::string(t == 0 ? "" : ",") + R"({"capacity":4,"map":[1,2,3,4]})";
    }
    level += "]}";
    std::string text = R"({"datas":[)";
    for (std::size_t i = 0; i < levels; ++i) {
        text += (i == 0 ? "" : ",") + level;
    }
    return text + "]}";
}

TEST_F(LevelFileLimits, AFileAtTheLevelCapLoadsAndOneLevelMoreIsRefused) {
    // With one tube a level holds only 11 values, about 110000 for the whole file, so the entry
    // cap is the one being tested and not the value cap.
    const Maps full = JsonMgr::ParseJson<Maps>(LevelFile(JsonMgr::MAX_ENTRIES, 1), "Full.json");
    EXPECT_EQ(full.datas.size(), JsonMgr::MAX_ENTRIES);
    EXPECT_TRUE(lines.empty());

    const Maps over = JsonMgr::ParseJson<Maps>(LevelFile(JsonMgr::MAX_ENTRIES + 1, 1), "Over.json");
    EXPECT_TRUE(over.datas.empty());
    // The limit is written out in the expected text, so a change to MAX_ENTRIES has to be made
    // here as well.
    EXPECT_TRUE(Logged("JSON Over.json refused: an array or object of more than 10000 entries"));
}

TEST_F(LevelFileLimits, AFileOfTooManyValuesIsRefusedWhateverItsLevelCount) {
    // Levels of 14 tubes of 7 values each, plus 4 values of the level: 102 values a level.
    const std::size_t levels = JsonMgr::MAX_VALUES / 102 + 1;
    // Keeps the two caps apart: with fewer levels than the entry cap, a refusal can only come from
    // the number of values.
    ASSERT_LT(levels, JsonMgr::MAX_ENTRIES);
    // The division rounds down, so levels - 1 is the largest count whose 102 values each stay
    // within the cap, and one level more goes past it.
    EXPECT_EQ(JsonMgr::ParseJson<Maps>(LevelFile(levels - 1, 14), "Heavy.json").datas.size(), levels - 1);
    const Maps maps = JsonMgr::ParseJson<Maps>(LevelFile(levels, 14), "Heavy.json");
    EXPECT_TRUE(maps.datas.empty());
    EXPECT_TRUE(
        Logged("JSON Heavy.json refused: more than " + std::to_string(JsonMgr::MAX_VALUES) + " values"));
}

TEST_F(LevelFileLimits, ALocalizationTableOfTooManyTextsIsRefused) {
    std::string table = R"({"language":0,"languageConfigList":[)";
    // The `<=` makes one entry more than the cap.
    for (std::size_t i = 0; i <= JsonMgr::MAX_ENTRIES; ++i) {
        table += std::string(i == 0 ? "" : ",") + R"({"contentType":0,"content":"x","fontType":1})";
    }
    table += "]}";
    EXPECT_FALSE(JsonMgr::ParseDocument(table, "English.json").has_value());
    EXPECT_TRUE(Logged("JSON English.json refused: an array or object of more than 10000 entries"));
}

// The tree copies every string beside the text: all of them together are capped.
TEST_F(LevelFileLimits, ATableOfTooMuchTextIsRefused) {
    const std::string text(64 * 1024, 'a');
    std::string table = R"({"language":0,"languageConfigList":[)";
    // With a cap of 4194304 bytes and texts of 65536 the quotient is 64, and `<=` makes it 65
    // texts, one too many. So few entries stay far from the entry cap.
    for (std::size_t i = 0; i <= JsonMgr::MAX_STRING_BYTES / text.size(); ++i) {
        table +=
            std::string(i == 0 ? "" : ",") + R"({"contentType":0,"content":")" + text + R"(","fontType":1})";
    }
    table += "]}";
    EXPECT_FALSE(JsonMgr::ParseDocument(table, "English.json").has_value());
    EXPECT_TRUE(Logged("JSON English.json refused: more than 4194304 bytes of text"));
}

TEST_F(LevelFileLimits, NestingIsStillLimited) {
    const std::string deep = std::string(65, '[') + std::string(65, ']');
    EXPECT_FALSE(JsonMgr::ParseDocument(deep, "Deep.json").has_value());
    EXPECT_TRUE(Logged("JSON Deep.json refused: nested deeper than 64"));
    // The limit is inclusive: 64 nested arrays still parse, while the 65 above do not.
    EXPECT_TRUE(JsonMgr::ParseDocument(std::string(64, '[') + std::string(64, ']'), "Deep.json").has_value());
}

TEST_F(LevelFileLimits, ValuesNoLevelCanHoldAreToldAndBroughtIntoRange) {
    // The first three levels carry an unknown type, a parameter at the lowest int, and both faults
    // with the highest int. The fourth is valid and must come through unchanged.
    const Maps read = JsonMgr::ParseJson<Maps>(
        R"({"datas":[{"type":99,"para":0,"mapList":[{"capacity":4,"map":[1]}]},
                     {"type":1,"para":-2147483648,"mapList":[{"capacity":4,"map":[1]}]},
                     {"type":-1,"para":2147483647,"mapList":[{"capacity":4,"map":[1]}]},
                     {"type":3,"para":25,"mapList":[{"capacity":4,"map":[1]}]}]})",
        "Odd.json");
    ASSERT_EQ(read.datas.size(), 4u);
    Maps maps = read;
    Model_MapInfo::RepairMaps(maps, "Odd.json");
    using LevelType = Model_MapInfo::LevelType;
    EXPECT_EQ(maps.datas[0].type, LevelType::NORMAL);
    EXPECT_EQ(maps.datas[1].type, LevelType::PEEK_SHOW);
    EXPECT_EQ(maps.datas[1].para, 0);
    EXPECT_EQ(maps.datas[2].type, LevelType::NORMAL);
    EXPECT_EQ(maps.datas[2].para, 0);
    EXPECT_EQ(maps.datas[3].type, LevelType::LIMIT_STEP);
    EXPECT_EQ(maps.datas[3].para, 25);
    // Log lines count levels from 1, so "level 1" is datas[0].
    EXPECT_TRUE(Logged("Odd.json level 1: level type 99 is not a known kind; played as a normal level"));
    EXPECT_TRUE(Logged("Odd.json level 2: parameter -2147483648 is outside 0..1000000; using 0"));
    EXPECT_TRUE(Logged("Odd.json level 3: level type -1 is not a known kind"));
    EXPECT_TRUE(Logged("Odd.json level 3: parameter 2147483647 is outside 0..1000000; using 0"));
    EXPECT_FALSE(Logged("level 4"));
}

TEST_F(LevelFileLimits, TubesPastWhatALevelCanShowAreDropped) {
    // Asks for 64 + 6 = 70 tubes. The parser accepts them, as that is far below its entry cap; the
    // cut to 64 is made by RepairMaps.
    Maps maps = JsonMgr::ParseJson<Maps>(LevelFile(1, Model_MapInfo::MAX_TUBES_PER_LEVEL + 6), "Wide.json");
    ASSERT_EQ(maps.datas.size(), 1u);
    Model_MapInfo::RepairMaps(maps, "Wide.json");
    EXPECT_EQ(maps.datas[0].mapList.size(), static_cast<std::size_t>(Model_MapInfo::MAX_TUBES_PER_LEVEL));
    EXPECT_TRUE(Logged("Wide.json level 1: 70 tubes; only the first 64 are kept"));
}

}  // namespace
