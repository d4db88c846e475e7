// The local service reads the collector's address when it is made, so a settings change takes
// effect on the next run.
#include "platform/analytics/AnalyticsService.h"

#include "engine/core/AppPaths.h"
#include "engine/core/MainThreadQueue.h"
#include "platform/DeploymentSettings.h"
#include "platform/analytics/AnalyticsSettings.h"
#include "platform/analytics/LocalAnalyticsService.h"

namespace {

std::shared_ptr<IAnalyticsService>& Current() {
    // Statics are destroyed in the reverse order of their making: the queue's state is made
    // first so that it outlives a service stopped at exit, whose worker may still post to it.
    static const bool queueMadeFirst = (MainThreadQueue::PendingCount(), true);
    static std::shared_ptr<IAnalyticsService> service;
    (void)queueMadeFirst;
    return service;
}

}  // namespace

IAnalyticsService* AnalyticsService::DefaultInstance() {
    std::shared_ptr<IAnalyticsService>& service = Current();
    if (!service) {
        LocalAnalyticsService::Options options;
        options.log = EventLog::InUserFolder();
        if (std::string address = DeploymentSettings::Load().GetString(AnalyticsSettings::COLLECTOR_URL);
            !address.empty()) {
            CollectorSender::Options collector;
            collector.address = std::move(address);
            collector.outboxFile = AppPaths::UserDir() / CollectorSender::OUTBOX_FILE_NAME;
            options.collector = std::move(collector);
        }
        service = std::make_shared<LocalAnalyticsService>(std::move(options));
    }
    return service.get();
}

void AnalyticsService::SetDefaultInstance(std::shared_ptr<IAnalyticsService> service) {
    Current() = std::move(service);
}
