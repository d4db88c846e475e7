// The save format as other programs see it: every storage key and encoding of the player records
// read back with plain SQL, both stores' layouts of lists, maps and booleans, reading of edited
// or damaged entries, and the absent-value defaults of a load.
#include <gtest/gtest.h>

#include <limits>
#include <map>
#include <string>
#include <vector>

#include "game/Model_PlayerInfo.h"
#include "game/StoredDateTime.h"
#include "tests/game/GameDataFixture.h"

namespace {

using DateTime = CustomDateTime::DateTime;
using KindValue = std::pair<std::string, std::string>;

// A record shaped to exercise every kind of field in both stores.
struct Probe {
    bool flag = false;
    std::vector<int> list;
    std::map<int, DateTime> dict;
    float ratio = 0.0f;
    std::string text;

    // Pairs each field with the name that ends its storage key: `flag` of a record saved as
    // "Probe" is stored under Probe_Probe_Boolean_flag. A field left out here would be neither
    // saved nor loaded.
    static constexpr auto Fields() {
        return std::make_tuple(Field("flag", &Probe::flag), Field("list", &Probe::list),
                               Field("dict", &Probe::dict), Field("ratio", &Probe::ratio),
                               Field("text", &Probe::text));
    }
};

// Every value differs from what an absent entry reads as, so a field lost on the way shows up in
// the comparison. 0.5 is exact in binary and in decimal text, which lets the float be compared
// with plain equality.
Probe MakeProbe() {
    Probe probe;
    probe.flag = true;
    probe.list = {5, 6};
    probe.dict = {{3, CustomDateTime::Make(2024, 1, 31, 13, 5, 9)}};
    probe.ratio = 0.5f;
    probe.text = "a b";
    return probe;
}

// Reads the whole table into a map, so row order does not matter and a missing or surplus row
// makes a comparison fail. Kind and value stay text, as the file gives them.
std::map<std::string, KindValue> PlainTable(SqlFile& file) {
    std::map<std::string, KindValue> table;
    for (const auto& row : file.Rows("SELECT key, kind, value FROM prefs")) {
        table[row[0]] = {row[1], row[2]};
    }
    return table;
}

// Builds the long key of a cached configuration field: "Int32" and "skip_price" give
// RemoteConfigCache_RemoteConfigCache_Datas_Datas_Datas_Int32_skip_price.
std::string DatasKey(const std::string& type, const std::string& name) {
    return "RemoteConfigCache_RemoteConfigCache_Datas_Datas_Datas_" + type + "_" + name;
}

TEST_F(GameDataTest, EveryPlainKeyAndEncodingAsTheFileHoldsIt) {
    // Set before the run starts, so that the defaults it stores carry recognisable values in the
    // two RV_android rows.
    Model_RemoteConfig::Datas::SetDefaultAdUnits("0123456789abcdef", "fedcba9876543210");
    DataMgr* data = StartRun();
    data->SetAudioDisable(true);
    data->SetContentThemeUnlockedList({0, 3});
    data->SetContentThemeChosenIndex(3);
    data->SetClassicTrophyDict(
        {{0, CustomDateTime::Make(2024, 1, 31, 13, 5, 9)}, {1, CustomDateTime::Make(2024, 2, 1, 8, 0, 0)}});
    data->SetRateShowCountDown(4);
    // The result is ignored; the call makes sure the configuration cache is in place before the
    // table is read.
    data->RemoteConfigDataCache();
    // Level and Store are saved by hand because the setters used above do not touch them; their
    // rows show the zeros of a new player.
    Model_PlayerInfo::Instance()->Save<Model_PlayerInfo::Level>();
    Model_PlayerInfo::Instance()->Save<Model_PlayerInfo::Store>();
    // These defaults are shared by the whole process, so they are emptied again for the tests that
    // follow.
    Model_RemoteConfig::Datas::SetDefaultAdUnits("", "");

    // A key is the record name twice, the type and the field name. List`1 and Dictionary`2 are the
    // .NET names of generic types with one and two parameters. A collection's own key holds its
    // count, booleans are ints of 0 or 1, and a whole float keeps its decimal part, as in 5.0.
    const std::map<std::string, KindValue> expected = {
        {"Level_Level_Int32_classicLevel", {"int", "0"}},
        {"Level_Level_Int32_challengeLevel", {"int", "0"}},
        {"Level_Level_Int32_maxLevel", {"int", "0"}},
        {"Level_Level_Boolean_classicPropAddUsed", {"int", "0"}},
        {"Level_Level_Boolean_challengePropAddUsed", {"int", "0"}},
        {"Store_Store_Int32_coinNum", {"int", "0"}},
        {"Store_Store_Int32_propAddNum", {"int", "0"}},
        {"Store_Store_Int32_propBackNum", {"int", "0"}},
        {"Store_Store_Int32_propRemindNum", {"int", "0"}},
        {"Store_Store_Int32_maxCoinNum", {"int", "0"}},
        {"Theme_Theme_List`1_contentUnlockedList", {"int", "2"}},
        {"Theme_Theme_List`1_contentUnlockedList0", {"int", "0"}},
        {"Theme_Theme_List`1_contentUnlockedList1", {"int", "3"}},
        {"Theme_Theme_Int32_contentChosenIndex", {"int", "3"}},
        {"Setting_Setting_Boolean_audioDisable", {"int", "1"}},
        {"Setting_Setting_Boolean_shakeDisable", {"int", "0"}},
        {"ProgressData_ProgressData_Boolean_isClassicGuideFinished", {"int", "0"}},
        {"ProgressData_ProgressData_Boolean_isChallengeLevelAllClearFirst", {"int", "0"}},
        {"ProgressData_ProgressData_Boolean_isChallengeLevelAllClear", {"int", "0"}},
        {"ProgressData_ProgressData_Int32_challengeTopLevel", {"int", "0"}},
        {"ProgressData_ProgressData_Int32_challengeCurrentLevel", {"int", "0"}},
        {"ProgressData_ProgressData_DateTime_firstOpenTime", {"string", "2024/01/31 13:05:09"}},
        {"ProgressData_ProgressData_Int32_challengeSeasonIndex", {"int", "0"}},
        {"ProgressData_ProgressData_DateTime_challengeSeasonEndTime", {"string", "0001/01/01 00:00:00"}},
        {"ProgressData_ProgressData_Dictionary`2_challengeTrophyDict", {"int", "0"}},
        {"ProgressData_ProgressData_Dictionary`2_classicTrophyDict", {"int", "2"}},
        {"ProgressData_ProgressData_Dictionary`2_classicTrophyDict_key_0", {"int", "0"}},
        {"ProgressData_ProgressData_Dictionary`2_classicTrophyDict_value_0",
         {"string", "2024/01/31 13:05:09"}},
        {"ProgressData_ProgressData_Dictionary`2_classicTrophyDict_key_1", {"int", "1"}},
        {"ProgressData_ProgressData_Dictionary`2_classicTrophyDict_value_1",
         {"string", "2024/02/01 08:00:00"}},
        // The mark that this install's older values moved into the protected record.
        {"Sensitive_Sensitive_Int32_version", {"int", "1"}},
        {"Rate_Rate_Boolean_isRated", {"int", "0"}},
        {"Rate_Rate_Int32_rateShowCountDown", {"int", "4"}},
        {DatasKey("Boolean", "IsValid"), {"int", "1"}},
        {DatasKey("Single", "LoadingMaxDuration"), {"float", "5.0"}},
        {DatasKey("Boolean", "IsLevelWinLotteryEnable"), {"int", "1"}},
        {DatasKey("Boolean", "IsChallengeModeDefault"), {"int", "1"}},
        {DatasKey("Boolean", "IsLocalizationEnable"), {"int", "0"}},
        {DatasKey("Boolean", "allow_cheat_button"), {"int", "0"}},
        {DatasKey("String", "RV_android_1"), {"string", "0123456789abcdef"}},
        {DatasKey("String", "RV_android_2"), {"string", "fedcba9876543210"}},
        {DatasKey("String", "win_coins_reward_range_small_cfg"), {"string", ""}},
        {DatasKey("String", "win_coins_reward_range_big_cfg"), {"string", ""}},
        {DatasKey("String", "win_coins_reward_range_huge_cfg"), {"string", ""}},
        {DatasKey("Int32", "win_coins_range"), {"int", "25"}},
        {DatasKey("Int32", "undo_price"), {"int", "100"}},
        {DatasKey("Int32", "tube_part_price"), {"int", "100"}},
        {DatasKey("Int32", "hint_price"), {"int", "100"}},
        {DatasKey("Int32", "skip_price"), {"int", "200"}},
        {DatasKey("Int32", "undo_init_num"), {"int", "3"}},
        {DatasKey("Int32", "tube_init_num"), {"int", "1"}},
        {DatasKey("Int32", "hint_init_num"), {"int", "2"}},
        {DatasKey("Int32", "classic_hard_level_freq"), {"int", "0"}},
        {DatasKey("Int32", "classic_hard_level_amp"), {"int", "0"}},
        {DatasKey("Int32", "challenge_hard_level_freq"), {"int", "0"}},
        {DatasKey("Int32", "challenge_hard_level_amp"), {"int", "0"}},
    };
    SqlFile file = Plain();
    // The complete tables are compared, so a new stored field or a renamed one fails here until
    // the expected rows are changed with it.
    EXPECT_EQ(PlainTable(file), expected);

    // This is a list, so order counts too: the keys stand in alphabetical order. `version` appears
    // here as well as in the plain table above.
    EXPECT_EQ(ProtectedKeys(), (std::vector<std::string>{
                                   "Sensitive_Sensitive_Int32_challengeCurrentLevel",
                                   "Sensitive_Sensitive_Int32_challengeTopLevel",
                                   "Sensitive_Sensitive_Int32_classicLevel",
                                   "Sensitive_Sensitive_Int32_classicMaxLevel",
                                   "Sensitive_Sensitive_Int32_coinNum",
                                   "Sensitive_Sensitive_Int32_maxCoinNum",
                                   "Sensitive_Sensitive_Int32_propAddNum",
                                   "Sensitive_Sensitive_Int32_propBackNum",
                                   "Sensitive_Sensitive_Int32_propRemindNum",
                                   "Sensitive_Sensitive_Int32_version",
                               }));
}

TEST_F(GameDataTest, BothStoresLayOutListsMapsAndBooleansTheirOwnWay) {
    CreateEmptyStores();
    // The same record goes into both stores, so the differences below come from the stores and not
    // from the data.
    PlainPrefsMgr::SaveData(MakeProbe(), "Probe");
    ProtectedPrefsMgr::SaveData(MakeProbe(), "Probe");

    // The plain store keeps a list's count under the bare field name and joins the index directly
    // to it: list holds 2, then list0 and list1. A boolean has the kind int.
    const std::map<std::string, KindValue> plainExpected = {
        {"Probe_Probe_Boolean_flag", {"int", "1"}},
        {"Probe_Probe_List`1_list", {"int", "2"}},
        {"Probe_Probe_List`1_list0", {"int", "5"}},
        {"Probe_Probe_List`1_list1", {"int", "6"}},
        {"Probe_Probe_Dictionary`2_dict", {"int", "1"}},
        {"Probe_Probe_Dictionary`2_dict_key_0", {"int", "3"}},
        {"Probe_Probe_Dictionary`2_dict_value_0", {"string", "2024/01/31 13:05:09"}},
        {"Probe_Probe_Single_ratio", {"float", "0.5"}},
        {"Probe_Probe_String_text", {"string", "a b"}},
    };
    SqlFile plain = Plain();
    EXPECT_EQ(PlainTable(plain), plainExpected);

    // The protected file is opened as ordinary SQL, and just the keys and kinds are selected; the
    // values are checked through LoadData further down.
    SqlFile protectedFile(dir.Path() / ProtectedPrefs::FILE_NAME);
    std::map<std::string, std::string> protectedKinds;
    for (const auto& row : protectedFile.Rows("SELECT key, kind FROM protected_prefs")) {
        protectedKinds[row[0]] = row[1];
    }
    // Here the count has its own _Count key, list items have an underscore before the index
    // (list_0) and a boolean has its own kind. Dictionary entries are named as in the plain store,
    // so code that builds keys cannot be shared without these exceptions.
    const std::map<std::string, std::string> protectedExpected = {
        {"Probe_Probe_Boolean_flag", "bool"},
        {"Probe_Probe_List`1_list_Count", "int"},
        {"Probe_Probe_List`1_list_0", "int"},
        {"Probe_Probe_List`1_list_1", "int"},
        {"Probe_Probe_Dictionary`2_dict_Count", "int"},
        {"Probe_Probe_Dictionary`2_dict_key_0", "int"},
        {"Probe_Probe_Dictionary`2_dict_value_0", "string"},
        {"Probe_Probe_Single_ratio", "float"},
        {"Probe_Probe_String_text", "string"},
    };
    EXPECT_EQ(protectedKinds, protectedExpected);

    // Both read back what they wrote, after a reopen.
    PlainPrefsMgr::Close();
    // With both stores closed, the loads below have to get the values from the files and not from
    // open state.
    ProtectedPrefsMgr::Close();
    // The list holds both loaded records for the length of the loop, so one set of checks covers
    // the two stores.
    for (const Probe& loaded :
         {PlainPrefsMgr::LoadData<Probe>("Probe"), ProtectedPrefsMgr::LoadData<Probe>("Probe")}) {
        const Probe original = MakeProbe();
        EXPECT_TRUE(loaded.flag);
        EXPECT_EQ(loaded.list, original.list);
        EXPECT_EQ(loaded.dict, original.dict);
        EXPECT_EQ(loaded.ratio, original.ratio);
        EXPECT_EQ(loaded.text, original.text);
    }
}

TEST_F(GameDataTest, EntriesWrittenByOtherProgramsReadAsTheFormatSays) {
    // The tables must exist before rows can be put in, and the rows must be there before StartRun
    // reads them.
    CreateEmptyStores();
    // The last argument is written as SQL, which is why the strings further down carry their own
    // single quotes and the numbers do not.
    PutPlain("Theme_Theme_List`1_contentUnlockedList", "int", "2");
    PutPlain("Theme_Theme_List`1_contentUnlockedList0", "int", "0");
    PutPlain("Theme_Theme_List`1_contentUnlockedList1", "int", "3");
    PutPlain("Setting_Setting_Boolean_shakeDisable", "int", "7");  // any non-zero is true
    // The month has one digit where the format needs two, so this reads as the minimum time
    // instead of January 2024.
    PutPlain("ProgressData_ProgressData_DateTime_challengeSeasonEndTime", "string", "'2024/1/31 13:05:09'");
    PutPlain("ProgressData_ProgressData_Dictionary`2_challengeTrophyDict", "int", "1");
    PutPlain("ProgressData_ProgressData_Dictionary`2_challengeTrophyDict_key_0", "int", "4");
    PutPlain("ProgressData_ProgressData_Dictionary`2_challengeTrophyDict_value_0", "string",
             "'2023/12/24 18:30:00'");
    // A damaged count must not make the game read (or allocate) two billion entries.
    PutPlain("ProgressData_ProgressData_Dictionary`2_classicTrophyDict", "int", "2147483647");

    DataMgr* data = StartRun();
    // The count of 2 leads to entries 0 and 1, which hold 0 and 3: the list has the stored values
    // and not the indices.
    EXPECT_EQ(data->ContentThemeUnlockedList(), (std::vector<int>{0, 3}));
    EXPECT_TRUE(data->ShakeDisable());
    // No row was written for this one, and an absent boolean reads as false.
    EXPECT_FALSE(data->AudioDisable());
    EXPECT_EQ(data->ChallengeSeasonEndTime(), StoredDateTime::MinValue());
    // The map key comes from the key_0 row, so the entry is found under 4, not under its position
    // 0.
    EXPECT_EQ(data->ChallengeTrophyDict(),
              (std::map<int, DateTime>{{4, CustomDateTime::Make(2023, 12, 24, 18, 30, 0)}}));
    EXPECT_EQ(data->ClassicTrophyDict().size(), 1u);  // every absent entry reads as key 0
    // The refused count does not pass silently; the exact number of messages is left open.
    EXPECT_FALSE(warnings.empty());
}

// Parse and Format need neither stores nor a clock, so this runs without the fixture.
TEST(StoredDateTime, OnlyTheExactFormReadsBack) {
    const DateTime minimum = StoredDateTime::MinValue();
    // The minimum time doubles as the answer for unreadable text, so the row that spells out the
    // minimum cannot tell success from failure; the Format check below covers that value. 2024 is
    // a leap year and has a 29 February, 2023 does not. Signs, blanks at either end and other
    // separators are refused too, although a lenient number parser would take some of them.
    const struct {
        const char* text;
        DateTime expected;
    } cases[] = {
        {"2024/01/31 13:05:09", CustomDateTime::Make(2024, 1, 31, 13, 5, 9)},
        {"0001/01/01 00:00:00", minimum},
        {"2024/12/31 23:59:59", CustomDateTime::Make(2024, 12, 31, 23, 59, 59)},
        {"2024/02/29 00:00:00", CustomDateTime::Make(2024, 2, 29)},
        {"2024/1/31 13:05:09", minimum},  // a month of one digit
        {"2024/01/31 3:05:09", minimum},  // an hour of one digit
        {"", minimum},
        {"2023/02/29 00:00:00", minimum},  // no such day
        {"2024/13/01 00:00:00", minimum},
        {"2024/01/31 24:00:00", minimum},
        {"2024/01/31 13:05:60", minimum},
        {"0000/01/01 00:00:00", minimum},
        {"2024-01-31 13:05:09", minimum},
        {"2024/01/31T13:05:09", minimum},
        {" 2024/01/31 13:05:09", minimum},
        {"2024/01/31 13:05:09 ", minimum},
        {"2024/01/31 13:05:0x", minimum},
        {"+024/01/31 13:05:09", minimum},
    };
    for (const auto& c : cases) {
        // The text is added to the message because all the rows share this one check.
        EXPECT_EQ(StoredDateTime::Parse(c.text), c.expected) << c.text;
    }
    // The year is padded to four digits, so what Format writes for the minimum has the exact form
    // Parse asks for. In the next check 9.999 seconds give 09: the time is cut, not rounded.
    EXPECT_EQ(StoredDateTime::Format(minimum), "0001/01/01 00:00:00");
    // Milliseconds are dropped.
    EXPECT_EQ(
        StoredDateTime::Format(CustomDateTime::Make(2024, 3, 5, 7, 8, 9) + std::chrono::milliseconds(999)),
        "2024/03/05 07:08:09");
}

// A default-built Datas has IsValid true, a skip price of 200 and a loading time of 5.0. Loading a
// record that was not stored overwrites these with false, zero and empty text. That matters to the
// cache: a false IsValid is what gets the built-in configuration put in its place.
TEST_F(GameDataTest, LoadGivesAbsentValuesNotConstructorValues) {
    CreateEmptyStores();
    // No record was saved under this name, so each field takes the path for an absent entry.
    const auto loaded = PlainPrefsMgr::LoadData<Model_RemoteConfig::Datas>("Nothing");
    EXPECT_FALSE(loaded.IsValid);
    EXPECT_FALSE(loaded.IsChallengeModeDefault);
    EXPECT_EQ(loaded.skip_price, 0);
    EXPECT_EQ(loaded.LoadingMaxDuration, 0.0f);
    EXPECT_EQ(loaded.RV_android_1, "");
    // The protected store follows the same rule for a number without an entry.
    EXPECT_EQ(ProtectedPrefsMgr::LoadData<Model_PlayerInfo::Sensitive>("Sensitive").coinNum, 0);
}

TEST_F(GameDataTest, FreshInstallReadsAsANewPlayer) {
    DataMgr* data = StartRun();
    // Levels are stored minus one, so an absent or zero entry reads as level 1 without special
    // handling of a new player.
    EXPECT_EQ(data->ClassicLevel(), 1);
    EXPECT_EQ(data->ChallengeCurrentLevel(), 1);
    EXPECT_EQ(data->ChallengeTopLevel(), 1);
    EXPECT_EQ(data->CoinNum(), 0);
    EXPECT_EQ(data->ContentThemeChosenIndex(), 0);
    EXPECT_TRUE(data->ContentThemeUnlockedList().empty());
    EXPECT_FALSE(data->IsClassicGuideFinished());
    EXPECT_EQ(data->ChallengeSeasonIndex(), 0);
    EXPECT_EQ(data->FirstOpenTime(), START_TIME);
    // A new install has nothing to move over, yet it is marked with the current version at once,
    // so a later run does not take it for an old one.
    EXPECT_EQ(data->SensitiveVersion(), DataMgr::SENSITIVE_DATE_VERSION);
    EXPECT_EQ(data->Mode(), Model_Sort::GameMode::GUIDE);
    EXPECT_EQ(data->guideLevel, 1);
    EXPECT_EQ(data->RemoteConfigDefualtData(), Model_RemoteConfig::Datas());
    EXPECT_EQ(data->UsingContentTheme(), Model_Content::ThemeType::NULL_);
    // Prices, coin bands and level orders belong to the run's configuration; they stay empty until
    // InitGameConfig is called, which this test does not do.
    EXPECT_TRUE(data->PropValueDict().empty());
    EXPECT_TRUE(data->LevelWinCoinCfgList().empty());
    // Absent is different from an empty list: it means that the levels keep their natural order.
    EXPECT_FALSE(data->ClassicLevelHashMap().has_value());
    EXPECT_FALSE(data->ChallengeLevelHashMap().has_value());
    // A first run stores the first-open time and the migrated version, and no coins.
    EXPECT_EQ(PlainRow("ProgressData_ProgressData_DateTime_firstOpenTime"),
              (SqlFile::Row{"string", "2024/01/31 13:05:09"}));
    // Setting up a new player must not announce a coin change, or listeners would react to coins
    // that nobody earned.
    EXPECT_EQ(Count(Model_Message::Data::ON_COIN_NUM_CHANGED), 0);

    // Later runs keep the first-open time.
    LocalClock::Advance(std::chrono::hours(30));
    // The clock has moved 30 hours on, so a time written anew would differ from START_TIME.
    EXPECT_EQ(StartRun()->FirstOpenTime(), START_TIME);
}

TEST_F(GameDataTest, InvalidCachedConfigurationIsReplacedByDefaultsAndStored) {
    DataMgr* data = StartRun();
    Model_RemoteConfig::Datas switchedOff;
    // A single false flag makes the whole configuration unusable; 999 is there to show that the
    // other values go with it.
    switchedOff.IsValid = false;
    switchedOff.skip_price = 999;
    data->SetRemoteConfigDataCache(switchedOff);
    // Storing does not judge the configuration: the price is written as given, and the replacement
    // happens in the next run.
    EXPECT_EQ(PlainRow(DatasKey("Int32", "skip_price")), (SqlFile::Row{"int", "999"}));

    data = StartRun();
    // 999 has become the built-in 200, so the full set was replaced and not just the flag.
    EXPECT_EQ(data->RemoteConfigDataCache().skip_price, 200);
    EXPECT_TRUE(data->RemoteConfigDataCache().IsValid);
    // The defaults are also written back; without that each run would find the invalid cache
    // again.
    EXPECT_EQ(PlainRow(DatasKey("Int32", "skip_price")), (SqlFile::Row{"int", "200"}));
    EXPECT_EQ(PlainRow(DatasKey("Boolean", "IsValid")), (SqlFile::Row{"int", "1"}));

    // A valid cache survives runs as it was stored.
    Model_RemoteConfig::Datas fetched;
    // A fresh Datas is valid from the start, so these three changes leave a configuration that
    // should be kept.
    fetched.skip_price = 150;
    fetched.win_coins_reward_range_small_cfg = "20-30-0-499";
    fetched.LoadingMaxDuration = 2.5f;
    data->SetRemoteConfigDataCache(fetched);
    // Whole records are compared, which covers the fields that were not changed as well. 2.5
    // survives its trip through text exactly.
    EXPECT_EQ(StartRun()->RemoteConfigDataCache(), fetched);
}

// The cache is a file anyone can edit, and older versions stored remote values as they came: a
// value that no reader could use (a loading time that never ends, a negative price) reads as the
// built-in one from the start on, once told, and the cache is stored again.
TEST_F(GameDataTest, ACachedValueOutOfItsRangeReadsAsTheBuiltInOne) {
    // Stores a complete, valid cache first. With just the three rows below, IsValid would be
    // absent and read as false, the whole cache would be replaced, and skip_price would come back
    // as 200 instead of 150.
    StartRun()->RemoteConfigDataCache();
    PutPlain(DatasKey("Single", "LoadingMaxDuration"), "float", "1e30");
    PutPlain(DatasKey("Int32", "hint_price"), "int", "-5");
    PutPlain(DatasKey("Int32", "skip_price"), "int", "150");
    // Drops what the first run logged, so the count below belongs to the next run.
    warnings.clear();
    DataMgr* data = StartRun();
    EXPECT_EQ(data->RemoteConfigDataCache().LoadingMaxDuration, 5.0f);
    EXPECT_EQ(data->RemoteConfigDataCache().hint_price, 100);
    // 150 is within its range and is kept: values are replaced one by one here, unlike a cache
    // whose IsValid is false.
    EXPECT_EQ(data->RemoteConfigDataCache().skip_price, 150);
    // One warning for the loading time and one for the hint price, although the cache is read
    // three times above.
    EXPECT_EQ(warnings.size(), 2u) << ::testing::PrintToString(warnings);
    EXPECT_EQ(PlainRow(DatasKey("Int32", "hint_price")), (SqlFile::Row{"int", "100"}));
    warnings.clear();
    // The repaired values were stored, so the next run finds nothing to complain about.
    EXPECT_EQ(StartRun()->RemoteConfigDataCache().LoadingMaxDuration, 5.0f);
    EXPECT_TRUE(warnings.empty());
}

TEST_F(GameDataTest, RecordsAreTheSameObjectsForEveryReaderAndSavedWholeOnEveryWrite) {
    DataMgr* data = StartRun();
    // A change in place through the handed-out list lasts with the next write of its record.
    data->ContentThemeUnlockedList().push_back(4);
    // GetInfo hands out the same record that DataMgr works on, so the added 4 is visible here
    // without a save.
    EXPECT_EQ(Model_PlayerInfo::Instance()->GetInfo<Model_PlayerInfo::Theme>()->contentUnlockedList,
              (std::vector<int>{4}));
    // Changing the list in place writes nothing; until a setter saves the record, the change would
    // be lost with the run.
    EXPECT_TRUE(PlainRow("Theme_Theme_List`1_contentUnlockedList").empty());
    // Setting the index saves the complete Theme record, and that carries the list to the file as
    // well.
    data->SetContentThemeChosenIndex(4);
    EXPECT_EQ(PlainRow("Theme_Theme_List`1_contentUnlockedList"), (SqlFile::Row{"int", "1"}));
    EXPECT_EQ(PlainRow("Theme_Theme_List`1_contentUnlockedList0"), (SqlFile::Row{"int", "4"}));

    // Coins and levels live in another record than the theme; the next run shows that both records
    // were stored.
    data->SetCoinNum(350);
    data->SetClassicLevel(42);
    data = StartRun();
    EXPECT_EQ(data->ContentThemeUnlockedList(), (std::vector<int>{4}));
    EXPECT_EQ(data->CoinNum(), 350);
    EXPECT_EQ(data->ClassicLevel(), 42);

    // It has Fields() like a proper record, so the templates compile for it, but Model_PlayerInfo
    // does not know the type. Asking for it gives null instead of creating a record.
    struct Unregistered {
        int x = 0;
        static constexpr auto Fields() { return std::make_tuple(Field("x", &Unregistered::x)); }
    };
    EXPECT_EQ(Model_PlayerInfo::Instance()->GetInfo<Unregistered>(), nullptr);
    Model_PlayerInfo::Instance()->Save<Unregistered>();  // nothing to save, nothing happens
}

TEST_F(GameDataTest, LevelsAreStoredMinusOne) {
    DataMgr* data = StartRun();
    // The plain and the protected level are separate values. This one goes to the protected store
    // as 42 - 1 = 41, while the Legacy setters below write the plain store: 7 becomes 6 and 3
    // becomes 2.
    data->SetClassicLevel(42);
    data->SetClassicLevelLegacy(7);
    data->SetChallengeTopLevelLegacy(3);
    EXPECT_EQ(PlainRow("Level_Level_Int32_classicLevel"), (SqlFile::Row{"int", "6"}));
    EXPECT_EQ(PlainRow("ProgressData_ProgressData_Int32_challengeTopLevel"), (SqlFile::Row{"int", "2"}));
    EXPECT_EQ(ProtectedPrefsMgr::Prefs().GetInt("Sensitive_Sensitive_Int32_classicLevel"), 41);

    // A damaged value at the edge of the range reads as the edge, not wrapped round.
    PutPlain("Level_Level_Int32_maxLevel", "int", "2147483647");
    // Reading adds the 1 back, and 2147483647 + 1 does not fit an int, so the sum stops at the
    // maximum.
    EXPECT_EQ(StartRun()->ClassicMaxLevelLegacy(), std::numeric_limits<int>::max());
}

}  // namespace
