// The desktop game's analytics, second analytics, attribution and push services: what reaches the
// event log and the collector, the install identifier, their answers, and that no token is ever
// written.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <chrono>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/MainThreadQueue.h"
#include "platform/analytics/LocalAnalyticsService.h"
#include "platform/analytics/LocalAttributionService.h"
#include "platform/analytics/LocalGameMetricsService.h"
#include "platform/push/LocalPushService.h"
#include "tests/support/LoopbackHttpServer.h"
#include "tests/support/TempDir.h"

namespace {

using namespace std::chrono_literals;

// Drives the local analytics, game metrics, attribution and push services and reads back what they
// wrote to one event log in a temporary folder. Recorded events reach that file during the call,
// so the tests read it straight afterwards. Answers to questions are instead queued on
// MainThreadQueue and arrive when a test calls RunPending. With a collector set, the same events
// are also gathered for sending, and a loopback server shows what was received.
std::vector<nlohmann::json> LogLines(const std::filesystem::path& file) {
    std::vector<nlohmann::json> lines;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) {
        lines.push_back(nlohmann::json::parse(line));
    }
    return lines;
}

// Returns the raw bytes, so a search for a token covers the whole file, and the identifier file
// can be compared exactly.
std::string FileText(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

class LocalServicesTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::SetStderrEnabled(false);
        // The queue is shared by the whole process. Emptying it before and after each test keeps
        // one test's callbacks, which refer to its local variables, from running in another.
        MainThreadQueue::Clear();
    }
    void TearDown() override {
        MainThreadQueue::Clear();
        Log::SetStderrEnabled(true);
    }

    std::filesystem::path LogFile() const { return user.Path() / EventLog::FILE_NAME; }

    // Every call names the same identifier file, so services built one after another from these
    // options behave like successive runs of one installation.
    LocalAttributionService::Options AttributionOptions() {
        LocalAttributionService::Options options;
        options.log = log;
        options.installIdFile = user.Path() / LocalAttributionService::INSTALL_ID_FILE_NAME;
        // Maps an event's token to the readable name that goes into the log in its place.
        options.eventNames = {{"ab12cd", "ClassicLevelWinToken"}, {"zz99yy", "MaxCoinCollect 50"}};
        return options;
    }

    TempDir user;
    // Declared after user because it is built from that folder's path. The services share
    // ownership of this one log.
    std::shared_ptr<EventLog> log = std::make_shared<EventLog>(user.Path());
};

TEST_F(LocalServicesTest, AnalyticsRecordsNothingUntilCollectionIsEnabled) {
    LocalAnalyticsService service({log, std::nullopt});
    service.LogEvent("level_started", {{"level_number", std::string("1")}});
    service.SetUserProperty("UA_network", "unknown");
    // Events from before collection was enabled do not even create the file.
    EXPECT_FALSE(std::filesystem::exists(LogFile()));

    service.SetAnalyticsCollectionEnabled(true);
    service.LogEvent("rv_shown", {{"rv_placement", std::string("Add")}, {"current_level", std::int64_t{12}}});
    service.LogEvent("game_without_rc");
    service.SetUserProperty("UA_network", "unknown");
    const auto lines = LogLines(LogFile());
    // Just the three calls made after enabling are there: the earlier ones were dropped, not held
    // back and written later.
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0]["service"], "analytics");
    EXPECT_EQ(lines[0]["name"], "rv_shown");
    EXPECT_EQ(lines[0]["parameters"], (nlohmann::json{{"rv_placement", "Add"}, {"current_level", 12}}))
        << "an integer parameter stays a number";
    // An event without parameters still gets an empty object rather than null, so readers can rely
    // on the field's type.
    EXPECT_EQ(lines[1]["parameters"], nlohmann::json::object());
    // A user property is recorded as an event with a reserved name, and the property itself is its
    // single parameter.
    EXPECT_EQ(lines[2]["name"], LocalAnalyticsService::USER_PROPERTY);
    EXPECT_EQ(lines[2]["parameters"], (nlohmann::json{{"UA_network", "unknown"}}));
}

TEST_F(LocalServicesTest, AnalyticsDependenciesAreAvailableOnALaterMainThreadTurn) {
    LocalAnalyticsService service({log, std::nullopt});
    // An empty optional means "not answered yet", which no status value could express.
    std::optional<IAnalyticsService::DependencyStatus> status;
    service.CheckAndFixDependenciesAsync(
        [&](IAnalyticsService::DependencyStatus answer) { status = answer; });
    EXPECT_FALSE(status.has_value()) << "never inside the call";
    // Plays the part of the game's next main-thread turn, where queued answers are delivered.
    MainThreadQueue::RunPending();
    EXPECT_EQ(status, IAnalyticsService::DependencyStatus::AVAILABLE);
}

