// Start-up of the remote configuration over the player data store: every fetch outcome, what
// reaches the cached record and when, with a scripted service and with the local service against
// a loopback server, across runs.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/MainThreadQueue.h"
#include "game/RemoteConfigCtrl.h"
#include "platform/DeploymentSettings.h"
#include "platform/remoteconfig/FakeRemoteConfigService.h"
#include "platform/remoteconfig/RemoteConfigService.h"
#include "tests/game/GameDataFixture.h"
#include "tests/support/LoopbackHttpServer.h"

namespace {

using namespace std::chrono_literals;
using Status = IRemoteConfigService::LastFetchStatus;
using Reason = IRemoteConfigService::FetchFailureReason;
using TaskStatus = RemoteConfigTask::Status;
using PropButtonType = Model_MainPlayPanel::PropButtonType;

// Replays the start-up of the remote configuration once per simulated run: NewRun, then an
// optional fake service, RemoteConfigCtrl::Init, a pump of the main thread queue, and EndLoading.
// Tests then compare the announced outcomes with what the cached record and DataMgr report. The
// fetched flag, the default service, the queue and the outcomes list are shared by the whole
// process, so the fixture resets them around each test.
class RemoteConfigCtrlTest : public GameDataTest {
protected:
    RemoteConfigCtrlTest() {
        MainThreadQueue::Clear();
        Model_RemoteConfig::Instance()->SetIsFetched(false);
        outcomes.clear();
    }
    // The service is dropped before the queue is cleared, so a task posted up to that moment is
    // discarded too and cannot run in the next test.
    ~RemoteConfigCtrlTest() override {
        RemoteConfigService::SetDefaultInstance(nullptr);
        MainThreadQueue::Clear();
        Model_RemoteConfig::Instance()->SetIsFetched(false);
    }

    // A new run: fresh stores, bus and DataMgr, a fresh fetch flag, and the service made anew
    // from the user folder (unless the test puts a fake in place afterwards).
    DataMgr* NewRun() {
        RemoteConfigService::SetDefaultInstance(nullptr);
        MainThreadQueue::Clear();
        Model_RemoteConfig::Instance()->SetIsFetched(false);
        DataMgr* data = StartRun();
        outcomes.clear();
        // Registration has to follow StartRun, because the bus is new in each run and handlers
        // registered earlier would hear nothing.
        MsgMgr::Instance()->Register(Model_Message::Web::ON_RC_FETCHED, &OnFetched);
        MsgMgr::Instance()->Register(Model_Message::Game::ON_GAME_START_WITHOUT_REMOTE_CONFIG_FETCHED,
                                     &OnStartWithout);
        return data;
    }

    // Call this after NewRun, which resets the default service and would remove the fake, and
    // before Init, which uses it. The returned pointer lets the test script answers and read the
    // call counts.
    std::shared_ptr<FakeRemoteConfigService> UseFake() {
        auto fake = std::make_shared<FakeRemoteConfigService>();
        RemoteConfigService::SetDefaultInstance(fake);
        return fake;
    }

    // Call this before NewRun, since the service reads the user folder when it is made. The
    // address goes into the JSON text unescaped, so it must hold no quotes or backslashes; an
    // empty one makes a run offline.
    void UseServer(const std::string& address) {
        dir.Write(DeploymentSettings::FILE_NAME,
                  "{\"" + DeploymentSettings::REMOTE_CONFIG_URL + "\": \"" + address + "\"}");
    }

    // What the loading screen does when its bar is full, then the flow's reading of the cache.
    void EndLoading() {
        if (Model_RemoteConfig::Instance()->IsFetched()) {
            RemoteConfigCtrl::SetConfigData();
        } else {
            MsgMgr::Instance()->Send(Model_Message::Game::ON_GAME_START_WITHOUT_REMOTE_CONFIG_FETCHED);
        }
        // This comes last on both branches: prices and level settings are taken from whatever the
        // cache holds now, so a value fetched later does not change them in this run.
        DataMgr::Instance()->InitGameConfig();
    }

