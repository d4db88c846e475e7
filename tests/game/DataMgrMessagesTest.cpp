// What DataMgr announces: the message after every write of a property that has one (even when
// the value did not change), none after the others, every property's own field, key and message,
// the creation hook's order, migration of an older install and the initial props of a new player.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "game/Model_PlayerInfo.h"
#include "game/StoredDateTime.h"
#include "tests/game/GameDataFixture.h"

namespace {

using Msg = Model_Message::Data;
using DateTime = CustomDateTime::DateTime;

// The cases run in table order on one DataMgr, so a later case sees what the earlier ones wrote.
// That is harmless because each case judges messages alone and never a value. Two of them,
// AudioDisable and "CoinNum unchanged", write back the value just read, which shows that a setter
// sends its message without comparing old and new.
TEST_F(GameDataTest, EveryWriteSendsItsMessageOnceAndOthersSendNone) {
    DataMgr* data = StartRun();
    const struct {
        const char* what;
        std::function<void()> write;
        const std::string* message;  // nullptr: none
    } cases[] = {
        {"AudioDisable", [&] { data->SetAudioDisable(data->AudioDisable()); },
         &Msg::ON_SOUND_SWITCH_STATE_CHANGED},
        {"ShakeDisable", [&] { data->SetShakeDisable(true); }, &Msg::ON_VIBRATION_SWITCH_STATE_CHANGED},
        {"CoinNum unchanged", [&] { data->SetCoinNum(data->CoinNum()); }, &Msg::ON_COIN_NUM_CHANGED},
        {"CoinNum", [&] { data->SetCoinNum(120); }, &Msg::ON_COIN_NUM_CHANGED},
        {"AddContainerPropNum", [&] { data->SetAddContainerPropNum(2); }, &Msg::ON_PROP_NUM_CHANGED},
        {"BackPrestepPropNum", [&] { data->SetBackPrestepPropNum(2); }, &Msg::ON_PROP_NUM_CHANGED},
        {"RemindPropNum", [&] { data->SetRemindPropNum(2); }, &Msg::ON_PROP_NUM_CHANGED},
        {"IncLevel", [&] { data->IncLevel(); }, &Msg::ON_LEVEL_INCREMENT},
        {"MaxCoinNum", [&] { data->SetMaxCoinNum(500); }, nullptr},
        {"IsRated", [&] { data->SetIsRated(false); }, nullptr},
        {"RateShowCountDown", [&] { data->SetRateShowCountDown(3); }, nullptr},
        {"ClassicLevel", [&] { data->SetClassicLevel(5); }, nullptr},
        {"ChallengeCurrentLevel", [&] { data->SetChallengeCurrentLevel(5); }, nullptr},
        {"ContentThemeChosenIndex", [&] { data->SetContentThemeChosenIndex(1); }, nullptr},
        {"IsClassicGuideFinished", [&] { data->SetGuideFinished(); }, nullptr},
        {"ChallengeSeasonEndTime", [&] { data->SetChallengeSeasonEndTime(START_TIME); }, nullptr},
        {"CoinNumLegacy", [&] { data->SetCoinNumLegacy(1); }, nullptr},
    };
    for (const auto& c : cases) {
        // The counts must be dropped here, since they still hold the previous case's message and,
        // for the first case, whatever was sent while the run was being created.
        ResetMessages();
        c.write();
        int total = 0;
        // The sum runs over all the names the fixture listens to, so a message sent under a wrong
        // name is noticed too. IncLevel, for example, must give a level count of 1 and a total of
        // 1, which leaves no room for an extra coin or prop message.
        for (const auto& [name, count] : messages) {
            total += count;
        }
        if (c.message != nullptr) {
            EXPECT_EQ(Count(*c.message), 1) << c.what;
            EXPECT_EQ(total, 1) << c.what;
        } else {
            EXPECT_EQ(total, 0) << c.what;
        }
    }
}

// What a data message must find already saved; set by the test below.
std::function<void(const std::string&)> checkOnDataMessage;

// The bus is given plain functions without arguments, so a listener cannot be told which message
// woke it. Taking the address of the message name as a template argument makes a separate function
// for each message, and each one passes its own name on to the check.
template <const std::string* MESSAGE>
void OnDataMessage() {
    // The check is set just for the duration of one write. Calling an empty std::function would
    // throw, so a message that arrives at another time is ignored here.
    if (checkOnDataMessage) {
        checkOnDataMessage(*MESSAGE);
    }
}

// These overloads turn readings of different types into strings, so that one table and one vector
// comparison can serve them all. A bool argument matches this overload exactly and therefore reads
// as "true" rather than as the "1" that the store holds.
std::string Text(bool value) {
    return value ? "true" : "false";
}
std::string Text(int value) {
    return std::to_string(value);
}
// The text has the same form as a stored date, which is why the date rows of the table expect the
// same string for the reading and for the stored value.
std::string Text(DateTime value) {
    return StoredDateTime::Format(value);
}
// Each element is followed by a comma, the last one included, so {0, 3} gives "0,3," and an empty
// list gives an empty string.
std::string Text(const std::vector<int>& list) {
    std::string text;
    for (int value : list) {
        text += std::to_string(value) + ",";
    }
    return text;
}
// A std::map is walked in ascending key order, so equal dictionaries give equal text no matter in
// which order their entries were put in.
std::string Text(const std::map<int, DateTime>& dict) {
    std::string text;
    for (const auto& [key, time] : dict) {
        text += std::to_string(key) + "=" + StoredDateTime::Format(time) + ",";
    }
    return text;
}

// Every stored property is written once with a value no other property holds. Each write must
// change its own reading and no other, store its value under its own key before its message goes
// out, send exactly its message (or none), and read back the same in the next run: a getter and
// setter on different fields, a wrong field or a wrong message all show.
TEST_F(GameDataTest, EveryPropertyKeepsItsOwnFieldKeyAndMessage) {
    const DateTime trophyTime = CustomDateTime::Make(2024, 2, 1, 8, 0, 0);
    const DateTime firstOpen = CustomDateTime::Make(2023, 11, 5, 9, 30, 0);
    const DateTime seasonEnd = CustomDateTime::Make(2024, 2, 7, 13, 5, 9);
    Model_RemoteConfig::Datas config;
    // This one field stands for the whole cached configuration: its row reads skip_price back and
    // looks for 150 under the key that ends in that field's name.
    config.skip_price = 150;

    const struct {
        const char* what;
        // The DataMgr is a parameter and not a capture because the table outlives the first run.
        // The final loop calls the same readers on the DataMgr of the second run.
        std::function<std::string(DataMgr*)> read;
        std::function<void(DataMgr*)> write;
        std::string written;  // the reading after the write
        std::string key;
        // This can differ from the reading. Levels are counted from 1 in the game but from 0 in
        // the store, so a classic level written as 230 is expected as "229". Booleans are stored
        // as "1", and a list or dictionary key holds the number of its entries.
        std::string stored;          // the value under the key as the store gives it
        const std::string* message;  // nullptr: none
    } properties[] = {
        {"AudioDisable", [](DataMgr* d) { return Text(d->AudioDisable()); },
         [](DataMgr* d) { d->SetAudioDisable(true); }, "true", "Setting_Setting_Boolean_audioDisable", "1",
         &Msg::ON_SOUND_SWITCH_STATE_CHANGED},
        {"ShakeDisable", [](DataMgr* d) { return Text(d->ShakeDisable()); },
         [](DataMgr* d) { d->SetShakeDisable(true); }, "true", "Setting_Setting_Boolean_shakeDisable", "1",
         &Msg::ON_VIBRATION_SWITCH_STATE_CHANGED},
        {"IsRated", [](DataMgr* d) { return Text(d->IsRated()); }, [](DataMgr* d) { d->SetIsRated(true); },
         "true", "Rate_Rate_Boolean_isRated", "1", nullptr},
        {"RateShowCountDown", [](DataMgr* d) { return Text(d->RateShowCountDown()); },
         [](DataMgr* d) { d->SetRateShowCountDown(4); }, "4", "Rate_Rate_Int32_rateShowCountDown", "4",
         nullptr},

        {"CoinNumLegacy", [](DataMgr* d) { return Text(d->CoinNumLegacy()); },
         [](DataMgr* d) { d->SetCoinNumLegacy(110); }, "110", "Store_Store_Int32_coinNum", "110", nullptr},
        {"AddContainerPropNumLegacy", [](DataMgr* d) { return Text(d->AddContainerPropNumLegacy()); },
         [](DataMgr* d) { d->SetAddContainerPropNumLegacy(120); }, "120", "Store_Store_Int32_propAddNum",
         "120", nullptr},
        {"BackPrestepPropNumLegacy", [](DataMgr* d) { return Text(d->BackPrestepPropNumLegacy()); },
         [](DataMgr* d) { d->SetBackPrestepPropNumLegacy(130); }, "130", "Store_Store_Int32_propBackNum",
         "130", nullptr},
        {"RemindPropNumLegacy", [](DataMgr* d) { return Text(d->RemindPropNumLegacy()); },
         [](DataMgr* d) { d->SetRemindPropNumLegacy(140); }, "140", "Store_Store_Int32_propRemindNum", "140",
         nullptr},
        {"MaxCoinNumLegacy", [](DataMgr* d) { return Text(d->MaxCoinNumLegacy()); },
         [](DataMgr* d) { d->SetMaxCoinNumLegacy(150); }, "150", "Store_Store_Int32_maxCoinNum", "150",
         nullptr},
        {"ClassicLevelLegacy", [](DataMgr* d) { return Text(d->ClassicLevelLegacy()); },
         [](DataMgr* d) { d->SetClassicLevelLegacy(160); }, "160", "Level_Level_Int32_classicLevel", "159",
         nullptr},
        {"ClassicMaxLevelLegacy", [](DataMgr* d) { return Text(d->ClassicMaxLevelLegacy()); },
         [](DataMgr* d) { d->SetClassicMaxLevelLegacy(170); }, "170", "Level_Level_Int32_maxLevel", "169",
         nullptr},
        {"ChallengeTopLevelLegacy", [](DataMgr* d) { return Text(d->ChallengeTopLevelLegacy()); },
         [](DataMgr* d) { d->SetChallengeTopLevelLegacy(180); }, "180",
         "ProgressData_ProgressData_Int32_challengeTopLevel", "179", nullptr},
        {"ChallengeCurrentLevelLegacy", [](DataMgr* d) { return Text(d->ChallengeCurrentLevelLegacy()); },
         [](DataMgr* d) { d->SetChallengeCurrentLevelLegacy(190); }, "190",
         "ProgressData_ProgressData_Int32_challengeCurrentLevel", "189", nullptr},

        {"ContentThemeUnlockedList", [](DataMgr* d) { return Text(d->ContentThemeUnlockedList()); },
         [](DataMgr* d) {
             // Two entries, so the list's key must hold "2". The entries themselves are checked
             // through the getter, after the write and again in the next run.
             d->SetContentThemeUnlockedList({0, 3});
         },
         "0,3,", "Theme_Theme_List`1_contentUnlockedList", "2", nullptr},
        {"ContentThemeChosenIndex", [](DataMgr* d) { return Text(d->ContentThemeChosenIndex()); },
         [](DataMgr* d) { d->SetContentThemeChosenIndex(3); }, "3", "Theme_Theme_Int32_contentChosenIndex",
         "3", nullptr},

        {"IsClassicGuideFinished", [](DataMgr* d) { return Text(d->IsClassicGuideFinished()); },
         [](DataMgr* d) { d->SetIsClassicGuideFinished(true); }, "true",
         "ProgressData_ProgressData_Boolean_isClassicGuideFinished", "1", nullptr},
        {"IsClassicPropAddUsed", [](DataMgr* d) { return Text(d->IsClassicPropAddUsed()); },
         [](DataMgr* d) { d->SetIsClassicPropAddUsed(true); }, "true",
         "Level_Level_Boolean_classicPropAddUsed", "1", nullptr},
        {"IsChallengePropAddUsed", [](DataMgr* d) { return Text(d->IsChallengePropAddUsed()); },
         [](DataMgr* d) { d->SetIsChallengePropAddUsed(true); }, "true",
         "Level_Level_Boolean_challengePropAddUsed", "1", nullptr},
        {"ClassicTrophyDict", [](DataMgr* d) { return Text(d->ClassicTrophyDict()); },
         [&](DataMgr* d) {
             // One entry here and two in the challenge dictionary give the stored counts "1" and
             // "2". The trophy time is the same in both, so the differing level keys are what
             // tells the two readings apart.
             d->SetClassicTrophyDict({{0, trophyTime}});
         },
         "0=2024/02/01 08:00:00,", "ProgressData_ProgressData_Dictionary`2_classicTrophyDict", "1", nullptr},
        {"ChallengeTrophyDict", [](DataMgr* d) { return Text(d->ChallengeTrophyDict()); },
         [&](DataMgr* d) {
             d->SetChallengeTrophyDict({{4, trophyTime}, {5, trophyTime}});
         },
         "4=2024/02/01 08:00:00,5=2024/02/01 08:00:00,",
         "ProgressData_ProgressData_Dictionary`2_challengeTrophyDict", "2", nullptr},
        {"FirstOpenTime", [](DataMgr* d) { return Text(d->FirstOpenTime()); },
         [&](DataMgr* d) { d->SetFirstOpenTime(firstOpen); }, "2023/11/05 09:30:00",
         "ProgressData_ProgressData_DateTime_firstOpenTime", "2023/11/05 09:30:00", nullptr},
        {"IsChallengeLevelAllClear", [](DataMgr* d) { return Text(d->IsChallengeLevelAllClear()); },
         [](DataMgr* d) { d->SetIsChallengeLevelAllClear(true); }, "true",
         "ProgressData_ProgressData_Boolean_isChallengeLevelAllClear", "1", nullptr},
        {"ChallengeSeasonIndex", [](DataMgr* d) { return Text(d->ChallengeSeasonIndex()); },
         [](DataMgr* d) { d->SetChallengeSeasonIndex(6); }, "6",
         "ProgressData_ProgressData_Int32_challengeSeasonIndex", "6", nullptr},
        {"ChallengeSeasonEndTime", [](DataMgr* d) { return Text(d->ChallengeSeasonEndTime()); },
         [&](DataMgr* d) { d->SetChallengeSeasonEndTime(seasonEnd); }, "2024/02/07 13:05:09",
         "ProgressData_ProgressData_DateTime_challengeSeasonEndTime", "2024/02/07 13:05:09", nullptr},

        {"RemoteConfigDataCache", [](DataMgr* d) { return Text(d->RemoteConfigDataCache().skip_price); },
         [&](DataMgr* d) { d->SetRemoteConfigDataCache(config); }, "150",
         "RemoteConfigCache_RemoteConfigCache_Datas_Datas_Datas_Int32_skip_price", "150", nullptr},

        {"SensitiveVersion", [](DataMgr* d) { return Text(d->SensitiveVersion()); },
         [](DataMgr* d) { d->SetSensitiveVersion(2); }, "2", "Sensitive_Sensitive_Int32_version", "2",
         nullptr},
        {"ChallengeTopLevel", [](DataMgr* d) { return Text(d->ChallengeTopLevel()); },
         [](DataMgr* d) { d->SetChallengeTopLevel(210); }, "210",
         "Sensitive_Sensitive_Int32_challengeTopLevel", "209", nullptr},
        {"ChallengeCurrentLevel", [](DataMgr* d) { return Text(d->ChallengeCurrentLevel()); },
         [](DataMgr* d) { d->SetChallengeCurrentLevel(220); }, "220",
         "Sensitive_Sensitive_Int32_challengeCurrentLevel", "219", nullptr},
        {"ClassicLevel", [](DataMgr* d) { return Text(d->ClassicLevel()); },
         [](DataMgr* d) { d->SetClassicLevel(230); }, "230", "Sensitive_Sensitive_Int32_classicLevel", "229",
         nullptr},
        {"ClassicMaxLevel", [](DataMgr* d) { return Text(d->ClassicMaxLevel()); },
         [](DataMgr* d) { d->SetClassicMaxLevel(240); }, "240", "Sensitive_Sensitive_Int32_classicMaxLevel",
         "239", nullptr},
        {"CoinNum", [](DataMgr* d) { return Text(d->CoinNum()); }, [](DataMgr* d) { d->SetCoinNum(250); },
         "250", "Sensitive_Sensitive_Int32_coinNum", "250", &Msg::ON_COIN_NUM_CHANGED},
        {"AddContainerPropNum", [](DataMgr* d) { return Text(d->AddContainerPropNum()); },
         [](DataMgr* d) { d->SetAddContainerPropNum(260); }, "260", "Sensitive_Sensitive_Int32_propAddNum",
         "260", &Msg::ON_PROP_NUM_CHANGED},
        {"BackPrestepPropNum", [](DataMgr* d) { return Text(d->BackPrestepPropNum()); },
         [](DataMgr* d) { d->SetBackPrestepPropNum(270); }, "270", "Sensitive_Sensitive_Int32_propBackNum",
         "270", &Msg::ON_PROP_NUM_CHANGED},
        {"RemindPropNum", [](DataMgr* d) { return Text(d->RemindPropNum()); },
         [](DataMgr* d) { d->SetRemindPropNum(280); }, "280", "Sensitive_Sensitive_Int32_propRemindNum",
         "280", &Msg::ON_PROP_NUM_CHANGED},
        {"MaxCoinNum", [](DataMgr* d) { return Text(d->MaxCoinNum()); },
         [](DataMgr* d) { d->SetMaxCoinNum(290); }, "290", "Sensitive_Sensitive_Int32_maxCoinNum", "290",
         nullptr},
    };

    // Keys that start with "Sensitive_" belong to the protected store and are read through its own
    // interface. The others are read from the file over a separate SQL connection, so a value
    // still held in memory by the game would not be found.
    const auto storedText = [this](const std::string& key) -> std::string {
        if (key.starts_with("Sensitive_")) {
            return std::to_string(ProtectedPrefsMgr::Prefs().GetInt(key));
        }
        // The row is {kind, value}, hence index 1. A missing key gives an empty row, which is
        // replaced by a text that no property expects, so the comparison fails with a readable
        // message instead of indexing past the end.
        const SqlFile::Row row = PlainRow(key);
        return row.empty() ? "(absent)" : row[1];
    };
    // Readings come back in table order, so position i in the result belongs to properties[i]. The
    // comparison after each write depends on this.
    const auto readAll = [&properties](DataMgr* data) {
        std::vector<std::string> readings;
        for (const auto& property : properties) {
            readings.push_back(property.read(data));
        }
        return readings;
    };

    // The run must start before these registrations because the bus is made anew with the scene.
    // They come on top of the fixture's counting listeners and cover the four messages named in
    // the table. A stray level message would still show up in the fixture's total.
    DataMgr* data = StartRun();
    MsgMgr* bus = MsgMgr::Instance();
    bus->Register(Msg::ON_COIN_NUM_CHANGED, &OnDataMessage<&Msg::ON_COIN_NUM_CHANGED>);
    bus->Register(Msg::ON_PROP_NUM_CHANGED, &OnDataMessage<&Msg::ON_PROP_NUM_CHANGED>);
    bus->Register(Msg::ON_SOUND_SWITCH_STATE_CHANGED, &OnDataMessage<&Msg::ON_SOUND_SWITCH_STATE_CHANGED>);
    bus->Register(Msg::ON_VIBRATION_SWITCH_STATE_CHANGED,
                  &OnDataMessage<&Msg::ON_VIBRATION_SWITCH_STATE_CHANGED>);

    for (std::size_t i = 0; i < std::size(properties); ++i) {
        const auto& property = properties[i];
        SCOPED_TRACE(property.what);
        // Taken afresh for each property, because the values written in earlier rounds stay in
        // place and are part of what must not change.
        const std::vector<std::string> before = readAll(data);
        // If the old reading already equalled the new one, a setter that does nothing would pass
        // unnoticed. The assertion ends the whole test, and the check is still unset at this
        // point, so no reference to a local is left behind.
        ASSERT_NE(before[i], property.written) << "the written value must differ from the one before";
        std::vector<std::string> storedAtMessage;
        // This runs inside the setter, at the moment the message goes out. If the message were
        // sent before saving, the recorded text would be the old stored value and the comparison
        // with `stored` below would fail. For a property without a message, "(none)" matches no
        // message name, so any call is reported.
        checkOnDataMessage = [&](const std::string& message) {
            EXPECT_EQ(property.message != nullptr ? *property.message : std::string("(none)"), message);
            storedAtMessage.push_back(storedText(property.key));
        };
        ResetMessages();
        property.write(data);
        // The check refers to locals of this loop round and has to be cleared before they go out
        // of scope. It also keeps the readings below from being taken for part of the write.
        checkOnDataMessage = nullptr;

        std::vector<std::string> expected = before;
        // Just the property's own entry is replaced, so one comparison of the whole vector catches
        // both a write that missed its field and a write that touched another property.
        expected[i] = property.written;
        EXPECT_EQ(readAll(data), expected);
        EXPECT_EQ(storedText(property.key), property.stored);
        int total = 0;
        for (const auto& [name, count] : messages) {
            total += count;
        }
        if (property.message != nullptr) {
            EXPECT_EQ(Count(*property.message), 1);
            EXPECT_EQ(total, 1);
            // Comparing with a one-element vector checks two things at once: the listener ran
            // exactly once, and the new value was already stored when it did.
            EXPECT_EQ(storedAtMessage, (std::vector<std::string>{property.stored}));
        } else {
            EXPECT_EQ(total, 0);
        }
    }

    // The stores are closed and opened again, so these readings come from the files. All the
    // writes have added up by now, and the legacy values must not displace the protected ones:
    // coins have to read 250 although the legacy record says 110.
    data = StartRun();
    for (const auto& property : properties) {
        EXPECT_EQ(property.read(data), property.written) << property.what << " in the next run";
    }
}

TEST_F(GameDataTest, WriteOfTheSameValueStillSaves) {
    DataMgr* data = StartRun();
    // Starting a run writes no row for this setting, so the row found after the write below must
    // come from that write.
    EXPECT_TRUE(PlainRow("Setting_Setting_Boolean_audioDisable").empty());
    data->SetAudioDisable(false);
    EXPECT_EQ(PlainRow("Setting_Setting_Boolean_audioDisable"), (SqlFile::Row{"int", "0"}));
    // The shake setting was never touched, yet its row now exists with its default: a write saves
    // the whole record the property belongs to, not the single field.
    EXPECT_EQ(PlainRow("Setting_Setting_Boolean_shakeDisable"), (SqlFile::Row{"int", "0"}));
}

TEST_F(GameDataTest, CreationLoadsRecordsThenLevelMapsThenFirstOpenTimeThenMigrates) {
    std::vector<std::string> seen;
    // The hook has to be set before StartRun, since it is called while DataMgr is being created.
    // It writes into a local vector, so it is removed again right after the run has started.
    DataMgr::SetLoadGameMapsHook([&seen] {
        // The records are loaded already; first-open time and migration come after the maps.
        Model_PlayerInfo* info = Model_PlayerInfo::Instance();
        seen.push_back(info->GetInfo<Model_PlayerInfo::Sensitive>() != nullptr ? "records" : "no records");
        // Version 0 marks a protected record that has not been migrated yet; the migration test
        // below finds 1 there afterwards.
        seen.push_back(info->GetInfo<Model_PlayerInfo::Sensitive>()->version == 0 ? "not migrated"
                                                                                  : "migrated");
        // The minimum date is what the field holds as long as no first opening has been recorded.
        seen.push_back(info->GetInfo<Model_PlayerInfo::ProgressData>()->firstOpenTime ==
                               StoredDateTime::MinValue()
                           ? "no first-open time"
                           : "first-open time");
    });
    StartRun();
    DataMgr::SetLoadGameMapsHook(nullptr);
    // Exactly three entries also means that the hook was called once, as each call adds three.
    EXPECT_EQ(seen, (std::vector<std::string>{"records", "not migrated", "no first-open time"}));
}

TEST_F(GameDataTest, OlderInstallMovesIntoTheProtectedRecordOnce) {
    // The SQL helper opens files for reading and writing without creating them, so the store and
    // its table must exist before the rows of the older save can be put in.
    CreateEmptyStores();
    PutPlain("Store_Store_Int32_coinNum", "int", "350");
    PutPlain("Store_Store_Int32_maxCoinNum", "int", "900");
    PutPlain("Store_Store_Int32_propAddNum", "int", "2");
    PutPlain("Store_Store_Int32_propBackNum", "int", "0");
    PutPlain("Store_Store_Int32_propRemindNum", "int", "5");
    // Stored levels count from 0, so 41 here becomes classic level 42 below, and in the same way
    // 44 becomes 45 and 36 becomes 37.
    PutPlain("Level_Level_Int32_classicLevel", "int", "41");
    PutPlain("Level_Level_Int32_maxLevel", "int", "44");
    PutPlain("ProgressData_ProgressData_Int32_challengeTopLevel", "int", "36");
    PutPlain("ProgressData_ProgressData_Int32_challengeCurrentLevel", "int", "0");  // level 1: not copied

    DataMgr* data = StartRun();
    EXPECT_EQ(data->SensitiveVersion(), 1);
    EXPECT_EQ(data->CoinNum(), 350);
    EXPECT_EQ(data->MaxCoinNum(), 900);
    EXPECT_EQ(data->AddContainerPropNum(), 2);
    EXPECT_EQ(data->BackPrestepPropNum(), 0);
    EXPECT_EQ(data->RemindPropNum(), 5);
    EXPECT_EQ(data->ClassicLevel(), 42);
    EXPECT_EQ(data->ClassicMaxLevel(), 45);
    EXPECT_EQ(data->ChallengeTopLevel(), 37);
    EXPECT_EQ(data->ChallengeCurrentLevel(), 1);
    // Creation messages are counted because the fixture registers its listeners before DataMgr is
    // made.
    EXPECT_EQ(Count(Msg::ON_COIN_NUM_CHANGED), 1);
    // Two messages for three props: the 2 and the 5 are moved over, while the stored 0 has nothing
    // to move and sends none.
    EXPECT_EQ(Count(Msg::ON_PROP_NUM_CHANGED), 2);
    // The legacy records stay as they were.
    EXPECT_EQ(PlainRow("Store_Store_Int32_coinNum"), (SqlFile::Row{"int", "350"}));

    // Later runs do not migrate again, whatever the plain values say.
    PutPlain("Store_Store_Int32_coinNum", "int", "99999");
    // Puts 10 into the protected record while the plain one says 99999. A second migration would
    // bring the large number back and would also send a coin message, which the last count rules
    // out.
    data->SetCoinNum(10);
    data = StartRun();
    EXPECT_EQ(data->CoinNum(), 10);
    EXPECT_EQ(data->SensitiveVersion(), 1);
    EXPECT_EQ(Count(Msg::ON_COIN_NUM_CHANGED), 0);
}

TEST_F(GameDataTest, NewPlayerGetsTheInitialPropsEachTimeTheGuideOpens) {
    DataMgr* data = StartRun();
    // On a new player the built-in amounts 1, 3 and 2 are added to nothing. The coin message is
    // expected although the coins stay at 0, because writing an unchanged value still announces
    // it.
    data->InitNewPlayerData();
    EXPECT_EQ(data->CoinNum(), 0);
    EXPECT_EQ(data->AddContainerPropNum(), 1);
    EXPECT_EQ(data->BackPrestepPropNum(), 3);
    EXPECT_EQ(data->RemindPropNum(), 2);
    EXPECT_EQ(Count(Msg::ON_COIN_NUM_CHANGED), 1);
    EXPECT_EQ(Count(Msg::ON_PROP_NUM_CHANGED), 3);

    // Leaving during the guide and coming back gives them again, by the cached configuration.
    Model_RemoteConfig::Datas config;
    // The amounts are added to what the player already holds: 1 + 4 gives 5 containers, 3 + 3
    // gives 6 back steps, and 2 + 0 leaves 2 reminders. A configured 0 is thus respected, not
    // replaced by the built-in 2.
    config.tube_init_num = 4;
    config.undo_init_num = -50;  // would take props away: the built-in 3 is given instead
    config.hint_init_num = 0;
    // Saved before the restart, so the next run has to find the configuration in its stored cache.
    data->SetRemoteConfigDataCache(config);
    data = StartRun();
    data->InitNewPlayerData();
    EXPECT_EQ(data->AddContainerPropNum(), 5);
    EXPECT_EQ(data->BackPrestepPropNum(), 6);
    EXPECT_EQ(data->RemindPropNum(), 2);
    // The list is not cleared during this test, so the single warning belongs to the rejected -50
    // and everything else must have run without one.
    EXPECT_EQ(warnings.size(), 1u);
}

}  // namespace
