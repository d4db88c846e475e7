// Where the game finds its attribution service: made on first use as the local service over the
// user folder, or put in place by a test.
#pragma once

#include <memory>

#include "platform/analytics/IAttributionService.h"

class AttributionService {
public:
    // The service in use. Main thread only.
    static IAttributionService* DefaultInstance();
    // Replaces the service in use (tests put a fake); null brings back the local one on next use.
    static void SetDefaultInstance(std::shared_ptr<IAttributionService> service);
};
