// Integer parameters stay numbers in the line, text stays text, as the collector would see them
// from the real service.
#include "platform/analytics/LocalAnalyticsService.h"

#include <utility>

#include "engine/core/MainThreadQueue.h"

// Records events and user properties as JSON lines, to the local log, the collector's sender, or
// both, whichever the options supplied. LogEvent and SetUserProperty both go through Record, which
// holds the collection switch and formats the line once for both targets.
LocalAnalyticsService::LocalAnalyticsService(Options options) : log(std::move(options.log)) {
    if (options.collector) {
        sender = std::make_unique<CollectorSender>(std::move(*options.collector));
    }
}

LocalAnalyticsService::~LocalAnalyticsService() = default;

void LocalAnalyticsService::CheckAndFixDependenciesAsync(DependencyCompletion onComplete) {
    std::weak_ptr<int> token = alive;
    MainThreadQueue::Post([token, onComplete = std::move(onComplete)] {
        if (!token.expired() && onComplete) {
            onComplete(DependencyStatus::AVAILABLE);
        }
    });
}

void LocalAnalyticsService::LogEvent(const std::string& name, const std::vector<Parameter>& parameters) {
    nlohmann::json fields = nlohmann::json::object();
    for (const Parameter& parameter : parameters) {
        // The visit keeps the stored type, so 5 is written as 5 and "5" as "5". When a name
        // repeats, the last value wins.
        std::visit([&](const auto& value) { fields[parameter.name] = value; }, parameter.value);
    }
    Record(name, fields);
}

void LocalAnalyticsService::SetUserProperty(const std::string& name, const std::string& value) {
    // The doubled braces make an object with one key, {name: value}, not an array.
    Record(USER_PROPERTY, nlohmann::json{{name, value}});
}

void LocalAnalyticsService::Record(const std::string& name, const nlohmann::json& parameters) {
    if (!collecting) {
        return;
    }
    std::string line = EventLog::FormatLine(SERVICE_NAME, name, parameters);
    if (log) {
        log->Append(line);
    }
    if (sender) {
        // The sender comes last because the line is moved into it.
        sender->Add(std::move(line));
    }
}
