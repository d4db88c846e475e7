// An ad mediation service for tests and scripted runs: loads and shows answer as scripted, and
// every answer goes through the main-thread queue like the real service's, so a test decides when
// answers arrive by running the queue (a frame). Single events can also be sent by hand, in any
// order, to try what a real service might do.
#pragma once

#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/ads/IAdMediationService.h"
#include "platform/ads/RewardedListenerSet.h"

class FakeAdMediationService final : public IAdMediationService {
public:
    static inline const std::string NETWORK_NAME = "FakeNetwork";
    static inline const std::string REVENUE_PRECISION = "exact";

    // How a load is answered: at once (on the next queue turn) as loaded or failed, or held until
    // AnswerHeldLoads.
    enum class LoadAnswer { SUCCEED, FAIL, HOLD };
    // How a shown ad ends: watched to the end (displayed, reward, hidden), closed early
    // (displayed, hidden) or not shown at all (display failed).
    enum class ShowAnswer { EARN, CLOSE, FAIL };
    enum class Event {
        LOADED,
        LOAD_FAILED,
        DISPLAYED,
        DISPLAY_FAILED,
        OPENED,
        HIDDEN,
        CLICKED,
        REWARD_RECEIVED,
        REVENUE_PAID
    };

    void SetLoadAnswer(LoadAnswer answer) { loadAnswer = answer; }
    // For one unit only, over the general answer.
    void SetLoadAnswer(const std::string& unitId, LoadAnswer answer) { unitLoadAnswers[unitId] = answer; }
    void SetShowAnswer(ShowAnswer answer) { showAnswer = answer; }
    // While false no unit reports a ready ad, loaded or not.
    void SetAdsAvailable(bool available) { adsAvailable = available; }
    // Revenue of every impression and of every loaded ad; 0 reports no revenue paid.
    void SetRevenue(double value) { revenue = value; }
    // Answers every held load now, through the queue.
    void AnswerHeldLoads(bool success);
    // Sends one event for the unit through the queue; LOADED also makes its ad ready.
    void Emit(Event event, const std::string& unitId, const std::string& placement = "");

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

    // What the game asked for.
    const std::string& SdkKey() const { return sdkKey; }
    int InitializeCount() const { return initializeCount; }
    bool HasUserConsent() const { return hasUserConsent; }
    bool DoNotSell() const { return doNotSell; }
    const std::vector<std::string>& Loads() const { return loads; }
    // (unit id, placement) of every show, in order.
    const std::vector<std::pair<std::string, std::string>>& Shows() const { return shows; }
    bool HasListeners() const { return !listenerSet.Empty(); }

private:
    void Send(Event event, const std::string& unitId, const std::string& placement);
    void SendLater(Event event, const std::string& unitId, const std::string& placement);

    LoadAnswer loadAnswer = LoadAnswer::SUCCEED;
    std::map<std::string, LoadAnswer> unitLoadAnswers;
    ShowAnswer showAnswer = ShowAnswer::EARN;
    bool adsAvailable = true;
    double revenue = 0;

    RewardedListenerSet listenerSet;
    std::string sdkKey;
    int initializeCount = 0;
    bool hasUserConsent = false;
    bool doNotSell = false;
    std::vector<std::string> loads;
    std::vector<std::pair<std::string, std::string>> shows;
    std::vector<std::string> heldLoads;
    std::set<std::string> readyUnits;
    // Posted answers hold this weakly: a fake destroyed first is never called back.
    std::shared_ptr<int> alive = std::make_shared<int>(0);
};
