// What DataMgr announces: the message after every write of a property that has one (even when
// the value did not change), none after the others, the creation hook's order, migration of an
// older install and the initial props of a new player.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "game/Model_PlayerInfo.h"
#include "tests/game/GameDataFixture.h"

namespace {

using Msg = Model_Message::Data;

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
        ResetMessages();
        c.write();
        int total = 0;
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

TEST_F(GameDataTest, WriteOfTheSameValueStillSaves) {
    DataMgr* data = StartRun();
    EXPECT_TRUE(PlainRow("Setting_Setting_Boolean_audioDisable").empty());
    data->SetAudioDisable(false);
    EXPECT_EQ(PlainRow("Setting_Setting_Boolean_audioDisable"), (SqlFile::Row{"int", "0"}));
    EXPECT_EQ(PlainRow("Setting_Setting_Boolean_shakeDisable"), (SqlFile::Row{"int", "0"}));
}

TEST_F(GameDataTest, CreationLoadsRecordsThenLevelMapsThenFirstOpenTimeThenMigrates) {
    std::vector<std::string> seen;
    DataMgr::SetLoadGameMapsHook([&seen] {
        // The records are loaded already; first-open time and migration come after the maps.
        Model_PlayerInfo* info = Model_PlayerInfo::Instance();
        seen.push_back(info->GetInfo<Model_PlayerInfo::Sensitive>() != nullptr ? "records" : "no records");
        seen.push_back(info->GetInfo<Model_PlayerInfo::Sensitive>()->version == 0 ? "not migrated"
                                                                                  : "migrated");
        seen.push_back(info->GetInfo<Model_PlayerInfo::ProgressData>()->firstOpenTime ==
                               StoredDateTime::MinValue()
                           ? "no first-open time"
                           : "first-open time");
    });
    StartRun();
    DataMgr::SetLoadGameMapsHook(nullptr);
    EXPECT_EQ(seen, (std::vector<std::string>{"records", "not migrated", "no first-open time"}));
}

TEST_F(GameDataTest, OlderInstallMovesIntoTheProtectedRecordOnce) {
    CreateEmptyStores();
    PutPlain("Store_Store_Int32_coinNum", "int", "350");
    PutPlain("Store_Store_Int32_maxCoinNum", "int", "900");
    PutPlain("Store_Store_Int32_propAddNum", "int", "2");
    PutPlain("Store_Store_Int32_propBackNum", "int", "0");
    PutPlain("Store_Store_Int32_propRemindNum", "int", "5");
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
    EXPECT_EQ(Count(Msg::ON_COIN_NUM_CHANGED), 1);
    EXPECT_EQ(Count(Msg::ON_PROP_NUM_CHANGED), 2);
    // The legacy records stay as they were.
    EXPECT_EQ(PlainRow("Store_Store_Int32_coinNum"), (SqlFile::Row{"int", "350"}));

    // Later runs do not migrate again, whatever the plain values say.
    PutPlain("Store_Store_Int32_coinNum", "int", "99999");
    data->SetCoinNum(10);
    data = StartRun();
    EXPECT_EQ(data->CoinNum(), 10);
    EXPECT_EQ(data->SensitiveVersion(), 1);
    EXPECT_EQ(Count(Msg::ON_COIN_NUM_CHANGED), 0);
}

TEST_F(GameDataTest, NewPlayerGetsTheInitialPropsEachTimeTheGuideOpens) {
    DataMgr* data = StartRun();
    data->InitNewPlayerData();
    EXPECT_EQ(data->CoinNum(), 0);
    EXPECT_EQ(data->AddContainerPropNum(), 1);
    EXPECT_EQ(data->BackPrestepPropNum(), 3);
    EXPECT_EQ(data->RemindPropNum(), 2);
    EXPECT_EQ(Count(Msg::ON_COIN_NUM_CHANGED), 1);
    EXPECT_EQ(Count(Msg::ON_PROP_NUM_CHANGED), 3);

    // Leaving during the guide and coming back gives them again, by the cached configuration.
    Model_RemoteConfig::Datas config;
    config.tube_init_num = 4;
    config.undo_init_num = -50;  // would take props away: the built-in 3 is given instead
    config.hint_init_num = 0;
    data->SetRemoteConfigDataCache(config);
    data = StartRun();
    data->InitNewPlayerData();
    EXPECT_EQ(data->AddContainerPropNum(), 5);
    EXPECT_EQ(data->BackPrestepPropNum(), 6);
    EXPECT_EQ(data->RemindPropNum(), 2);
    EXPECT_EQ(warnings.size(), 1u);
}

}  // namespace