    // Waits in real time for work that finishes outside this thread, such as a server answer.
    // Returns false once the limit has passed, so callers wrap it in ASSERT_TRUE.
    static bool PumpUntil(const std::function<bool()>& done, std::chrono::milliseconds limit = 10s) {
        const auto deadline = std::chrono::steady_clock::now() + limit;
        while (!done()) {
            // The deadline is looked at only after done() has failed, so a condition met by the
            // last pump still counts as success.
            if (std::chrono::steady_clock::now() > deadline) {
                return false;
            }
            MainThreadQueue::RunPending();
            std::this_thread::sleep_for(1ms);
        }
        return true;
    }
    // Runs the queue until nothing more is posted, as the frames of a start-up would.
    static void Settle() {
        // The ten passes give follow-up tasks posted by earlier ones a turn, while a task that
        // keeps posting itself cannot hang the test. Nothing waits here, so a server answer needs
        // PumpUntil instead.
        for (int turn = 0; turn < 10; ++turn) {
            MainThreadQueue::RunPending();
        }
    }

    static void OnFetched(const std::string& outcome) { outcomes.push_back(outcome); }
    static void OnStartWithout() { outcomes.push_back("without"); }

    // Static because the bus handlers are plain static functions without a fixture. Both write
    // here, so the order of a fetch outcome and "without" can be checked.
    static inline std::vector<std::string> outcomes;
};

TEST_F(RemoteConfigCtrlTest, EveryFetchOutcomeIsAnnouncedAndOnlySuccessActivates) {
    struct Case {
        TaskStatus task;
        Status status;
        Reason reason;
        std::vector<std::string> expected;
    };
    // The reason matters only for a completed fetch with status FAILURE, and INVALID there
    // announces nothing. Canceled and faulted tasks are announced as such, whatever their status
    // and reason.
    const Case cases[] = {
        {TaskStatus::COMPLETED, Status::SUCCESS, Reason::INVALID, {RemoteConfigCtrl::COMPLETE_SUCCESS}},
        {TaskStatus::COMPLETED, Status::PENDING, Reason::INVALID, {RemoteConfigCtrl::COMPLETE_PENDING}},
        {TaskStatus::COMPLETED,
         Status::FAILURE,
         Reason::THROTTLED,
         {RemoteConfigCtrl::COMPLETE_FAIL_THROTTLED}},
        {TaskStatus::COMPLETED,
         Status::FAILURE,
         Reason::ERROR,
         {RemoteConfigCtrl::COMPLETE_FAIL_UNKNOWN_REASON}},
        {TaskStatus::COMPLETED, Status::FAILURE, Reason::INVALID, {}},
        {TaskStatus::CANCELED, Status::FAILURE, Reason::ERROR, {RemoteConfigCtrl::FAIL_TASK_CANCELED}},
        {TaskStatus::FAULTED, Status::FAILURE, Reason::ERROR, {RemoteConfigCtrl::FAIL_TASK_FAULTED}},
    };
    for (const Case& c : cases) {
        // Packs the case into one number for the failure message: task 2, status 1 and reason 0
        // would read 210.
        SCOPED_TRACE(static_cast<int>(c.task) * 100 + static_cast<int>(c.status) * 10 +
                     static_cast<int>(c.reason));
        NewRun();
        auto fake = UseFake();
        // Failing cases carry the price 150 as well, so a 200 at the end shows that the value was
        // held back, not that it was absent.
        fake->ScriptFetch({c.task, c.status, c.reason, {{"skip_price", 150}}});
        RemoteConfigCtrl::Init();
        EXPECT_EQ(fake->FetchCount(), 0) << "the fetch waits until the defaults are taken";
        Settle();
        EXPECT_EQ(outcomes, c.expected);
        const bool success = c.task == TaskStatus::COMPLETED && c.status == Status::SUCCESS;
        EXPECT_EQ(Model_RemoteConfig::Instance()->IsFetched(), success);
        EXPECT_EQ(fake->ActivateCount(), success ? 1 : 0);
        // Comparing the whole list checks two things: exactly one fetch was made, and it asked for
        // a cache age of zero.
        EXPECT_EQ(fake->FetchCacheAges(), std::vector<std::chrono::seconds>{0s});
        EXPECT_EQ(fake->SetDefaultsCount(), 1);
        // The cache took the defaults at Init; only loading end brings a fetched value in.
        EXPECT_EQ(DataMgr::Instance()->RemoteConfigDataCache().skip_price, 200);
        EndLoading();
        EXPECT_EQ(DataMgr::Instance()->RemoteConfigDataCache().skip_price, success ? 150 : 200);
        EXPECT_EQ(DataMgr::Instance()->SkipPrice(), success ? 150 : 200);
    }
}

TEST_F(RemoteConfigCtrlTest, TheServiceTakesEveryKeyWithItsBuiltInDefaultInOrder) {
    NewRun();
    auto fake = UseFake();
    RemoteConfigCtrl::Init();
    Settle();
    const Model_RemoteConfig::Datas::DataDict dict = Model_RemoteConfig::Datas().GetDataDict();
    // An assertion that stops the test, because the loop below indexes the service's defaults by
    // the record's size.
    ASSERT_EQ(fake->Defaults().size(), dict.size());
    for (std::size_t i = 0; i < dict.size(); ++i) {
        EXPECT_EQ(fake->Defaults()[i].first, dict[i].first);
    }
    // One key for each kind of value: the record's int is read as a long and its float as a
    // double.
    EXPECT_EQ(fake->GetLong("skip_price"), 200);
    EXPECT_DOUBLE_EQ(fake->GetDouble("LoadingMaxDuration"), 5.0);
    EXPECT_TRUE(fake->GetBoolean("IsValid"));
    EXPECT_EQ(fake->GetString("win_coins_reward_range_small_cfg"), "");
}

TEST_F(RemoteConfigCtrlTest, FirstRunOfflineRunsOnTheBuiltInDefaults) {
    DataMgr* data = NewRun();
    RemoteConfigCtrl::Init();
    Settle();
    EXPECT_EQ(outcomes, std::vector<std::string>{RemoteConfigCtrl::FAIL_TASK_FAULTED});
    EndLoading();
    EXPECT_EQ(outcomes.back(), "without");
    EXPECT_FALSE(Model_RemoteConfig::Instance()->IsFetched());
    EXPECT_EQ(data->SkipPrice(), 200);
    EXPECT_EQ(data->LevelPassBaseCoin(), 25);
    // The hard level frequency and amplitude default to 0, which yields no level map; the test
    // below sends 5 and 2 and gets one.
    EXPECT_FALSE(data->ClassicLevelHashMap().has_value());
    EXPECT_FALSE(data->ChallengeLevelHashMap().has_value());
    data->InitNewPlayerData();
    // The starting counts come from tube_init_num 1, undo_init_num 3 and hint_init_num 2.
    EXPECT_EQ(data->AddContainerPropNum(), 1);
    EXPECT_EQ(data->BackPrestepPropNum(), 3);
    EXPECT_EQ(data->RemindPropNum(), 2);
}

TEST_F(RemoteConfigCtrlTest, AFetchWithinLoadingActsFromTheFirstLevel) {
    LoopbackHttpServer server;
    // Mixes usable values with ones to be refused, to show that a bad key does not spoil its
    // neighbours: 5000000000 is above the 32-bit limit of 2147483647, yet hint_price 70 still
    // arrives.
    server.SetAnswer({200, R"({"skip_price": 5000000000, "undo_price": -50, "hint_price": 70,
                               "tube_part_price": "free", "win_coins_range": 40,
                               "classic_hard_level_freq": 5, "classic_hard_level_amp": 2,
                               "LoadingMaxDuration": 2.5, "RV_android_1": "0123456789abcdef"})"});
    UseServer(server.Url("/rc.json"));
    DataMgr* data = NewRun();
    RemoteConfigCtrl::Init();
    ASSERT_TRUE(PumpUntil([] { return Model_RemoteConfig::Instance()->IsFetched(); }));
    EXPECT_EQ(outcomes, std::vector<std::string>{RemoteConfigCtrl::COMPLETE_SUCCESS});
    EndLoading();

    const Model_RemoteConfig::Datas& cache = data->RemoteConfigDataCache();
    EXPECT_EQ(cache.skip_price, 200) << "an int beyond 32 bits is refused where it enters";
    EXPECT_EQ(cache.undo_price, 100) << "so is a negative price";
    EXPECT_EQ(cache.tube_part_price, 100) << "a value of the wrong kind keeps the key's value";
    EXPECT_FLOAT_EQ(cache.LoadingMaxDuration, 2.5f);
    EXPECT_EQ(cache.GetDataFromName<std::string>("RV_android_1"), "0123456789abcdef");
    // The key exists but holds a string, so a lookup as int gives the type's zero value instead of
    // a conversion.
    EXPECT_EQ(cache.GetDataFromName<int>("RV_android_1"), 0);
    EXPECT_EQ(data->SkipPrice(), 200);
    EXPECT_EQ(data->LevelPassBaseCoin(), 40);
    EXPECT_EQ(data->PropValueDict().at(PropButtonType::REMIND_NEXT), 70);
    EXPECT_EQ(data->PropValueDict().at(PropButtonType::BACK_PRESTEP), 100) << "a negative price is refused";
    EXPECT_TRUE(data->ClassicLevelHashMap().has_value());
}

TEST_F(RemoteConfigCtrlTest, AFetchArrivingAfterLoadingActsFromTheNextRun) {
    LoopbackHttpServer server;
    server.SetAnswer({200, R"({"skip_price": 120, "hint_price": 60})", 300ms});
    UseServer(server.Url("/rc.json"));
    DataMgr* data = NewRun();
    RemoteConfigCtrl::Init();
    // The request has arrived but its answer is held back for 300 ms, which places the end of
    // loading between the two.
    ASSERT_TRUE(PumpUntil([&] { return server.RequestCount() == 1; }));
    EndLoading();
    EXPECT_EQ(outcomes, std::vector<std::string>{"without"});
    EXPECT_EQ(data->SkipPrice(), 200);

    ASSERT_TRUE(PumpUntil([] { return Model_RemoteConfig::Instance()->IsFetched(); }));
    EXPECT_EQ(outcomes.back(), RemoteConfigCtrl::COMPLETE_SUCCESS);
    // Success activates the set inside the service only; the cache is filled by SetConfigData,
    // which EndLoading skipped because the flag was still false.
    EXPECT_EQ(data->RemoteConfigDataCache().skip_price, 200) << "this run keeps the earlier values";
    EXPECT_EQ(data->SkipPrice(), 200);

    // The next run starts offline: the set activated last run reaches the cache at Init.
    server.Stop();
    UseServer("");
    data = NewRun();
    // Before Init the new run's cache holds built-in defaults, so the 120 checked below can only
    // come from the values the service kept.
    EXPECT_EQ(data->RemoteConfigDataCache().skip_price, 200);
    RemoteConfigCtrl::Init();
    Settle();
    EXPECT_EQ(outcomes.front(), RemoteConfigCtrl::FAIL_TASK_FAULTED);
    EndLoading();
    EXPECT_EQ(data->SkipPrice(), 120);
    EXPECT_EQ(data->PropValueDict().at(PropButtonType::REMIND_NEXT), 60);
}

TEST_F(RemoteConfigCtrlTest, ARecordSwitchedOffRemotelyFallsBackToTheDefaults) {
    DataMgr* data = NewRun();
    auto fake = UseFake();
    // Kept values stand for a set activated in an earlier run. They must be in place before Init
    // fills the cache, and the faulted fetch ensures that nothing newer replaces them.
    fake->SetKeptValues({{"IsValid", false}, {"skip_price", 150}});
    fake->ScriptFetch({TaskStatus::FAULTED, Status::FAILURE, Reason::ERROR, {}});
    RemoteConfigCtrl::Init();
    Settle();
    EndLoading();
    // IsValid reads true again because the whole record was replaced by defaults, which also
    // discards the kept price of 150.
    EXPECT_TRUE(data->RemoteConfigDataCache().IsValid);
    EXPECT_EQ(data->SkipPrice(), 200);
}

}  // namespace