TEST_F(LocalServicesTest, WithACollectorTheSameLinesGoThereAsReachTheLog) {
    LoopbackHttpServer server;
    {
        CollectorSender::Options collector;
        collector.address = server.Url("/collect");
        collector.outboxFile = user.Path() / CollectorSender::OUTBOX_FILE_NAME;
        LocalAnalyticsService service({log, collector});
        service.SetAnalyticsCollectionEnabled(true);
        service.LogEvent("level_started", {{"level_number", std::string("1")}});
        service.LogEvent("level_won", {{"level_number", std::string("1")}});
        // Both events are still waiting here. They go out when the service is destroyed at the end
        // of this block, so the server is examined only after it.
        EXPECT_EQ(service.UnsentCount(), 2u);
    }
    const auto bodies = server.PostedBodies();
    // Two events but one request: they travel together in the "events" array.
    ASSERT_EQ(bodies.size(), 1u);
    const auto sent = nlohmann::json::parse(bodies[0])["events"];
    // Compares whole records, including their times, so the collector must get the very lines that
    // were logged and not ones formatted a second time.
    EXPECT_EQ(sent, nlohmann::json(LogLines(LogFile())));
}

TEST_F(LocalServicesTest, SecondAnalyticsRecordsItsCustomEventsOnceStarted) {
    LocalGameMetricsService service(log);
    // Comes before Initialize, so it is lost; the single line found below belongs to the second
    // call.
    service.LogCustomEvent("user_adid", {{"attrovia_id", "a"}});
    service.Initialize();
    service.LogCustomEvent("user_adid", {{"attrovia_id", "a"}, {"custom_embercast_id", "b"}});
    const auto lines = LogLines(LogFile());
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0]["service"], LocalGameMetricsService::SERVICE_NAME);
    EXPECT_EQ(lines[0]["parameters"], (nlohmann::json{{"attrovia_id", "a"}, {"custom_embercast_id", "b"}}));
}

TEST_F(LocalServicesTest, AttributionIsEnabledOnceStartedAndKnowsNoInstallSource) {
    LocalAttributionService service(AttributionOptions());
    std::vector<bool> enabled;
    std::vector<std::string> adids;
    // The questions are put once before Start and once after it, and all the answers stay queued
    // until RunPending.
    service.IsEnabled([&](bool answer) { enabled.push_back(answer); });
    service.GetAdid([&](const std::string& id) { adids.push_back(id); });
    service.Start(
        {"app0token123", IAttributionService::Environment::PRODUCTION, IAttributionService::LogLevel::WARN});
    service.IsEnabled([&](bool answer) { enabled.push_back(answer); });
    service.GetAdid([&](const std::string& id) { adids.push_back(id); });
    // The outer optional tells whether the callback ran, the inner one whether there was a record.
    // The expected result is an answer that says there is none.
    std::optional<std::optional<IAttributionService::AttributionRecord>> record;
    service.GetAttribution(
        [&](const std::optional<IAttributionService::AttributionRecord>& r) { record = r; });
    std::string advertisingId;
    service.GetAdvertisingId([&](const std::string& id) { advertisingId = id; });
    EXPECT_TRUE(enabled.empty()) << "answers come later";
    MainThreadQueue::RunPending();

    // The first answer is false although the service had started by the time it was delivered: an
    // answer is settled when the question is asked, not when it arrives.
    EXPECT_EQ(enabled, (std::vector<bool>{false, true}));
    ASSERT_EQ(adids.size(), 2u);
    EXPECT_EQ(adids[0], "");
    // Once started, the service gives its own install identifier as the adid.
    EXPECT_EQ(adids[1], service.InstallId());
    ASSERT_TRUE(record.has_value());
    EXPECT_FALSE(record->has_value());
    EXPECT_EQ(advertisingId, LocalAttributionService::NO_ADVERTISING_ID);
}

