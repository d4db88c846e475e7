// Where the game finds its push-message service: the local one, made on first use, or one put in
// place by a test.
#pragma once

#include <memory>

#include "platform/push/IPushService.h"

class PushService {
public:
    // The service in use. Main thread only.
    static IPushService* DefaultInstance();
    // Replaces the service in use (tests put a fake); null brings back the local one on next use.
    static void SetDefaultInstance(std::shared_ptr<IPushService> service);
};
