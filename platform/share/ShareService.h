// Where the game finds its share sheet: made on first use as the local one, or put in place by a
// test.
#pragma once

#include <memory>

#include "platform/share/IShareService.h"

class ShareService {
public:
    // The service in use. Main thread only.
    static IShareService* DefaultInstance();
    // Replaces the service in use (tests put a fake); null brings back the local one on next use.
    static void SetDefaultInstance(std::shared_ptr<IShareService> service);
};
