// Deployment settings: shipped values, the user folder's file over them, refusal of damaged
// files and wrongly shaped values, and no value ever in the log.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/AppPaths.h"
#include "engine/core/Log.h"
#include "platform/DeploymentSettings.h"
#include "tests/support/TempDir.h"

namespace {

// Loads settings from small JSON files and checks the merged result together with everything
// logged on the way. Files are passed in order, and a later one overrides an earlier one. This
// marker text is planted in the damaged and misshapen user files; the fixture's sink collects the
// log lines, and AnyLineHolds then shows whether the marker leaked into them. One test loads
// through AppPaths, which the whole process shares, so it puts the old folders back.
const std::string SECRET = "s3cr3t-7f3a9c";

class DeploymentSettingsTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::SetStderrEnabled(false);
        // Takes lines of every level, because a value shown in an info line is as much a leak as
        // one in a warning.
        previousSink = Log::SetSink([this](LogLevel, const std::string& line) { lines.push_back(line); });
    }
    void TearDown() override {
        Log::SetSink(previousSink);
        Log::SetStderrEnabled(true);
    }
    bool AnyLineHolds(const std::string& part) const {
        for (const std::string& line : lines) {
            if (line.find(part) != std::string::npos) {
                return true;
            }
        }
        return false;
    }

    TempDir folder;
    std::vector<std::string> lines;
    Log::Sink previousSink;
};

TEST(ShippedDeploymentSettings, TheShippedGameRunsOffline) {
    const std::string shipped = POURLUME_TEST_SOURCE_DIR "/../data/Settings/Deployment.json";
    const DeploymentSettings settings = DeploymentSettings::LoadFiles({shipped});
    // The iterators come from separate calls to Keys(), so it has to return a reference to one
    // stored container; iterators into different copies could not be compared.
    EXPECT_NE(
        std::find(settings.Keys().begin(), settings.Keys().end(), DeploymentSettings::REMOTE_CONFIG_URL),
        settings.Keys().end());
    EXPECT_EQ(settings.RemoteConfigUrl(), "");
}

TEST_F(DeploymentSettingsTest, TheUserFileOverridesKeyByKey) {
    const auto shipped = folder.Write("data/Settings/Deployment.json",
                                      R"({"remoteConfigUrl": "", "storeAppId": "shipped.id",
                                          "eventTokens": {"level_won": "aaaa", "rv_shown": "bbbb"}})");
    const auto user = folder.Write("user/Deployment.json",
                                   R"({"remoteConfigUrl": "https://config.example.com/rc.json",
                                       "eventTokens": {"rv_shown": "cccc"}})");
    const auto previousData = AppPaths::DataDir();
    const auto previousUser = AppPaths::UserDir();
    // Load looks for the shipped file in a Settings folder below the data folder, hence two steps
    // up from the file, but for the user's file directly in the user folder.
    AppPaths::SetDataDir(shipped.parent_path().parent_path());
    AppPaths::SetUserDir(user.parent_path());
    const DeploymentSettings settings = DeploymentSettings::Load();
    AppPaths::SetDataDir(previousData);
    AppPaths::SetUserDir(previousUser);

    EXPECT_EQ(settings.RemoteConfigUrl(), "https://config.example.com/rc.json");
    EXPECT_EQ(settings.GetString("storeAppId"), "shipped.id");
    // Tables are merged entry by entry: level_won keeps the shipped "aaaa" while rv_shown changes
    // from "bbbb" to "cccc". Replacing the whole table would have lost level_won.
    EXPECT_EQ(settings.GetTable("eventTokens"),
              (std::map<std::string, std::string>{{"level_won", "aaaa"}, {"rv_shown", "cccc"}}));
    EXPECT_EQ(settings.GetString("absent"), "");
    // Asking for a table that no file has gives an empty one, so callers need no check beforehand.
    EXPECT_TRUE(settings.GetTable("absent").empty());
}

TEST_F(DeploymentSettingsTest, DamagedFilesAndMisshapenValuesAreRefusedWithoutShowingValues) {
    const auto shipped = folder.Write("shipped.json", R"({"remoteConfigUrl": "https://a.example.com/rc"})");
    struct Case {
        const char* name;
        std::string user;
    };
    // Files that must be refused as a whole. The oversized one is well-formed JSON with a key that
    // is otherwise accepted, so its size is the one reason to refuse it.
    const Case cases[] = {
        {"broken", R"({"remoteConfigUrl": ")" + SECRET},
        {"not an object", R"([")" + SECRET + R"("])"},
        {"too large",
         "{\"remoteConfigUrl\": \"" + SECRET + std::string(DeploymentSettings::MAX_FILE_BYTES, 'x') + "\"}"},
        {"too deep", std::string(100, '[') + "\"" + SECRET + "\"" + std::string(100, ']')},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Without this, a line left from the previous case would satisfy the check that this
        // refusal was logged.
        lines.clear();
        const auto user = folder.Write("user.json", c.user);
        const DeploymentSettings settings = DeploymentSettings::LoadFiles({shipped, user});
        EXPECT_EQ(settings.RemoteConfigUrl(), "https://a.example.com/rc");
        EXPECT_FALSE(lines.empty()) << "a refused file is logged";
        EXPECT_FALSE(AnyLineHolds(SECRET));
    }

    lines.clear();
    // This file parses, so it is judged value by value: the number and the array are refused, and
    // inside eventTokens just the level_won entry is dropped, while mediationKey and rv_shown are
    // taken.
    const auto user = folder.Write("user.json", R"({"remoteConfigUrl": 12, "mediationKey": ")" + SECRET +
                                                    R"(", "eventTokens": {"level_won": 3, "rv_shown": ")" +
                                                    SECRET + R"("}, "storeAppId": [")" + SECRET + R"("]})");
    const DeploymentSettings settings = DeploymentSettings::LoadFiles({shipped, user});
    // A refused value does not erase what an earlier file set, so the shipped address stays.
    EXPECT_EQ(settings.RemoteConfigUrl(), "https://a.example.com/rc");
    EXPECT_EQ(settings.GetString("mediationKey"), SECRET);
    EXPECT_EQ(settings.GetTable("eventTokens"), (std::map<std::string, std::string>{{"rv_shown", SECRET}}));
    EXPECT_EQ(settings.GetString("storeAppId"), "");
    // The log names the key that was refused, which is enough to find the mistake, and the last
    // check also covers the values that were accepted.
    EXPECT_TRUE(AnyLineHolds("remoteConfigUrl"));
    EXPECT_TRUE(AnyLineHolds("storeAppId"));
    EXPECT_FALSE(AnyLineHolds(SECRET));
}

}  // namespace
