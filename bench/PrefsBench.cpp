// Costs of the preference stores as the game meets them: saving one record (a handful of keys,
// then Flush) in each store, and opening both stores and reading ~60 keys at start.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/storage/PlainPrefs.h"
#include "engine/storage/ProtectedPrefs.h"

namespace {

// A user folder of its own for one benchmark run, removed afterwards.
class BenchFolder {
public:
    BenchFolder() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "pourlume-prefs-bench-XXXXXX").string();
        if (mkdtemp(pattern.data()) != nullptr) {
            path_ = pattern;
        }
        Log::SetStderrEnabled(false);
    }
    ~BenchFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
        Log::SetStderrEnabled(true);
    }
    BenchFolder(const BenchFolder&) = delete;
    BenchFolder& operator=(const BenchFolder&) = delete;
    const std::filesystem::path& Path() const { return path_; }

private:
    std::filesystem::path path_;
};

// The protected record: ten integers, as coins, props and level counters.
const std::vector<std::string> SENSITIVE_KEYS = {"Sensitive_Sensitive_Int32_version",
                                                 "Sensitive_Sensitive_Int32_challengeTopLevel",
                                                 "Sensitive_Sensitive_Int32_challengeCurrentLevel",
                                                 "Sensitive_Sensitive_Int32_classicLevel",
                                                 "Sensitive_Sensitive_Int32_classicMaxLevel",
                                                 "Sensitive_Sensitive_Int32_coinNum",
                                                 "Sensitive_Sensitive_Int32_propAddNum",
                                                 "Sensitive_Sensitive_Int32_propBackNum",
                                                 "Sensitive_Sensitive_Int32_propRemindNum",
                                                 "Sensitive_Sensitive_Int32_maxCoinNum"};

// A plain record of five values of mixed kinds, like the level or progress records.
void SavePlainRecord(PlainPrefs& prefs, int n) {
    prefs.SetInt("Level_Level_Int32_classicLevel", n);
    prefs.SetInt("Level_Level_Int32_challengeLevel", 0);
    prefs.SetInt("Level_Level_Int32_maxLevel", n);
    prefs.SetInt("Level_Level_Boolean_classicPropAddUsed", n % 2);
    prefs.SetString("ProgressData_ProgressData_DateTime_firstOpenTime", "2024/01/31 13:05:09");
}

void BM_PlainRecordWrite(benchmark::State& state) {
    BenchFolder folder;
    PlainPrefs prefs(folder.Path());
    int n = 0;
    for (auto _ : state) {
        SavePlainRecord(prefs, ++n);
        benchmark::DoNotOptimize(prefs.Flush());
    }
}
BENCHMARK(BM_PlainRecordWrite)->Unit(benchmark::kMicrosecond);

void BM_ProtectedRecordWrite(benchmark::State& state) {
    BenchFolder folder;
    ProtectedPrefs prefs(folder.Path());
    int n = 0;
    for (auto _ : state) {
        ++n;
        for (const std::string& key : SENSITIVE_KEYS) {
            prefs.SetInt(key, n);
        }
        benchmark::DoNotOptimize(prefs.Flush());
    }
}
BENCHMARK(BM_ProtectedRecordWrite)->Unit(benchmark::kMicrosecond);

// Start of a run: both stores opened (with their checks) and every stored key read once,
// 50 plain keys and the 10 protected ones.
void BM_OpenAndReadAtStart(benchmark::State& state) {
    BenchFolder folder;
    std::vector<std::string> plainKeys;
    {
        PlainPrefs plain(folder.Path());
        for (int i = 0; i < 50; ++i) {
            plainKeys.push_back("RemoteConfigCache_RemoteConfigCache_Datas_Datas_Datas_Int32_value" +
                                std::to_string(i));
            plain.SetInt(plainKeys.back(), i);
        }
        ProtectedPrefs sealed(folder.Path());
        for (const std::string& key : SENSITIVE_KEYS) {
            sealed.SetInt(key, 42);
        }
    }
    for (auto _ : state) {
        PlainPrefs plain(folder.Path());
        ProtectedPrefs sealed(folder.Path());
        long long sum = 0;
        for (const std::string& key : plainKeys) {
            sum += plain.GetInt(key);
        }
        for (const std::string& key : SENSITIVE_KEYS) {
            sum += sealed.GetInt(key);
        }
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_OpenAndReadAtStart)->Unit(benchmark::kMicrosecond);

// The reads alone, stores already open: what a record load costs once the files are open.
void BM_Read60KeysOpenStores(benchmark::State& state) {
    BenchFolder folder;
    PlainPrefs plain(folder.Path());
    ProtectedPrefs sealed(folder.Path());
    for (int i = 0; i < 50; ++i) {
        plain.SetInt("key" + std::to_string(i), i);
    }
    for (const std::string& key : SENSITIVE_KEYS) {
        sealed.SetInt(key, 42);
    }
    plain.Flush();
    sealed.Flush();
    for (auto _ : state) {
        long long sum = 0;
        for (int i = 0; i < 50; ++i) {
            sum += plain.GetInt("key" + std::to_string(i));
        }
        for (const std::string& key : SENSITIVE_KEYS) {
            sum += sealed.GetInt(key);
        }
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_Read60KeysOpenStores)->Unit(benchmark::kMicrosecond);

}  // namespace
