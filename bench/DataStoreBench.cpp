// Costs of the player data as the game meets them: one property write of the protected record
// (Sensitive, coins) and of a plain record (Setting), each saving its whole record and committing
// it, and the start-up load of every record from files that hold a played-in save.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "engine/core/AppPaths.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "game/DataMgr.h"
#include "game/Model_PlayerInfo.h"
#include "game/PlainPrefsMgr.h"
#include "game/ProtectedPrefsMgr.h"

namespace {

// A user folder and a scene of its own for one benchmark run, removed afterwards.
class BenchRun {
public:
    BenchRun() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "pourlume-data-bench-XXXXXX").string();
        if (mkdtemp(pattern.data()) != nullptr) {
            path = pattern;
        }
        Log::SetStderrEnabled(false);
        AppPaths::SetUserDir(path);
    }
    ~BenchRun() {
        delete scene;
        PlainPrefsMgr::Close();
        ProtectedPrefsMgr::Close();
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
        Log::SetStderrEnabled(true);
    }
    BenchRun(const BenchRun&) = delete;
    BenchRun& operator=(const BenchRun&) = delete;

    DataMgr* Start() {
        scene = new Scene();
        return DataMgr::Instance();
    }

    // A save as after some weeks of play: every record written, themes and trophies collected.
    void PlayIn(DataMgr* data) {
        data->SetCoinNum(1234);
        data->SetClassicLevel(321);
        data->SetContentThemeUnlockedList({1, 2, 4});
        data->SetContentThemeChosenIndex(2);
        data->SetClassicTrophyDict({{0, data->FirstOpenTime()}, {1, data->FirstOpenTime()}});
        data->SetChallengeTrophyDict({{1, data->FirstOpenTime()}, {2, data->FirstOpenTime()}});
        data->SetRemoteConfigDataCache(Model_RemoteConfig::Datas());
        data->SetAudioDisable(false);
        data->SetRateShowCountDown(4);
        data->SetIsClassicPropAddUsed(false);
        Model_PlayerInfo::Instance()->Save<Model_PlayerInfo::Store>();
    }

private:
    std::filesystem::path path;
    Scene* scene = nullptr;
};

void BM_WriteSensitiveRecord(benchmark::State& state) {
    BenchRun run;
    DataMgr* data = run.Start();
    int coins = 0;
    for (auto _ : state) {
        data->SetCoinNum(++coins);
    }
}
BENCHMARK(BM_WriteSensitiveRecord)->Unit(benchmark::kMicrosecond);

void BM_WriteSettingRecord(benchmark::State& state) {
    BenchRun run;
    DataMgr* data = run.Start();
    bool off = false;
    for (auto _ : state) {
        data->SetAudioDisable(off = !off);
    }
}
BENCHMARK(BM_WriteSettingRecord)->Unit(benchmark::kMicrosecond);

// Opening both store files and loading the eight records, as DataMgr's creation does.
void BM_LoadAllRecordsAtStart(benchmark::State& state) {
    BenchRun run;
    run.PlayIn(run.Start());
    for (auto _ : state) {
        PlainPrefsMgr::Close();
        ProtectedPrefsMgr::Close();
        Model_PlayerInfo::Instance()->Init();
        benchmark::DoNotOptimize(
            Model_PlayerInfo::Instance()->GetInfo<Model_PlayerInfo::Sensitive>()->coinNum);
    }
}
BENCHMARK(BM_LoadAllRecordsAtStart)->Unit(benchmark::kMicrosecond);

}  // namespace
