// The ad mediation service as the game uses it: start-up with the deployment's key, consent
// flags, and rewarded ads loaded, asked after and shown by unit id. Every callback of every unit
// reaches every registered listener with the unit id it concerns, always on the main thread
// through the main-thread queue, never inside the call that caused it.
#pragma once

#include <functional>
#include <string>

class IAdMediationService {
public:
    // What the service tells of one ad: where it was shown, who served it and what it earned.
    struct AdInfo {
        std::string placement;
        std::string networkName;
        // US dollars; for a loaded ad its expected revenue.
        double revenue = 0;
        std::string revenuePrecision;
    };
    struct ErrorInfo {
        int code = 0;
        std::string message;
    };
    // The rewarded-ad callbacks of all units; an empty member is not called.
    struct RewardedListeners {
        std::function<void(const std::string& unitId, const AdInfo& info)> onLoaded;
        std::function<void(const std::string& unitId, const ErrorInfo& error)> onLoadFailed;
        std::function<void(const std::string& unitId, const AdInfo& info)> onDisplayed;
        std::function<void(const std::string& unitId, const ErrorInfo& error, const AdInfo& info)>
            onDisplayFailed;
        std::function<void(const std::string& unitId, const AdInfo& info)> onOpened;
        std::function<void(const std::string& unitId, const AdInfo& info)> onHidden;
        std::function<void(const std::string& unitId, const AdInfo& info)> onClicked;
        std::function<void(const std::string& unitId, const AdInfo& info)> onRewardReceived;
        std::function<void(const std::string& unitId, const AdInfo& info)> onRevenuePaid;
    };
    using ListenerId = int;

    virtual ~IAdMediationService() = default;

    // The returned id removes them again.
    virtual ListenerId AddRewardedListeners(RewardedListeners listeners) = 0;
    virtual void RemoveRewardedListeners(ListenerId id) = 0;

    virtual void SetHasUserConsent(bool consent) = 0;
    virtual void SetDoNotSell(bool doNotSell) = 0;
    // `onInitialized` runs once the service is ready to load; a service that cannot start never
    // calls it.
    virtual void Initialize(const std::string& sdkKey, std::function<void()> onInitialized) = 0;

    // Answered by onLoaded or onLoadFailed. A unit that is already loading or loaded is left as
    // it is.
    virtual void LoadRewardedAd(const std::string& unitId) = 0;
    virtual bool IsRewardedAdReady(const std::string& unitId) const = 0;
    // Answered by onDisplayed (then onClicked, onRewardReceived and onRevenuePaid as they happen,
    // and onHidden at the end) or by onDisplayFailed. Showing uses up the loaded ad.
    virtual void ShowRewardedAd(const std::string& unitId, const std::string& placement) = 0;
};
