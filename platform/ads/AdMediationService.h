// Where the game finds its ad mediation service: made on first use from the deployment settings
// ("adService": "local" serves house ads, anything else none), or put in place by a test or a
// scripted run. The mediation key is a deployment setting too ("adMediationKey").
#pragma once

#include <memory>
#include <string>

#include "platform/ads/IAdMediationService.h"
#include "platform/ads/IHouseAdPresenter.h"

class AdMediationService {
public:
    static inline const std::string SERVICE = "adService";
    static inline const std::string SERVICE_LOCAL = "local";
    static inline const std::string MEDIATION_KEY = "adMediationKey";

    // The service in use. Main thread only.
    static IAdMediationService* DefaultInstance();
    // Replaces the service in use; null brings back the deployment's on next use.
    static void SetDefaultInstance(std::shared_ptr<IAdMediationService> service);
    // Whether `service` is the one in use now (without making one).
    static bool IsInUse(const IAdMediationService* service);
    // What draws the house ads of a local service made from now on.
    static void SetHouseAdPresenter(std::shared_ptr<IHouseAdPresenter> presenter);
    // The deployment's mediation key; empty when absent.
    static std::string MediationKey();
};
