// Rewarded ads as the screens ask for them. At its start the manager makes the configured units
// (their ids come from the cached remote configuration), starts the mediation service and, once
// it is ready, queues every unit's first load. Each frame it counts down the retries of failed
// loads, starts at most one load and runs at most one finished action. A show replaces the
// pending finish task; the task's action runs from the frame loop after the matching reward
// event, never inside a service callback. With no ad ready a show announces ON_ADS_NOT_READY.
#pragma once

#include <functional>
#include <string>

#include "framework/SceneSingleton.h"
#include "services/Model_Ad.h"

class AdMgr : public SceneSingleton<AdMgr> {
public:
    // Shows an ad of the type; `onAdShowFinished` runs only after the player has earned the
    // reward, and never when no ad could be shown.
    void ShowAd(Model_Ad::AdType adType, const std::string& placement,
                std::function<void()> onAdShowFinished);
    // Whether an ad of the type is ready to show now; the group's search moves to the ready unit.
    bool IsAdLoaded(Model_Ad::AdType adType) const;

    void HandleOnAdStateChanged(const Model_Ad::AdEventInfo& info);
    // Queues the pending task's action when `info` is the event it waits for, and clears it.
    void CheckAndInvokeFinishTask(const Model_Ad::AdEventInfo& info);
    void InitAdPlatform();
    // Registers and queues for loading every rewarded unit of the platform; other groups are
    // emptied.
    void RequestAds(Model_Ad::AdPlatform platform);
    // Counts each failed unit's wait down by one frame and queues it once the wait is over.
    void ReloadAdCtrls();

    // The wait before a unit's next retry: 2^k seconds, k = retryTimes clamped to 1..6.
    static float RetryWaitSeconds(int retryTimes);

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void BuildAdCtrls();
    // Forgets every unit (unregistering it from the service), the task and both queues.
    static void ClearAdCtrls();

    // Only the registered manager owns the model; a duplicate destroyed at its creation must not
    // clear it.
    bool isManager = false;
};
