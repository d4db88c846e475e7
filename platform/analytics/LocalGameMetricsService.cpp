// Fields are text, as the service takes them.
#include "platform/analytics/LocalGameMetricsService.h"

// Turns a custom event into one line of the event log; before Initialize, or without a log, it is
// dropped, not queued.
void LocalGameMetricsService::LogCustomEvent(const std::string& name, const Fields& fields) {
    if (!initialized || !log) {
        return;
    }
    nlohmann::json parameters = nlohmann::json::object();
    for (const auto& [field, value] : fields) {
        parameters[field] = value;
    }
    log->Append(EventLog::FormatLine(SERVICE_NAME, name, parameters));
}
