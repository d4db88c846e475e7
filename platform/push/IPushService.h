// The push-message service as the game uses it: listeners for a new registration token and for a
// received message, and the request for the permission to show notifications. Listeners and the
// request's completion run on the main thread.
#pragma once

#include <functional>
#include <string>

class IPushService {
public:
    struct Message {
        std::string from;
        std::string messageId;
    };
    // How a permission request ended.
    enum class PermissionOutcome { COMPLETED = 0, CANCELED = 1, FAULTED = 2 };

    using TokenListener = std::function<void(const std::string& token)>;
    using MessageListener = std::function<void(const Message& message)>;
    using PermissionCompletion = std::function<void(PermissionOutcome)>;

    virtual ~IPushService() = default;

    // One listener of each kind; an empty one removes it.
    virtual void SetTokenReceivedListener(TokenListener listener) = 0;
    virtual void SetMessageReceivedListener(MessageListener listener) = 0;
    // Never completes inside the call.
    virtual void RequestPermissionAsync(PermissionCompletion onComplete) = 0;
};
