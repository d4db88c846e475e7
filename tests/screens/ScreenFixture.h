// A headless game for screen tests: the starting scene with every manager on the shipped data, a
// fresh user folder, and no screen opened (the tests open what they test).
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/StartingScene.h"
#include "engine/core/AppPaths.h"
#include "engine/core/GameObject.h"
#include "engine/core/MainThreadQueue.h"
#include "engine/core/Scene.h"
#include "framework/MsgMgr.h"
#include "game/GameLaunch.h"
#include "game/Model_RemoteConfig.h"
#include "platform/ads/AdMediationService.h"
#include "platform/ads/FakeAdMediationService.h"
#include "platform/analytics/AnalyticsService.h"
#include "platform/analytics/AttributionService.h"
#include "platform/analytics/GameMetricsService.h"
#include "platform/push/PushService.h"
#include "platform/remoteconfig/RemoteConfigService.h"
#include "tests/support/HeadlessEngine.h"
#include "tests/support/TempDir.h"

class ScreenTest : public ::testing::Test {
protected:
    void SetUp() override {
        BuildScene();
        GameLaunch::StartWithShortcut([] {});
    }
    void TearDown() override { ResetServices(); }

    // The starting scene on the shipped data and this test's user folder; the first frame
    // starts the flow unless a shortcut is taken.
    void BuildScene() {
        ResetServices();
        AppPaths::SetDataDir(POURLUME_DEFAULT_DATA_DIR);
        AppPaths::SetUserDir(user.Path());
        // Rewarded ads come from a scripted service; none is ready unless a test makes `ads` so.
        ads = std::make_shared<FakeAdMediationService>();
        ads->SetAdsAvailable(false);
        AdMediationService::SetDefaultInstance(ads);
        StartingScene::Build();
    }
    // The outside services are made anew from the user folder and nothing has been fetched.
    static void ResetServices() {
        RemoteConfigService::SetDefaultInstance(nullptr);
        AdMediationService::SetDefaultInstance(nullptr);
        AnalyticsService::SetDefaultInstance(nullptr);
        AttributionService::SetDefaultInstance(nullptr);
        GameMetricsService::SetDefaultInstance(nullptr);
        PushService::SetDefaultInstance(nullptr);
        MainThreadQueue::Clear();
        Model_RemoteConfig::Instance()->SetIsFetched(false);
    }

    // Counts every send of `message` from now on.
    int& Count(const std::string& message) {
        counters.push_back(std::make_unique<Counter>());
        Counter* counter = counters.back().get();
        MsgMgr::Instance()->Register(message, counter, &Counter::Hit);
        return counter->hits;
    }
    template <class T>
    std::vector<T>& Record(const std::string& message) {
        auto recorder = std::make_unique<Recorder<T>>();
        auto& values = recorder->values;
        MsgMgr::Instance()->Register(message, recorder.get(), &Recorder<T>::Hit);
        recorders.push_back(std::move(recorder));
        return values;
    }
    GameObject* Canvas() const { return Scene::Active()->FindObject("CanvasExpand"); }

    struct Counter {
        int hits = 0;
        void Hit() { ++hits; }
    };
    struct RecorderBase {
        virtual ~RecorderBase() = default;
    };
    template <class T>
    struct Recorder : RecorderBase {
        std::vector<T> values;
        void Hit(T value) { values.push_back(value); }
    };

    TempDir user;
    std::shared_ptr<FakeAdMediationService> ads;
    Engine engine{HeadlessSettings()};
    std::vector<std::unique_ptr<Counter>> counters;
    std::vector<std::unique_ptr<RecorderBase>> recorders;
};
