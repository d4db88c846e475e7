// Where the game finds its analytics service: made on first use as the local service over the
// user folder's event log and the deployment's collector, or put in place by a test.
#pragma once

#include <memory>

#include "platform/analytics/IAnalyticsService.h"

class AnalyticsService {
public:
    // The service in use. Main thread only.
    static IAnalyticsService* DefaultInstance();
    // Replaces the service in use (tests put a fake); null brings back the local one on next use.
    static void SetDefaultInstance(std::shared_ptr<IAnalyticsService> service);
};
