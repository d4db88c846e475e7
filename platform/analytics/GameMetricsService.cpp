// The local service shares the event log of the user folder with the other local services.
#include "platform/analytics/GameMetricsService.h"

#include "platform/analytics/LocalGameMetricsService.h"

namespace {

std::shared_ptr<IGameMetricsService>& Current() {
    static std::shared_ptr<IGameMetricsService> service;
    return service;
}

}  // namespace

IGameMetricsService* GameMetricsService::DefaultInstance() {
    std::shared_ptr<IGameMetricsService>& service = Current();
    if (!service) {
        service = std::make_shared<LocalGameMetricsService>(EventLog::InUserFolder());
    }
    return service.get();
}

void GameMetricsService::SetDefaultInstance(std::shared_ptr<IGameMetricsService> service) {
    Current() = std::move(service);
}
