// The desktop game's second analytics service: its custom events become lines of the local event
// log once it has been started.
#pragma once

#include <memory>
#include <string>

#include "platform/analytics/EventLog.h"
#include "platform/analytics/IGameMetricsService.h"

class LocalGameMetricsService final : public IGameMetricsService {
public:
    static constexpr const char* SERVICE_NAME = "game_metrics";

    explicit LocalGameMetricsService(std::shared_ptr<EventLog> log) : log(std::move(log)) {}

    void Initialize() override { initialized = true; }
    void LogCustomEvent(const std::string& name, const Fields& fields) override;

private:
    std::shared_ptr<EventLog> log;
    bool initialized = false;
};