TEST_F(LocalServicesTest, TheInstallIdentifierIsRandomKeptAcrossRunsAndRemadeWhenDamaged) {
    std::string first;
    {
        LocalAttributionService service(AttributionOptions());
        first = service.InstallId();
    }
    EXPECT_EQ(first.size(), 32u);
    EXPECT_EQ(first.find_first_not_of("0123456789abcdef"), std::string::npos);
    // A second service reads the identifier back from the file the first one left, as the next run
    // of the game would.
    EXPECT_EQ(LocalAttributionService(AttributionOptions()).InstallId(), first);

    TempDir other;
    // Nothing but the file's location differs from the first options, so a different identifier
    // shows that it is not derived from the machine or the other settings.
    LocalAttributionService::Options elsewhere = AttributionOptions();
    elsewhere.installIdFile = other.Path() / LocalAttributionService::INSTALL_ID_FILE_NAME;
    EXPECT_NE(LocalAttributionService(elsewhere).InstallId(), first) << "another install";

    // This text has the right length but the wrong characters, so checking the length alone would
    // accept it.
    user.Write(LocalAttributionService::INSTALL_ID_FILE_NAME, std::string(32, 'Z'));
    const std::string remade = LocalAttributionService(AttributionOptions()).InstallId();
    EXPECT_NE(remade, std::string(32, 'Z'));
    // The new identifier replaces the damaged one on disk and is the file's entire content,
    // without a line break, so the next run will find it valid.
    EXPECT_EQ(FileText(user.Path() / LocalAttributionService::INSTALL_ID_FILE_NAME), remade);
}

TEST_F(LocalServicesTest, TrackedEventsAreLoggedByNameAndNoTokenIsEverWritten) {
    LocalAttributionService service(AttributionOptions());
    service.Start(
        {"app0token123", IAttributionService::Environment::PRODUCTION, IAttributionService::LogLevel::WARN});
    service.TrackEvent({"ab12cd", {{"level_id", "7"}}});
    service.TrackEvent({"zz99yy", {}});
    // This token has no entry in eventNames. The event is still logged, but as "unknown", because
    // writing the token to help identify it would break the rule checked at the end.
    service.TrackEvent({"qq00qq", {}});
    service.TrackAdRevenue({"mediation", 0.0125, "USD", "network-a", "0123456789abcdef", "MultiCoin"});
    const auto lines = LogLines(LogFile());
    // One line for Start, three for the tracked events and one for the ad revenue, in the order of
    // the calls.
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[0]["name"], "start");
    EXPECT_EQ(lines[0]["parameters"]["environment"], "production");
    EXPECT_EQ(lines[0]["parameters"]["log_level"], "warn");
    // The callback parameters are nested under a key of their own, so they cannot collide with the
    // event's name field.
    EXPECT_EQ(lines[1]["parameters"], (nlohmann::json{{"event", "ClassicLevelWinToken"},
                                                      {"callback_parameters", {{"level_id", "7"}}}}));
    EXPECT_EQ(lines[2]["parameters"]["event"], "MaxCoinCollect 50");
    EXPECT_EQ(lines[3]["parameters"]["event"], "unknown");
    EXPECT_EQ(lines[4]["name"], "ad_revenue");
    EXPECT_EQ(lines[4]["parameters"], (nlohmann::json{{"source", "mediation"},
                                                      {"revenue", 0.0125},
                                                      {"currency", "USD"},
                                                      {"network", "network-a"},
                                                      {"ad_unit", "0123456789abcdef"},
                                                      {"placement", "MultiCoin"}}));
    // Searches the text of the whole file instead of chosen fields, so a token would be found
    // wherever it was written, including the app token given to Start.
    const std::string text = FileText(LogFile());
    for (const char* secret : {"app0token123", "ab12cd", "zz99yy", "qq00qq"}) {
        EXPECT_EQ(text.find(secret), std::string::npos) << secret;
    }
}

TEST_F(LocalServicesTest, PushPermissionIsGrantedLater) {
    LocalPushService service;
    std::optional<IPushService::PermissionOutcome> outcome;
    service.RequestPermissionAsync([&](IPushService::PermissionOutcome answer) { outcome = answer; });
    // The answer must not arrive inside the call, so a caller can finish its own setup first.
    EXPECT_FALSE(outcome.has_value());
    MainThreadQueue::RunPending();
    EXPECT_EQ(outcome, IPushService::PermissionOutcome::COMPLETED);
}

TEST_F(LocalServicesTest, AnswersOfAServiceThatIsGoneAreNeverDelivered) {
    // Lives outside the block below, so an answer delivered too late would still have a valid
    // variable to change and would be noticed.
    bool answered = false;
    {
        LocalAnalyticsService analytics({log, std::nullopt});
        analytics.CheckAndFixDependenciesAsync([&](IAnalyticsService::DependencyStatus) { answered = true; });
        LocalAttributionService attribution(AttributionOptions());
        attribution.IsEnabled([&](bool) { answered = true; });
        LocalPushService push;
        push.RequestPermissionAsync([&](IPushService::PermissionOutcome) { answered = true; });
    }
    // The services are destroyed by now, but their answers were queued before that. Running the
    // queue must neither call back nor touch the objects that are gone.
    MainThreadQueue::RunPending();
    EXPECT_FALSE(answered);
}

}  // namespace
