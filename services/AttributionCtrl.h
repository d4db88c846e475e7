// Attribution: starts the attribution service, syncs its identifiers into analytics (after which
// the analytics waiting queue drains), and tracks the conversion events as their messages arrive:
// rewarded ads shown, levels won, coin-balance and classic-level milestones, ad revenue. Static
// operations only; main thread.
#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Routine.h"
#include "services/Model_Ad.h"
#include "services/Model_Attribution.h"

class AttributionCtrl {
public:
    // The sync's pace: readiness is asked every READY_CHECK_INTERVAL seconds without limit; the
    // device identifier at most ID_CHECK_TIMES times, ID_CHECK_INTERVAL seconds apart.
    static constexpr float READY_CHECK_INTERVAL = 0.5f;
    static constexpr float ID_CHECK_INTERVAL = 1.0f;
    static constexpr int ID_CHECK_TIMES = 3;
    // A user property's value when the attribution service does not know it.
    static inline const std::string UNKNOWN = "unknown";

    // The service reported itself enabled.
    static bool IsInitialized() { return isInitialized; }
    // The service's identifier of this device; empty until known.
    static const std::string& AttributionId() { return attributionId; }

    // Forgets what an earlier start learned and starts the service with the deployment's app
    // token, the production environment and warnings-only logging.
    static void Init();
    // Waits until attribution, analytics and the second analytics service are all ready, hands
    // the identifiers to analytics, then lets the analytics queue drain; `onComplete` runs one
    // frame after the last request.
    static Routine SyncAttributionAndAnalytics(std::function<void()> onComplete);

    static void RegistEventListener();
    static void RemoveEventListener();

    static void LogAdStateChangeEvent(const Model_Ad::AdEventInfo& info);
    static void LogAdGetPaidEvent(const Model_Ad::AdPaidInfo& info);
    static void LogCoinCollectEvent();
    static void LogLevelWinEvent();
    static void LogClassicLevelReachEvent();

private:
    static bool AllReady();
    // Tracks each milestone above `reported` up to `reached` once, lowest first.
    static void TrackMilestones(const Model_Attribution::TokenDict& dict, int reported, int reached);
    // An event without a token (none in the settings) would be refused by the service; it is
    // not sent.
    static void Track(const std::string& token,
                      std::vector<std::pair<std::string, std::string>> callback = {});

    static inline bool isInitialized = false;
    static inline std::string attributionId;
};
