// The service reads the settings when it is made, so a settings change takes effect on the next
// run.
#include "platform/ads/AdMediationService.h"

#include "engine/core/Log.h"
#include "engine/core/MainThreadQueue.h"
#include "platform/DeploymentSettings.h"
#include "platform/ads/LocalAdMediationService.h"
#include "platform/ads/NoAdMediationService.h"

namespace {

// Holds the one ad service of the process and creates it when first asked for. DefaultInstance
// picks the kind from the deployment settings and keeps it in Current, where SetDefaultInstance
// can replace or clear it. Presenter is kept apart and is handed over only while a local service
// is being created, so it has to be set before that first use. Nothing here takes a lock.
std::shared_ptr<IAdMediationService>& Current() {
    // The queue's state is made first so that it outlives a service destroyed at exit.
    static const bool queueMadeFirst = (MainThreadQueue::PendingCount(), true);
    static std::shared_ptr<IAdMediationService> service;
    (void)queueMadeFirst;
    return service;
}

std::shared_ptr<IHouseAdPresenter>& Presenter() {
    static std::shared_ptr<IHouseAdPresenter> presenter;
    return presenter;
}

}  // namespace

IAdMediationService* AdMediationService::DefaultInstance() {
    std::shared_ptr<IAdMediationService>& service = Current();
    if (!service) {
        const DeploymentSettings settings = DeploymentSettings::Load();
        if (settings.GetString(SERVICE) == SERVICE_LOCAL) {
            LocalAdMediationService::Options options =
                LocalAdMediationService::Options::FromSettings(settings);
            options.presenter = Presenter();
            service = std::make_shared<LocalAdMediationService>(std::move(options));
        } else {
            Log::Info("The deployment settings name no ad service; rewarded ads are off");
            service = std::make_shared<NoAdMediationService>();
        }
    }
    // The pointer is borrowed: the service stays owned by Current, and a caller should not keep
    // the pointer across SetDefaultInstance.
    return service.get();
}

void AdMediationService::SetDefaultInstance(std::shared_ptr<IAdMediationService> service) {
    Current() = std::move(service);
}

// Compares addresses only and never dereferences the argument, so a pointer to a service already
// replaced may be passed. Null gives false even while no service is held.
bool AdMediationService::IsInUse(const IAdMediationService* service) {
    return service != nullptr && Current().get() == service;
}

void AdMediationService::SetHouseAdPresenter(std::shared_ptr<IHouseAdPresenter> presenter) {
    Presenter() = std::move(presenter);
}

// Reads the settings files on each call, unlike the choice of service, which is made once and
// kept.
std::string AdMediationService::MediationKey() {
    return DeploymentSettings::Load().GetString(MEDIATION_KEY);
}
