// The share sheet in use.
#include "platform/share/ShareService.h"

#include "platform/share/LocalShareService.h"

namespace {

// One static slot owns the service, and DefaultInstance fills it whenever it is empty; the raw
// pointer handed out should not be held across SetDefaultInstance, which drops the slot's
// ownership.
std::shared_ptr<IShareService>& Current() {
    static std::shared_ptr<IShareService> service;
    return service;
}

}  // namespace

IShareService* ShareService::DefaultInstance() {
    std::shared_ptr<IShareService>& service = Current();
    if (!service) {
        service = std::make_shared<LocalShareService>();
    }
    return service.get();
}

void ShareService::SetDefaultInstance(std::shared_ptr<IShareService> service) {
    Current() = std::move(service);
}
