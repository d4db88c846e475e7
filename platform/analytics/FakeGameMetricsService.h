// A second analytics service for tests: keeps what it was told.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "platform/analytics/IGameMetricsService.h"

// Counts initializations and stores custom events in call order. Unlike the contract of the
// interface, events are kept even before Initialize, so a test can check the order through
// InitializeCount and Events.
class FakeGameMetricsService final : public IGameMetricsService {
public:
    void Initialize() override { ++initializeCount; }
    void LogCustomEvent(const std::string& name, const Fields& fields) override {
        events.emplace_back(name, fields);
    }

    int InitializeCount() const { return initializeCount; }
    const std::vector<std::pair<std::string, Fields>>& Events() const { return events; }

private:
    int initializeCount = 0;
    std::vector<std::pair<std::string, Fields>> events;
};
