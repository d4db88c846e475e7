// Where the game finds its store page: made on first use as the local one over the deployment
// settings' store page address, or put in place by a test.
#pragma once

#include <memory>

#include "platform/storepage/IStorePageService.h"

class StorePageService {
public:
    // The service in use. Main thread only.
    static IStorePageService* DefaultInstance();
    // Replaces the service in use (tests put a fake); null brings back the local one on next use.
    static void SetDefaultInstance(std::shared_ptr<IStorePageService> service);
};
