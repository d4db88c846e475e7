// The deployment settings of the analytics, attribution and crash services (in Deployment.json).
// Tokens are issued per deployment and are never written to a log in the clear.
#pragma once

#include <string>

class AnalyticsSettings {
public:
    // Where the local analytics service sends its batches and crash reports go; empty: nowhere.
    static inline const std::string COLLECTOR_URL = "analyticsCollectorUrl";
    // The attribution service's app token (12 characters).
    static inline const std::string ATTRIBUTION_APP_TOKEN = "attributionAppToken";
    // The attribution service's name for the ad mediation service, the source of revenue records.
    static inline const std::string ATTRIBUTION_AD_REVENUE_SOURCE = "attributionAdRevenueSource";
    // Event name -> token: AdShownRvToken, ClassicLevelWinToken, ChallengeLevelWinToken.
    static inline const std::string ATTRIBUTION_EVENT_TOKENS = "attributionEventTokens";
    // Coin balance milestone (decimal) -> token.
    static inline const std::string ATTRIBUTION_COIN_TOKENS = "attributionCoinTokens";
    // Classic level milestone (decimal) -> token.
    static inline const std::string ATTRIBUTION_CLASSIC_LEVEL_TOKENS = "attributionClassicLevelTokens";
};
