// An analytics service for tests: the dependency check answers as scripted, through the
// main-thread queue like the real service, and everything logged is kept for the test to read.
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/analytics/IAnalyticsService.h"

class FakeAnalyticsService final : public IAnalyticsService {
public:
    struct LoggedEvent {
        std::string name;
        std::vector<Parameter> parameters;
    };

    void ScriptDependencyStatus(DependencyStatus status) { dependencyStatus = status; }

    void CheckAndFixDependenciesAsync(DependencyCompletion onComplete) override;
    void SetAnalyticsCollectionEnabled(bool enabled) override { collectionEnabled = enabled; }
    void LogEvent(const std::string& name, const std::vector<Parameter>& parameters = {}) override {
        events.push_back({name, parameters});
    }
    void SetUserProperty(const std::string& name, const std::string& value) override {
        userProperties.emplace_back(name, value);
    }

    // What the game asked for.
    int DependencyChecks() const { return dependencyChecks; }
    bool CollectionEnabled() const { return collectionEnabled; }
    const std::vector<LoggedEvent>& Events() const { return events; }
    const std::vector<std::pair<std::string, std::string>>& UserProperties() const { return userProperties; }
    void ClearLogged() {
        events.clear();
        userProperties.clear();
    }

private:
    DependencyStatus dependencyStatus = DependencyStatus::AVAILABLE;
    int dependencyChecks = 0;
    bool collectionEnabled = false;
    std::vector<LoggedEvent> events;
    std::vector<std::pair<std::string, std::string>> userProperties;
    // Posted answers hold this weakly: a fake destroyed first is never called back.
    std::shared_ptr<int> alive = std::make_shared<int>(0);
};
