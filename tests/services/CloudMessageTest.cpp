// Push messages: the permission's outcome, new tokens and received messages as the bus announces
// them.
#include <string>
#include <vector>

#include "framework/Model_Message.h"
#include "services/CloudMessageCtrl.h"
#include "tests/services/ServicesFixture.h"

namespace {

using Msg = Model_Message;
using Outcome = IPushService::PermissionOutcome;

// Stands in for a listener on the bus. OnToken takes no argument: the announcement says that a
// token came, not which one.
struct Heard {
    std::vector<std::string> payloads;
    int tokens = 0;
    void OnPayload(std::string payload) { payloads.push_back(std::move(payload)); }
    void OnToken() { ++tokens; }
};

// `announced` is the word sent over the bus, `completed` what the logging call returns for the
// same outcome; only COMPLETED gives true.
struct PermissionCase {
    Outcome outcome;
    std::string announced;
    bool completed;
};

class CloudPermissionTest : public ServicesTest, public ::testing::WithParamInterface<PermissionCase> {};

TEST_P(CloudPermissionTest, ThePermissionRequestsEndIsAnnouncedInOneWord) {
    // The outcome is scripted before Launch, which starts the services. The listener can only
    // register afterwards, once the bus exists, and still misses nothing because no frame has run
    // in between.
    push->ScriptPermission(GetParam().outcome);
    Launch();
    Heard heard;
    MsgMgr::Instance()->Register(Msg::Web::ON_CLOUD_MESSAGE_PERMISSION_REQUESTED, &heard, &Heard::OnPayload);
    StepUntil([&] { return !heard.payloads.empty(); }, 1);
    EXPECT_EQ(heard.payloads, std::vector<std::string>{GetParam().announced});
    EXPECT_EQ(CloudMessageCtrl::LogRequestPermissionTaskCompletion(GetParam().outcome), GetParam().completed);
}

INSTANTIATE_TEST_SUITE_P(Outcomes, CloudPermissionTest,
                         ::testing::Values(PermissionCase{Outcome::COMPLETED, "COMPLETE", true},
                                           PermissionCase{Outcome::CANCELED, "CANCEL", false},
                                           PermissionCase{Outcome::FAULTED, "ERROR", false}));

TEST_F(ServicesTest, TokensAndMessagesAreAnnouncedWithoutKeepingTheToken) {
    Launch();
    // Waits until the services are initialized, so that their push listeners are in place before
    // anything is delivered.
    StepUntil([] { return ServicesMgr::Instance()->IsInitialized(); }, 1);
    Heard heard;
    MsgMgr::Instance()->Register(Msg::Web::ON_CLOUD_MESSAGE_TOKEN_RECEIVED, &heard, &Heard::OnToken);
    MsgMgr::Instance()->Register(Msg::Web::ON_CLOUD_MESSAGE_MESSAGE_RECEIVED, &heard, &Heard::OnPayload);
    push->DeliverToken("registration-token");
    push->DeliverMessage({"sender-1", "message-2"});
    EXPECT_EQ(heard.tokens, 1);
    // The payload is the two texts of the message joined without a separator.
    EXPECT_EQ(heard.payloads, std::vector<std::string>{"sender-1message-2"});
}

}  // namespace
