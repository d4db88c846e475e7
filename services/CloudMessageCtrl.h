// Push messages: announces each new registration token and each received message on the bus, and
// asks for the notification permission, announcing how that ended. Nothing in the game listens
// yet. Static operations only; main thread.
#pragma once

#include <string>

#include "platform/push/IPushService.h"

class CloudMessageCtrl {
public:
    // The payloads of ON_CLOUD_MESSAGE_PERMISSION_REQUESTED.
    static inline const std::string PERMISSION_COMPLETE = "COMPLETE";
    static inline const std::string PERMISSION_CANCEL = "CANCEL";
    static inline const std::string PERMISSION_ERROR = "ERROR";

    // Run by the services start-up once the family is ready.
    static void Init();
    static void RemoveListeners();

    // The token itself is not kept.
    static void OnTokenReceived(const std::string& token);
    // Announced as the sender followed directly by the message id.
    static void OnMessageReceived(const IPushService::Message& message);
    // Announces the outcome; true when the request completed.
    static bool LogRequestPermissionTaskCompletion(IPushService::PermissionOutcome outcome);
};
