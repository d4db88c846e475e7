// Where the game finds its second analytics service: made on first use as the local service over
// the user folder's event log, or put in place by a test.
#pragma once

#include <memory>

#include "platform/analytics/IGameMetricsService.h"

class GameMetricsService {
public:
    // The service in use. Main thread only.
    static IGameMetricsService* DefaultInstance();
    // Replaces the service in use (tests put a fake); null brings back the local one on next use.
    static void SetDefaultInstance(std::shared_ptr<IGameMetricsService> service);
};
