// Where the game finds its haptics: made on first use as the local one, or put in place by a
// test or a headless run.
#pragma once

#include <memory>

#include "platform/haptics/IHapticsService.h"

class HapticsService {
public:
    // The service in use. Main thread only.
    static IHapticsService* DefaultInstance();
    // Replaces the service in use (tests put a fake); null brings back the local one on next use.
    static void SetDefaultInstance(std::shared_ptr<IHapticsService> service);
};
