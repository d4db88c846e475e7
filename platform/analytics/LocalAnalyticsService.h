// The desktop game's analytics service: records every event and user property as a line of the
// local event log and, when the deployment names a collector, sends the same lines there in
// batches. Its dependencies are always available; collection starts off until the game enables
// it.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/analytics/CollectorSender.h"
#include "platform/analytics/EventLog.h"
#include "platform/analytics/IAnalyticsService.h"

class LocalAnalyticsService final : public IAnalyticsService {
public:
    // The `service` of its lines.
    static constexpr const char* SERVICE_NAME = "analytics";
    // The `name` of a user property's line; its parameters hold the one property and its value.
    static constexpr const char* USER_PROPERTY = "user_property";

    struct Options {
        std::shared_ptr<EventLog> log;
        // Absent: nothing leaves the machine.
        std::optional<CollectorSender::Options> collector;
    };

    explicit LocalAnalyticsService(Options options);
    ~LocalAnalyticsService() override;
    LocalAnalyticsService(const LocalAnalyticsService&) = delete;
    LocalAnalyticsService& operator=(const LocalAnalyticsService&) = delete;

    void CheckAndFixDependenciesAsync(DependencyCompletion onComplete) override;
    void SetAnalyticsCollectionEnabled(bool enabled) override { collecting = enabled; }
    void LogEvent(const std::string& name, const std::vector<Parameter>& parameters = {}) override;
    void SetUserProperty(const std::string& name, const std::string& value) override;

    // Lines waiting for the collector; 0 without one.
    std::size_t UnsentCount() const { return sender ? sender->PendingCount() : 0; }

private:
    void Record(const std::string& name, const nlohmann::json& parameters);

    std::shared_ptr<EventLog> log;
    std::unique_ptr<CollectorSender> sender;
    bool collecting = false;
    // Posted answers hold this weakly: once the service is gone they do nothing.
    std::shared_ptr<int> alive = std::make_shared<int>(0);
};
