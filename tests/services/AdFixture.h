// A headless scene for the ad tests: the bus, the player data on a fresh user folder (with the
// two unit ids in its cached remote configuration) and the ad manager, on a scripted mediation
// service; the ad messages are recorded, and frames run on the fixed clock.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/AppPaths.h"
#include "engine/core/GameObject.h"
#include "engine/core/LocalClock.h"
#include "engine/core/Log.h"
#include "engine/core/MainThreadQueue.h"
#include "framework/CustomDateTime.h"
#include "framework/Model_Message.h"
#include "framework/MsgMgr.h"
#include "game/DataMgr.h"
#include "game/PlainPrefsMgr.h"
#include "game/ProtectedPrefsMgr.h"
#include "platform/ads/AdMediationService.h"
#include "platform/ads/FakeAdMediationService.h"
#include "services/AdMgr.h"
#include "services/Model_Ad.h"
#include "tests/support/HeadlessEngine.h"
#include "tests/support/TempDir.h"

class AdTest : public ::testing::Test {
public:
    static inline const std::string UNIT_1 = "00000000000000a1";
    static inline const std::string UNIT_2 = "00000000000000b2";

protected:
    using AdEvent = Model_Ad::AdEvent;
    using AdResult = Model_Ad::AdResult;
    using AdType = Model_Ad::AdType;
    using ShowAnswer = FakeAdMediationService::ShowAnswer;
    using LoadAnswer = FakeAdMediationService::LoadAnswer;

    AdTest() {
        AppPaths::SetDataDir(POURLUME_DEFAULT_DATA_DIR);
        AppPaths::SetUserDir(user.Path());
        LocalClock::SetFixed(CustomDateTime::Make(2025, 3, 1, 10, 0, 0));
        Log::SetStderrEnabled(false);
        MainThreadQueue::Clear();
        AdMediationService::SetDefaultInstance(service);
    }
    ~AdTest() override {
        engine.reset();
        PlainPrefsMgr::Close();
        ProtectedPrefsMgr::Close();
        AdMediationService::SetDefaultInstance(nullptr);
        MainThreadQueue::Clear();
        LocalClock::ResetToDevice();
        Log::SetStderrEnabled(true);
    }

    // The managers, with the unit ids in the cached configuration; the ad manager starts on the
    // first frame.
    void StartGame(const std::string& unit1 = UNIT_1, const std::string& unit2 = UNIT_2) {
        engine = std::make_unique<Engine>(HeadlessSettings());
        GameObject* managers = GameObject::Create("Managers");
        managers->AddComponent<MsgMgr>();
        DataMgr* data = managers->AddComponent<DataMgr>();
        Model_RemoteConfig::Datas cache = data->RemoteConfigDataCache();
        cache.RV_android_1 = unit1;
        cache.RV_android_2 = unit2;
        data->SetRemoteConfigDataCache(cache);
        MsgMgr::Instance()->Register(Model_Message::Web::ON_ADS_STATE_CHANGED, &OnStateChanged);
        MsgMgr::Instance()->Register(Model_Message::Web::ON_AD_GET_PAID, &OnPaid);
        MsgMgr::Instance()->Register(Model_Message::Web::ON_ADS_NOT_READY, &OnNotReady);
        events.clear();
        paid.clear();
        notReady = 0;
        GameObject::Create("AdMgr")->AddComponent<AdMgr>();
    }
    // Start-up, the service's start and both first loads.
    void StartGameWithAdsLoaded() {
        StartGame();
        Frames(4);
    }

    void Frames(int count) { engine->StepFrames(count); }
    AdMgr* Ads() const { return AdMgr::Instance(); }
    Model_Ad::AdCtrlGroup& Rewarded() const { return Model_Ad::Instance()->adCtrlDict[AdType::REWARDED]; }

    // Shows a rewarded ad whose finish counts into `finished`.
    void Show(const std::string& placement, int& finished) {
        Ads()->ShowAd(AdType::REWARDED, placement, [&finished] { ++finished; });
    }
    // The events of a unit, in order, as "EVENT RESULT placement network".
    std::vector<std::string> EventsOf(const std::string& unit) const {
        std::vector<std::string> seen;
        for (const Model_Ad::AdEventInfo& info : events) {
            if (info.AdBaseInfo && info.AdBaseInfo->SlotId == unit) {
                seen.push_back(info.TraceText());
            }
        }
        return seen;
    }

    static inline std::vector<Model_Ad::AdEventInfo> events;
    static inline std::vector<Model_Ad::AdPaidInfo> paid;
    static inline int notReady = 0;

    TempDir user;
    std::shared_ptr<FakeAdMediationService> service = std::make_shared<FakeAdMediationService>();
    std::unique_ptr<Engine> engine;

private:
    static void OnStateChanged(const Model_Ad::AdEventInfo& info) { events.push_back(info); }
    static void OnPaid(const Model_Ad::AdPaidInfo& info) { paid.push_back(info); }
    static void OnNotReady() { ++notReady; }
};
