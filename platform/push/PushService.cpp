// The local service has no settings.
#include "platform/push/PushService.h"

#include "platform/push/LocalPushService.h"

namespace {

// Keeps one shared pointer that is filled on demand and swapped by the setter. Callers get a raw
// pointer without ownership, so ask again after a replacement.
std::shared_ptr<IPushService>& Current() {
    static std::shared_ptr<IPushService> service;
    return service;
}

}  // namespace

IPushService* PushService::DefaultInstance() {
    std::shared_ptr<IPushService>& service = Current();
    if (!service) {
        service = std::make_shared<LocalPushService>();
    }
    return service.get();
}

void PushService::SetDefaultInstance(std::shared_ptr<IPushService> service) {
    Current() = std::move(service);
}
