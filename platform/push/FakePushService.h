// A push-message service for tests: the permission request ends as scripted, through the
// main-thread queue, and the test delivers tokens and messages to whatever listens.
#pragma once

#include <memory>
#include <string>

#include "platform/push/IPushService.h"

class FakePushService final : public IPushService {
public:
    void ScriptPermission(PermissionOutcome outcome) { permissionOutcome = outcome; }

    void SetTokenReceivedListener(TokenListener listener) override { tokenListener = std::move(listener); }
    void SetMessageReceivedListener(MessageListener listener) override {
        messageListener = std::move(listener);
    }
    void RequestPermissionAsync(PermissionCompletion onComplete) override;

    // As the service would, on the main thread; nothing happens without a listener.
    void DeliverToken(const std::string& token) const;
    void DeliverMessage(const Message& message) const;

    bool HasTokenListener() const { return static_cast<bool>(tokenListener); }
    bool HasMessageListener() const { return static_cast<bool>(messageListener); }
    int PermissionRequests() const { return permissionRequests; }

private:
    PermissionOutcome permissionOutcome = PermissionOutcome::COMPLETED;
    TokenListener tokenListener;
    MessageListener messageListener;
    int permissionRequests = 0;
    // Posted answers hold this weakly: a fake destroyed first is never called back.
    std::shared_ptr<int> alive = std::make_shared<int>(0);
};
