// The bus may be gone when a late answer arrives at the end of a run; it is then not announced.
#include "services/CloudMessageCtrl.h"

#include "framework/Model_Message.h"
#include "framework/MsgMgr.h"
#include "platform/push/PushService.h"

namespace {

// Passes the push service's answers on to the message bus. Init hooks up the token and message
// listeners and asks for the permission, and whatever comes back ends in one of the two Announce
// overloads, without or with a payload. RemoveListeners takes back the two listeners, but not a
// permission request still open.
void Announce(const std::string& message) {
    if (MsgMgr::HasInstance()) {
        MsgMgr::Instance()->Send(message);
    }
}

void Announce(const std::string& message, const std::string& payload) {
    if (MsgMgr::HasInstance()) {
        MsgMgr::Instance()->Send(message, payload);
    }
}

}  // namespace

void CloudMessageCtrl::Init() {
    IPushService* push = PushService::DefaultInstance();
    // Both listeners are in place before the permission is asked for, so a token that arrives
    // while the request is open is announced too.
    push->SetTokenReceivedListener(&OnTokenReceived);
    push->SetMessageReceivedListener(&OnMessageReceived);
    push->RequestPermissionAsync(
        [](IPushService::PermissionOutcome outcome) { LogRequestPermissionTaskCompletion(outcome); });
}

void CloudMessageCtrl::RemoveListeners() {
    IPushService* push = PushService::DefaultInstance();
    push->SetTokenReceivedListener(nullptr);
    push->SetMessageReceivedListener(nullptr);
}

void CloudMessageCtrl::OnTokenReceived(const std::string&) {
    Announce(Model_Message::Web::ON_CLOUD_MESSAGE_TOKEN_RECEIVED);
}

void CloudMessageCtrl::OnMessageReceived(const IPushService::Message& message) {
    // Nothing separates the two parts: sender "news" and id "42" give "news42", which a listener
    // cannot split again.
    Announce(Model_Message::Web::ON_CLOUD_MESSAGE_MESSAGE_RECEIVED, message.from + message.messageId);
}

bool CloudMessageCtrl::LogRequestPermissionTaskCompletion(IPushService::PermissionOutcome outcome) {
    using Outcome = IPushService::PermissionOutcome;
    switch (outcome) {
        case Outcome::CANCELED:
            Announce(Model_Message::Web::ON_CLOUD_MESSAGE_PERMISSION_REQUESTED, PERMISSION_CANCEL);
            return false;
        case Outcome::FAULTED:
            Announce(Model_Message::Web::ON_CLOUD_MESSAGE_PERMISSION_REQUESTED, PERMISSION_ERROR);
            return false;
        case Outcome::COMPLETED:
            Announce(Model_Message::Web::ON_CLOUD_MESSAGE_PERMISSION_REQUESTED, PERMISSION_COMPLETE);
            return true;
    }
    // Reached only by a value that no case names; nothing is announced for it.
    return false;
}
