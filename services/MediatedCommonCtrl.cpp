// The key is read from the deployment settings at each start, never kept in code.
#include "services/MediatedCommonCtrl.h"

#include "platform/ads/AdMediationService.h"

void MediatedCommonCtrl::Init(std::function<void()> onInitialized) {
    IAdMediationService* service = AdMediationService::DefaultInstance();
    service->SetHasUserConsent(true);
    service->SetDoNotSell(false);
    service->Initialize(AdMediationService::MediationKey(), std::move(onInitialized));
}
