// The configuration record: keys and defaults in declaration order, lookup by name and type,
// refresh from a service's active values (with hostile ones) and the diagnostic listing.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <map>
#include <string>
#include <variant>
#include <vector>

#include "engine/core/Log.h"
#include "game/Model_RemoteConfig.h"

namespace {

using Datas = Model_RemoteConfig::Datas;

// A service whose active values a test scripts; keys it was not given read as empty.
struct FakeService {
    std::map<std::string, bool> booleans;
    std::map<std::string, std::int64_t> longs;
    std::map<std::string, double> doubles;
    std::map<std::string, std::string> strings;

    bool GetBoolean(const std::string& key) const { return booleans.count(key) != 0 && booleans.at(key); }
    std::int64_t GetLong(const std::string& key) const { return longs.count(key) != 0 ? longs.at(key) : 0; }
    double GetDouble(const std::string& key) const { return doubles.count(key) != 0 ? doubles.at(key) : 0.0; }
    std::string GetString(const std::string& key) const {
        return strings.count(key) != 0 ? strings.at(key) : "";
    }
};

// A fake that answers with the values of a record, as the service does after taking defaults.
FakeService ServiceHolding(const Datas& datas) {
    FakeService service;
    for (const auto& [key, value] : datas.GetDataDict()) {
        if (const bool* b = std::get_if<bool>(&value)) {
            service.booleans[key] = *b;
        } else if (const int* i = std::get_if<int>(&value)) {
            service.longs[key] = *i;
        } else if (const float* f = std::get_if<float>(&value)) {
            service.doubles[key] = *f;
        } else {
            service.strings[key] = std::get<std::string>(value);
        }
    }
    return service;
}

TEST(RemoteConfigRecord, KeysAndDefaultsInDeclarationOrder) {
    const Datas::DataDict expected = {
        {"IsValid", true},
        {"LoadingMaxDuration", 5.0f},
        {"IsLevelWinLotteryEnable", true},
        {"IsChallengeModeDefault", true},
        {"IsLocalizationEnable", false},
        {"allow_cheat_button", false},
        {"RV_android_1", std::string()},
        {"RV_android_2", std::string()},
        {"win_coins_reward_range_small_cfg", std::string()},
        {"win_coins_reward_range_big_cfg", std::string()},
        {"win_coins_reward_range_huge_cfg", std::string()},
        {"win_coins_range", 25},
        {"undo_price", 100},
        {"tube_part_price", 100},
        {"hint_price", 100},
        {"skip_price", 200},
        {"undo_init_num", 3},
        {"tube_init_num", 1},
        {"hint_init_num", 2},
        {"classic_hard_level_freq", 0},
        {"classic_hard_level_amp", 0},
        {"challenge_hard_level_freq", 0},
        {"challenge_hard_level_amp", 0},
    };
    EXPECT_EQ(Datas().GetDataDict(), expected);
}

TEST(RemoteConfigRecord, LookupByNameNeedsTheExactType) {
    Datas::SetDefaultAdUnits("0123456789abcdef", "fedcba9876543210");
    const Datas datas;
    Datas::SetDefaultAdUnits("", "");
    EXPECT_EQ(datas.GetDataFromName<std::string>("RV_android_1"), "0123456789abcdef");
    EXPECT_EQ(datas.GetDataFromName<std::string>("RV_android_2"), "fedcba9876543210");
    EXPECT_EQ(datas.GetDataFromName<int>("RV_android_1"), 0);
    EXPECT_EQ(datas.GetDataFromName<int>("skip_price"), 200);
    EXPECT_EQ(datas.GetDataFromName<float>("skip_price"), 0.0f);
    EXPECT_EQ(datas.GetDataFromName<float>("LoadingMaxDuration"), 5.0f);
    EXPECT_TRUE(datas.GetDataFromName<bool>("IsValid"));
    EXPECT_FALSE(datas.GetDataFromName<bool>("isvalid"));
    EXPECT_EQ(datas.GetDataFromName<double>("LoadingMaxDuration"), 0.0);
    EXPECT_EQ(datas.GetDataFromName<int>("no_such_key"), 0);
    EXPECT_EQ(Datas().RV_android_1, "");
}

TEST(RemoteConfigRecord, RefreshTakesEachKeyByItsTypesReading) {
    Datas datas;
    FakeService service = ServiceHolding(datas);
    service.longs["skip_price"] = 150;
    service.longs["undo_price"] = 0;
    service.doubles["LoadingMaxDuration"] = 0.1;
    service.booleans["IsChallengeModeDefault"] = false;
    service.strings["win_coins_reward_range_small_cfg"] = "20-30-0-499";
    // Readings of other types under a key are not used.
    service.strings["hint_price"] = "7";
    datas.RefreshDataFromRemoteConfig(service);

    EXPECT_EQ(datas.skip_price, 150);
    EXPECT_EQ(datas.undo_price, 0);
    EXPECT_EQ(datas.LoadingMaxDuration, 0.1f);
    EXPECT_FALSE(datas.IsChallengeModeDefault);
    EXPECT_EQ(datas.win_coins_reward_range_small_cfg, "20-30-0-499");
    EXPECT_EQ(datas.hint_price, 100);
    EXPECT_TRUE(datas.IsValid);

    // The service switching the record off is taken as it is; readers then fall back.
    service.booleans["IsValid"] = false;
    datas.RefreshDataFromRemoteConfig(service);
    EXPECT_FALSE(datas.IsValid);
}

TEST(RemoteConfigRecord, RefreshRefusesNumbersThatAreNoSinglePrecisionValue) {
    std::vector<std::string> logged;
    Log::SetStderrEnabled(false);
    const Log::Sink previous =
        Log::SetSink([&logged](LogLevel, const std::string& line) { logged.push_back(line); });
    for (const double hostile : {std::nan(""), std::numeric_limits<double>::infinity(), 1e300, -1e300}) {
        Datas datas;
        FakeService service = ServiceHolding(datas);
        service.doubles["LoadingMaxDuration"] = hostile;
        datas.RefreshDataFromRemoteConfig(service);
        EXPECT_EQ(datas.LoadingMaxDuration, 5.0f) << hostile;
    }
    Log::SetSink(previous);
    Log::SetStderrEnabled(true);
    EXPECT_EQ(logged.size(), 4u);
}

// A value no reader could use (a negative price or count, an integer beyond 32 bits, a loading
// time that is negative or would never end) is refused where it enters: the field keeps its last
// good value, and the refusal is told once however often the same value comes again.
TEST(RemoteConfigRecord, RefreshRefusesValuesOutOfTheirRangeOnceAndKeepsTheLastGoodOne) {
    std::vector<std::string> logged;
    Log::SetStderrEnabled(false);
    const Log::Sink previous =
        Log::SetSink([&logged](LogLevel, const std::string& line) { logged.push_back(line); });
    Datas datas;
    datas.hint_price = 120;  // the last good value, from an earlier fetch
    FakeService service = ServiceHolding(Datas());
    service.longs["hint_price"] = -5;
    service.longs["skip_price"] = 4000000000LL;
    service.longs["tube_init_num"] = -1;
    service.longs["classic_hard_level_freq"] = std::numeric_limits<std::int64_t>::min();
    service.doubles["LoadingMaxDuration"] = -1e38;
    for (int refresh = 0; refresh < 3; ++refresh) {
        datas.RefreshDataFromRemoteConfig(service);
    }
    EXPECT_EQ(datas.hint_price, 120);
    EXPECT_EQ(datas.skip_price, 200);
    EXPECT_EQ(datas.tube_init_num, 1);
    EXPECT_EQ(datas.classic_hard_level_freq, 0);
    EXPECT_EQ(datas.LoadingMaxDuration, 5.0f);
    EXPECT_EQ(logged.size(), 5u) << ::testing::PrintToString(logged);
    for (const char* key :
         {"hint_price", "skip_price", "tube_init_num", "classic_hard_level_freq", "LoadingMaxDuration"}) {
        EXPECT_EQ(
            std::count_if(logged.begin(), logged.end(),
                          [key](const std::string& line) { return line.find(key) != std::string::npos; }),
            1)
            << key;
    }

    // A never-ending loading time is no better; a good value afterwards is taken at once.
    service.doubles["LoadingMaxDuration"] = 1e38;
    service.longs["hint_price"] = 0;
    datas.RefreshDataFromRemoteConfig(service);
    EXPECT_EQ(datas.LoadingMaxDuration, 5.0f);
    EXPECT_EQ(datas.hint_price, 0);
    EXPECT_EQ(logged.size(), 6u);
    service.doubles["LoadingMaxDuration"] = 2.5;
    datas.RefreshDataFromRemoteConfig(service);
    EXPECT_EQ(datas.LoadingMaxDuration, 2.5f);
    Log::SetSink(previous);
    Log::SetStderrEnabled(true);
}

TEST(RemoteConfigRecord, ValueListingHasOneLinePerKey) {
    Datas datas;
    datas.RV_android_1 = "abc";
    datas.LoadingMaxDuration = 2.5f;
    const std::string text = datas.GetAllValueStr();
    EXPECT_TRUE(
        text.starts_with("IsValid : True\nLoadingMaxDuration : 2.5\nIsLevelWinLotteryEnable : True\n"));
    EXPECT_NE(text.find("\nRV_android_1 : abc\n"), std::string::npos);
    EXPECT_NE(text.find("\nskip_price : 200\n"), std::string::npos);
    EXPECT_NE(text.find("\nwin_coins_reward_range_small_cfg : \n"), std::string::npos);
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 23);
    EXPECT_EQ(text.back(), '\n');
}

TEST(RemoteConfigRecord, FetchedFlagStartsFalse) {
    Model_RemoteConfig* model = Model_RemoteConfig::Instance();
    EXPECT_FALSE(model->IsFetched());
    model->SetIsFetched(true);
    EXPECT_TRUE(model->IsFetched());
    model->SetIsFetched(false);
}

}  // namespace
