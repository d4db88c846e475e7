// The desktop game's push-message service: there is no message server, so no token is issued and
// no message ever arrives; the permission is granted.
#pragma once

#include <memory>

#include "platform/push/IPushService.h"

class LocalPushService final : public IPushService {
public:
    void SetTokenReceivedListener(TokenListener) override {}
    void SetMessageReceivedListener(MessageListener) override {}
    void RequestPermissionAsync(PermissionCompletion onComplete) override;

private:
    // Posted answers hold this weakly: once the service is gone they do nothing.
    std::shared_ptr<int> alive = std::make_shared<int>(0);
};
