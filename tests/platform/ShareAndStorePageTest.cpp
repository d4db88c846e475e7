// The share sheet and the store page: the store link's form, what the local services do where
// there is nothing to open (headless runs, missing settings), and where the game finds them.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "platform/DeploymentSettings.h"
#include "platform/share/FakeShareService.h"
#include "platform/share/LocalShareService.h"
#include "platform/share/ShareService.h"
#include "platform/storepage/FakeStorePageService.h"
#include "platform/storepage/LocalStorePageService.h"
#include "platform/storepage/StorePageLink.h"
#include "platform/storepage/StorePageService.h"
#include "tests/support/HeadlessEngine.h"

namespace {

TEST(StorePageLink, AddsTheApplicationIdAsTheIdQueryKey) {
    struct Case {
        const char* address;
        const char* app;
        const char* link;
    };
    // The id joins with "?" when the address has no query yet and with "&" when it has one.
    // Letters, digits, dots and underscores pass unchanged, while "&", "=", space and "#" become
    // %26, %3D, %20 and %23. If either part is empty there is no link, so callers can test for an
    // empty string.
    const Case cases[] = {
        {"https://store.example/details", "com.tidewell.pourlume",
         "https://store.example/details?id=com.tidewell.pourlume"},
        {"https://store.example/apps?hl=en", "com.a_b.c9", "https://store.example/apps?hl=en&id=com.a_b.c9"},
        {"market://details", "com.example.game", "market://details?id=com.example.game"},
        // An odd id cannot add query keys or break out of the link.
        {"https://store.example/details", "x&y=1 #z", "https://store.example/details?id=x%26y%3D1%20%23z"},
        {"", "com.example.game", ""},
        {"https://store.example/details", "", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(StorePageLink::DetailsLink(c.address, c.app), c.link) << c.address << " " << c.app;
    }
}

TEST(ShippedDeploymentSettings, NameTheStorePageAndTheApplication) {
    // Reads the real settings file from the source tree, so a change to the store address or the
    // application id there must be matched here.
    const DeploymentSettings settings =
        DeploymentSettings::LoadFiles({POURLUME_TEST_SOURCE_DIR "/../data/Settings/Deployment.json"});
    EXPECT_EQ(StorePageLink::DetailsLink(settings.StorePageUrl(), settings.ApplicationId()),
              "https://play.google.com/store/apps/details?id=com.tidewell.pourlume");
}

class ShareAndStorePageTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::SetStderrEnabled(false);
        // Keeps lines of every level, since these tests look for messages whose level they do not
        // check. The sink captures the fixture and must be replaced before it is destroyed.
        previousSink = Log::SetSink([this](LogLevel, const std::string& line) { lines.push_back(line); });
    }
    void TearDown() override {
        Log::SetSink(previousSink);
        Log::SetStderrEnabled(true);
    }
    bool Logged(const std::string& part) const {
        return std::any_of(lines.begin(), lines.end(),
                           [&](const std::string& line) { return line.find(part) != std::string::npos; });
    }

    std::vector<std::string> lines;
    Log::Sink previousSink;
};

TEST_F(ShareAndStorePageTest, AHeadlessRunOpensNoStorePageAndLogsTheLink) {
    // The engine has to stay alive during the call, as it is what makes this a headless run.
    Engine engine(HeadlessSettings());
    // The second argument does not appear in the expected link, which is built from the address
    // and the first argument alone.
    LocalStorePageService("https://store.example/details")
        .JumpMarketShop("com.example.game", "com.store.app");
    EXPECT_TRUE(Logged("not opened in a headless run: https://store.example/details?id=com.example.game"));
}

TEST_F(ShareAndStorePageTest, WithoutAStoreAddressNothingIsOpened) {
    // No engine is created here, so the missing address has to be noticed and logged without one.
    LocalStorePageService("").JumpMarketShop("com.example.game", "com.store.app");
    EXPECT_TRUE(Logged("no store page address or application id"));
}

TEST_F(ShareAndStorePageTest, AHeadlessRunSharesNothingAndSaysSo) {
    Engine engine(HeadlessSettings());
    LocalShareService().Share("Come and play", "the text");
    // The expected line quotes the subject, not the text that would have been shared.
    EXPECT_TRUE(Logged("Share \"Come and play\" not copied"));
}

TEST(PlatformServices, ATestFakeReplacesTheLocalServiceUntilReset) {
    auto share = std::make_shared<FakeShareService>();
    // The test keeps its own reference to the fake, so it can read the recorded calls and still
    // use the pointer after the service has let go of it.
    ShareService::SetDefaultInstance(share);
    ShareService::DefaultInstance()->Share("subject", "text");
    ASSERT_EQ(share->Shares().size(), 1u);
    EXPECT_EQ(share->Shares()[0].subject, "subject");
    EXPECT_EQ(share->Shares()[0].text, "text");
    ShareService::SetDefaultInstance(nullptr);
    // The fake is still alive at this point, so its address cannot have been reused and differing
    // pointers do mean different objects.
    EXPECT_NE(ShareService::DefaultInstance(), share.get());
    EXPECT_NE(dynamic_cast<LocalShareService*>(ShareService::DefaultInstance()), nullptr);

    auto store = std::make_shared<FakeStorePageService>();
    StorePageService::SetDefaultInstance(store);
    StorePageService::DefaultInstance()->JumpMarketShop("com.example.game", "com.store.app");
    ASSERT_EQ(store->Jumps().size(), 1u);
    EXPECT_EQ(store->Jumps()[0].appPackage, "com.example.game");
    EXPECT_EQ(store->Jumps()[0].marketPackage, "com.store.app");
    // The default instance is shared by the process. Resetting it keeps the fake from leaking into
    // later tests and brings the local service back.
    StorePageService::SetDefaultInstance(nullptr);
    EXPECT_NE(dynamic_cast<LocalStorePageService*>(StorePageService::DefaultInstance()), nullptr);
}

}  // namespace
