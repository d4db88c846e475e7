// The desktop game's ad mediation service: house ads. A load takes a set time of game time (and
// fails every time when the settings say so); a shown ad is a card of the game's own, put on
// screen by the house-ad presenter, whose countdown earns the reward. Every answer reaches the
// listeners through the main-thread queue. The settings are the deployment's "localAds" table.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>

#include "platform/ads/IAdMediationService.h"
#include "platform/ads/IHouseAdPresenter.h"
#include "platform/ads/RewardedListenerSet.h"

class DeploymentSettings;

class LocalAdMediationService final : public IAdMediationService {
public:
    // The network name every answer reports, and the precision of its revenue.
    static inline const std::string NETWORK_NAME = "HouseAds";
    static inline const std::string REVENUE_PRECISION = "estimated";
    // Error codes of the answers.
    static constexpr int ERROR_NOT_INITIALIZED = -1;
    static constexpr int ERROR_LOADS_SET_TO_FAIL = -2;
    static constexpr int ERROR_NOT_READY = -3;
    static constexpr int ERROR_NO_CARD = -4;

    struct Options {
        // Game time from a load request to its answer.
        float loadSeconds = 1.0f;
        // Every load fails (for trying the retries).
        bool failLoads = false;
        // Game time the card must stay up before the reward is earned.
        float countdownSeconds = 5.0f;
        // Paid per impression, in US dollars; 0 reports no revenue at all.
        double revenuePerImpression = 0;
        // Draws the card; without one every show fails.
        std::shared_ptr<IHouseAdPresenter> presenter;

        // The deployment's "localAds" table: loadSeconds (0..60), failLoads ("true"/"false"),
        // countdownSeconds (1..60) and revenuePerImpression (0..100). A value that does not read
        // is logged by its key and the default kept.
        static Options FromSettings(const DeploymentSettings& settings);
    };
    static inline const std::string SETTINGS_TABLE = "localAds";

    explicit LocalAdMediationService(Options options) : options(std::move(options)) {}
    LocalAdMediationService(const LocalAdMediationService&) = delete;
    LocalAdMediationService& operator=(const LocalAdMediationService&) = delete;

    ListenerId AddRewardedListeners(RewardedListeners listeners) override {
        return listenerSet.Add(std::move(listeners));
    }
    void RemoveRewardedListeners(ListenerId id) override { listenerSet.Remove(id); }
    void SetHasUserConsent(bool consent) override { hasUserConsent = consent; }
    void SetDoNotSell(bool value) override { doNotSell = value; }
    void Initialize(const std::string& sdkKey, std::function<void()> onInitialized) override;
    void LoadRewardedAd(const std::string& unitId) override;
    bool IsRewardedAdReady(const std::string& unitId) const override;
    void ShowRewardedAd(const std::string& unitId, const std::string& placement) override;

    const Options& GetOptions() const { return options; }
    bool HasUserConsent() const { return hasUserConsent; }
    bool DoNotSell() const { return doNotSell; }
    bool IsShowing() const { return showing.has_value(); }

private:
    using Tell = std::function<void(const RewardedListeners&)>;
    struct Showing {
        std::string unitId;
        std::string placement;
    };

    // Tells every listener on a later main-thread turn, unless this service is gone by then.
    void TellLater(Tell tell);
    void TellDisplayFailed(const std::string& unitId, const std::string& placement, int code,
                           const std::string& message);
    // Counts the waiting loads down by one frame and answers those that are due; runs once per
    // frame from the main-thread queue while any load waits.
    void Tick();
    void TickLater();
    void AnswerLoad(const std::string& unitId);
    AdInfo InfoFor(const std::string& placement) const;
    IHouseAdPresenter::Callbacks CardCallbacks(const std::string& unitId, const std::string& placement);

    Options options;
    RewardedListenerSet listenerSet;
    bool hasUserConsent = false;
    bool doNotSell = false;
    bool initialized = false;
    // Unit id -> game time left until the answer.
    std::map<std::string, float> waitingLoads;
    std::set<std::string> readyUnits;
    std::optional<Showing> showing;
    bool ticking = false;
    // Posted answers hold this weakly: once the service is gone they do nothing.
    std::shared_ptr<int> alive = std::make_shared<int>(0);
};
