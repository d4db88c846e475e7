// The local store page reads its address when it is made, so a settings change takes effect on
// the next run.
#include "platform/storepage/StorePageService.h"

#include "platform/DeploymentSettings.h"
#include "platform/storepage/LocalStorePageService.h"

namespace {

std::shared_ptr<IStorePageService>& Current() {
    static std::shared_ptr<IStorePageService> service;
    return service;
}

}  // namespace

IStorePageService* StorePageService::DefaultInstance() {
    std::shared_ptr<IStorePageService>& service = Current();
    if (!service) {
        service = std::make_shared<LocalStorePageService>(DeploymentSettings::Load().StorePageUrl());
    }
    return service.get();
}

void StorePageService::SetDefaultInstance(std::shared_ptr<IStorePageService> service) {
    Current() = std::move(service);
}
