// The haptics in use.
#include "platform/haptics/HapticsService.h"

#include "platform/haptics/LocalHapticsService.h"

namespace {

// Holds one shared pointer in a function static that both methods reach through Current. Replacing
// the service drops that reference, so a raw pointer handed out earlier may dangle afterwards.
std::shared_ptr<IHapticsService>& Current() {
    static std::shared_ptr<IHapticsService> service;
    return service;
}

}  // namespace

IHapticsService* HapticsService::DefaultInstance() {
    std::shared_ptr<IHapticsService>& service = Current();
    if (!service) {
        service = std::make_shared<LocalHapticsService>();
    }
    return service.get();
}

void HapticsService::SetDefaultInstance(std::shared_ptr<IHapticsService> service) {
    Current() = std::move(service);
}
