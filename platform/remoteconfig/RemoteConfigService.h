// Where the game finds its remote-configuration service: made on first use as the local service
// over the deployment settings and the user folder, or put in place by a test.
#pragma once

#include <memory>

#include "platform/remoteconfig/IRemoteConfigService.h"

class RemoteConfigService {
public:
    // The service in use. Main thread only.
    static IRemoteConfigService* DefaultInstance();
    // Replaces the service in use (tests put a fake); null brings back the local one on next use.
    static void SetDefaultInstance(std::shared_ptr<IRemoteConfigService> service);
};
