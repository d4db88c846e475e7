// A headless run with the bus, the player data and the three service managers on fake outside
// services, attached as the start-up attaches them, for tests of analytics and attribution. The
// fakes answer through the main-thread queue, so stepping frames delivers them.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/AppPaths.h"
#include "engine/core/GameObject.h"
#include "engine/core/LocalClock.h"
#include "engine/core/Log.h"
#include "engine/core/MainThreadQueue.h"
#include "framework/CustomDateTime.h"
#include "framework/MsgMgr.h"
#include "game/DataMgr.h"
#include "game/PlainPrefsMgr.h"
#include "game/ProtectedPrefsMgr.h"
#include "platform/DeploymentSettings.h"
#include "platform/analytics/AnalyticsService.h"
#include "platform/analytics/AttributionService.h"
#include "platform/analytics/FakeAnalyticsService.h"
#include "platform/analytics/FakeAttributionService.h"
#include "platform/analytics/FakeGameMetricsService.h"
#include "platform/analytics/GameMetricsService.h"
#include "platform/push/FakePushService.h"
#include "platform/push/PushService.h"
#include "platform/remoteconfig/FakeRemoteConfigService.h"
#include "platform/remoteconfig/RemoteConfigService.h"
#include "services/AttributionMgr.h"
#include "services/GameMetricsMgr.h"
#include "services/Model_Attribution.h"
#include "services/Model_EventAnalytics.h"
#include "services/ServicesMgr.h"
#include "tests/support/HeadlessEngine.h"
#include "tests/support/TempDir.h"

// A test scripts the fakes first, then calls Launch and, where it needs analytics events, waits
// for Synced. The fakes are shared with the code under test, so what the managers send can be read
// straight from these members.
class ServicesTest : public ::testing::Test {
protected:
    // This deployment's settings, in the user folder over the shipped ones. Each milestone's token
    // names it ("c50", "l125"), so a list of tracked tokens reads as the milestones themselves.
    static constexpr const char* SETTINGS = R"({
        "attributionAppToken": "apptoken0012",
        "attributionAdRevenueSource": "mediation-source",
        "attributionEventTokens": {"AdShownRvToken": "rvshow", "ClassicLevelWinToken": "clwin1",
                                   "ChallengeLevelWinToken": "chwin1"}
    })";

    // The order matters: the folders are set before the settings are written and loaded, and the
    // fakes are installed before Launch creates the managers that use them.
    void SetUp() override {
        AppPaths::SetDataDir(POURLUME_DEFAULT_DATA_DIR);
        AppPaths::SetUserDir(user.Path());
        LocalClock::SetFixed(CustomDateTime::Make(2026, 12, 23, 10, 0, 0));
        Log::SetStderrEnabled(false);
        // Keeps the texts of level Error and above in `errors` and drops the rest. The former sink
        // is kept for TearDown to put back.
        previousSink = Log::SetSink([this](LogLevel level, const std::string& text) {
            if (level >= LogLevel::Error) {
                errors.push_back(text);
            }
        });
        engine.onDraw = [](SDL_Renderer*) {};
        // This queue and the analytics queue below outlive a single test, so answers left over
        // from the last one would otherwise arrive in this one.
        MainThreadQueue::Clear();
        std::function<void()> left;
        // Takes the waiting actions out without running them. One left behind would spoil the
        // WaitingCount checks and send its event to this test's fake.
        while (Model_EventAnalytics::Instance()->TryDequeueLogAction(left)) {
        }
        AnalyticsService::SetDefaultInstance(analytics);
        AttributionService::SetDefaultInstance(attribution);
        GameMetricsService::SetDefaultInstance(metrics);
        PushService::SetDefaultInstance(push);
        RemoteConfigService::SetDefaultInstance(remoteConfig);
        WriteSettings();
        Model_Attribution::LoadTokens(DeploymentSettings::Load());
    }

    void TearDown() override {
        // Null when a test never called Launch. Otherwise the managers go first, with one frame to
        // finish their destruction, while the fakes they may still call are installed.
        if (managers != nullptr) {
            Object::Destroy(managers);
            engine.Step();
        }
        // After the managers, since that last frame may have queued more work.
        MainThreadQueue::Clear();
        AnalyticsService::SetDefaultInstance(nullptr);
        AttributionService::SetDefaultInstance(nullptr);
        GameMetricsService::SetDefaultInstance(nullptr);
        PushService::SetDefaultInstance(nullptr);
        RemoteConfigService::SetDefaultInstance(nullptr);
        // Both stores are closed here because the user folder is removed only after TearDown, when
        // the fixture's members are destroyed.
        PlainPrefsMgr::Close();
        ProtectedPrefsMgr::Close();
        Log::SetSink(std::move(previousSink));
        Log::SetStderrEnabled(true);
        LocalClock::ResetToDevice();
    }

    // The managers in their start-up order; the first frame starts the metrics service and the
    // attribution sync. `startServices` is what the game's first step does.
    void Launch(bool startServices = true) {
        // No frame is stepped in here, so a test can still register listeners or send messages
        // before the first answer of a fake arrives.
        managers = GameObject::Create("Managers");
        managers->AddComponent<MsgMgr>();
        managers->AddComponent<DataMgr>();
        managers->AddComponent<ServicesMgr>();
        managers->AddComponent<GameMetricsMgr>();
        managers->AddComponent<AttributionMgr>();
        if (startServices) {
            ServicesMgr::Instance()->Init();
        }
    }

    // Steps frames until `done` holds, at most `seconds` of game time; whether it came to hold.
    bool StepUntil(const std::function<bool()>& done, double seconds = 10) {
        // The condition is checked before each step, so one that already holds costs no frame. The
        // frame count is cut to a whole number: 2.0 / 60 gives 2, and a condition that never holds
        // turns the call into a fixed wait.
        for (int frame = 0; frame < static_cast<int>(seconds * 60) && !done(); ++frame) {
            engine.Step();
        }
        // Asked once more after the loop, so a condition met by the very last frame still counts.
        return done();
    }
    // False after ten seconds without a sync, as when attribution is scripted never to be enabled,
    // so tests that depend on it assert the result.
    bool Synced() {
        return StepUntil([] { return ServicesMgr::Instance()->IsSyncWithAttribution(); });
    }

    // The managers exist only after Launch, so this and both forms of Send have to come after it.
    static DataMgr* Data() { return DataMgr::Instance(); }
    static void Send(const std::string& message) { MsgMgr::Instance()->Send(message); }
    template <class T>
    static void Send(const std::string& message, const T& payload) {
        MsgMgr::Instance()->Send(message, payload);
    }

    // The names of the analytics events sent, in order.
    std::vector<std::string> EventNames() const {
        std::vector<std::string> names;
        for (const auto& event : analytics->Events()) {
            names.push_back(event.name);
        }
        return names;
    }

    // New fakes for each test, so their counts and lists start empty.
    std::shared_ptr<FakeAnalyticsService> analytics = std::make_shared<FakeAnalyticsService>();
    std::shared_ptr<FakeAttributionService> attribution = std::make_shared<FakeAttributionService>();
    std::shared_ptr<FakeGameMetricsService> metrics = std::make_shared<FakeGameMetricsService>();
    std::shared_ptr<FakePushService> push = std::make_shared<FakePushService>();
    std::shared_ptr<FakeRemoteConfigService> remoteConfig = std::make_shared<FakeRemoteConfigService>();
    std::vector<std::string> errors;

