// One ad unit: its id, its load and retry state, and the events it reports. The base reports
// each event on the bus; the mediated controllers below it talk to the mediation service.
#pragma once

#include <optional>
#include <string>

#include "framework/CustomDateTime.h"
#include "services/Model_Ad.h"

class Base_AdCtrl {
public:
    virtual ~Base_AdCtrl() = default;

    // The unit's service callbacks are registered.
    bool IsInited = false;
    // The last load failed and a retry is pending.
    bool IsLoadFailed = false;
    // Reported with every event; cleared by each request, never set for rewarded units.
    bool IsReplaced = false;
    // Retries since the last successful load.
    int RetryTimes = 0;
    // Seconds waited since the last failure.
    float RetryDelay = 0;
    // Expected revenue of the loaded ad; 0 after a failed load.
    double Revenue = 0;

    // Absent when the unit id was empty or the platform NONE.
    std::optional<Model_Ad::AdBaseInfo> adBaseInfo;
    // The last placement and network the service reported.
    std::string placement = "none";
    std::string network = "none";
    // When the last load was asked for.
    CustomDateTime::DateTime requestTime{};

    virtual void InitAdType() {}
    // Keeps a copy only of an info with a unit id and a platform.
    virtual void InitBaseInfo(const Model_Ad::AdBaseInfo& info);
    virtual void ClearBaseInfo() { adBaseInfo.reset(); }
    virtual void Request() {}
    virtual bool CanShow() { return false; }
    virtual void Show(const std::string& showPlacement) { (void)showPlacement; }
    virtual void Hide() {}
    // Undoes InitAdType: the service no longer calls this unit.
    virtual void Remove() {}
    virtual void HandleOnAdLoaded();
    virtual void HandleOnAdFailedToLoad();
    virtual void HandleOnAdShow();
    virtual void HandleOnAdFailedToShow();
    virtual void HandleOnAdClicked();
    virtual void HandleOnAdOpened();
    virtual void HandleOnAdClosed();
    virtual void HandleOnUserEarnedReward();
    virtual void HandleOnAdGetPaid(const Model_Ad::AdValue& value);

    const std::optional<Model_Ad::AdBaseInfo>& AdBaseInfo() const { return adBaseInfo; }
    Model_Ad::AdType AdType() const { return adBaseInfo ? adBaseInfo->Type : Model_Ad::AdType::NONE; }
    // The seconds from `requestTime` to now, rounded up, in decimal digits ("3").
    static std::string GetLoadTimeStr(CustomDateTime::DateTime requestTime);
    bool IsAdBaseInfoValid() const { return adBaseInfo.has_value() && !adBaseInfo->SlotId.empty(); }
    bool IsAdUnitIDMatch(const std::string& id) const {
        return IsAdBaseInfoValid() && adBaseInfo->SlotId == id;
    }

protected:
    // ON_ADS_STATE_CHANGED for this unit.
    void SendAdStateChanged(Model_Ad::AdEvent event, Model_Ad::AdResult result,
                            const std::string& eventPlacement, const std::string& eventNetwork) const;
};
