// The local service names the events it records after the settings keys of their tokens, so its
// lines can be read without the tokens ever being written.
#include "platform/analytics/AttributionService.h"

#include "engine/core/AppPaths.h"
#include "platform/DeploymentSettings.h"
#include "platform/analytics/AnalyticsSettings.h"
#include "platform/analytics/LocalAttributionService.h"

namespace {

// Returned by reference, so that DefaultInstance and SetDefaultInstance work on the same pointer.
std::shared_ptr<IAttributionService>& Current() {
    static std::shared_ptr<IAttributionService> service;
    return service;
}

// Turns the settings tables round, from key to token into token to name: a coin entry "500" with
// token "abc" becomes "abc" -> "MaxCoinCollect 500". Empty tokens are skipped. emplace keeps the
// first name, so a token found in several tables is named by the earliest one added below.
std::map<std::string, std::string> EventNames(const DeploymentSettings& settings) {
    std::map<std::string, std::string> names;
    const auto add = [&](const std::string& table, const std::string& prefix) {
        for (const auto& [key, token] : settings.GetTable(table)) {
            if (!token.empty()) {
                names.emplace(token, prefix + key);
            }
        }
    };
    add(AnalyticsSettings::ATTRIBUTION_EVENT_TOKENS, "");
    add(AnalyticsSettings::ATTRIBUTION_COIN_TOKENS, "MaxCoinCollect ");
    add(AnalyticsSettings::ATTRIBUTION_CLASSIC_LEVEL_TOKENS, "MaxClassicLevel ");
    return names;
}

}  // namespace

// The caller gets a plain pointer that it does not own. Fetch it again after SetDefaultInstance,
// which may destroy the service it points to.
IAttributionService* AttributionService::DefaultInstance() {
    std::shared_ptr<IAttributionService>& service = Current();
    if (!service) {
        LocalAttributionService::Options options;
        options.log = EventLog::InUserFolder();
        options.installIdFile = AppPaths::UserDir() / LocalAttributionService::INSTALL_ID_FILE_NAME;
        options.eventNames = EventNames(DeploymentSettings::Load());
        service = std::make_shared<LocalAttributionService>(std::move(options));
    }
    return service.get();
}

void AttributionService::SetDefaultInstance(std::shared_ptr<IAttributionService> service) {
    Current() = std::move(service);
}