private:
    // Adds the two milestone tables to SETTINGS from the thresholds in the code, so each threshold
    // has a token and a new one needs no change here. 50 becomes "50": "c50" and level 125 becomes
    // "125": "l125".
    std::filesystem::path WriteSettings() {
        std::string coins;
        for (int threshold : Model_Attribution::CoinThresholds()) {
            // The comma goes before each entry but the first, as JSON allows none after the last.
            coins += (coins.empty() ? "" : ",") +
                     ("\"" + std::to_string(threshold) + "\": \"c" + std::to_string(threshold) + "\"");
        }
        std::string levels;
        for (int threshold : Model_Attribution::ClassicLevelThresholds()) {
            levels += (levels.empty() ? "" : ",") +
                      ("\"" + std::to_string(threshold) + "\": \"l" + std::to_string(threshold) + "\"");
        }
        std::string text = SETTINGS;
        // The last brace closes the whole object; the first one closes only the event tokens.
        // Inserting before the last keeps the tables at the top level, beside the app token.
        text.insert(text.rfind('}'), ", \"attributionCoinTokens\": {" + coins +
                                         "}, \"attributionClassicLevelTokens\": {" + levels + "}");
        return user.Write(DeploymentSettings::FILE_NAME, text);
    }

    // Declared before the engine and so destroyed after it: the folder is still there while the
    // engine shuts down.
    TempDir user;
    Engine engine{HeadlessSettings()};
    // Set by Launch and destroyed through Object::Destroy in TearDown; the fixture never deletes
    // it itself.
    GameObject* managers = nullptr;
    Log::Sink previousSink;
};
