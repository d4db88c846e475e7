// A unit served by the ad mediation service: one handler per service callback. Every unit hears
// every callback; a handler acts only on those of its own unit id, first taking over the reported
// placement and network, then reporting the event.
#pragma once

#include <string>

#include "platform/ads/IAdMediationService.h"
#include "services/Base_AdCtrl.h"

class MediatedBaseCtrl : public Base_AdCtrl {
public:
    using AdInfo = IAdMediationService::AdInfo;
    using ErrorInfo = IAdMediationService::ErrorInfo;

    void OnAdLoadedEvent(const std::string& adUnitId, const AdInfo& adInfo);
    void OnAdLoadFailedEvent(const std::string& adUnitId, const ErrorInfo& errorInfo);
    void OnAdDisplayedEvent(const std::string& adUnitId, const AdInfo& adInfo);
    void OnAdDisplayFailedEvent(const std::string& adUnitId, const ErrorInfo& errorInfo,
                                const AdInfo& adInfo);
    void OnAdOpenedEvent(const std::string& adUnitId, const AdInfo& adInfo);
    void OnAdHiddenEvent(const std::string& adUnitId, const AdInfo& adInfo);
    void OnAdClickedEvent(const std::string& adUnitId, const AdInfo& adInfo);
    void OnAdReceivedRewardEvent(const std::string& adUnitId, const AdInfo& adInfo);
    // Reported only for revenue above 0.
    void OnAdRevenuePaidEvent(const std::string& adUnitId, const AdInfo& adInfo);

    void Remove() override;

protected:
    // Registers the handlers above with the service in use, once; sets IsInited.
    void RegisterListeners();

private:
    void TakeReported(const AdInfo& adInfo);

    // The service the handlers were registered with, and their id there.
    IAdMediationService* registeredService = nullptr;
    IAdMediationService::ListenerId listenerId = 0;
};
