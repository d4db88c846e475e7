// Attribution: the start with the deployment's app token, the identifier sync and what it hands
// to analytics, the milestone tables and their once-per-install tracking, the level wins, the
// rewarded shows and the ad revenue records.
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "framework/Model_Message.h"
#include "services/AttributionCtrl.h"
#include "tests/services/ServicesFixture.h"

namespace {

using Msg = Model_Message;
using GameMode = Model_Sort::GameMode;
using Ad = Model_Ad;
using Strings = std::vector<std::string>;

// Differs between calls only in the result, so a test that sends both kinds shows that the result
// alone decides.
Ad::AdEventInfo RewardedShow(Ad::AdResult result) {
    Ad::AdEventInfo info;
    info.AdBaseInfo = Ad::AdBaseInfo(Ad::AdPlatform::MEDIATION, Ad::AdType::REWARDED, "0123456789abcdef");
    info.AdEvent = Ad::AdEvent::SHOW;
    info.AdResult = result;
    info.Placement = "MultiCoin";
    return info;
}

// Throws when the parameter holds an integer, so each use also checks that the value was sent as
// text.
std::string Text(const IAnalyticsService::Parameter& parameter) {
    return parameter.name + "=" + std::get<std::string>(parameter.value);
}

TEST_F(ServicesTest, AttributionStartsWithTheDeploymentsAppTokenInProductionLoggingWarnings) {
    Launch();
    // No frame has been stepped yet, so the start has to happen within Launch itself.
    ASSERT_EQ(attribution->Starts().size(), 1u);
    EXPECT_EQ(attribution->Starts()[0].appToken, "apptoken0012");
    EXPECT_EQ(attribution->Starts()[0].environment, IAttributionService::Environment::PRODUCTION);
    EXPECT_EQ(attribution->Starts()[0].logLevel, IAttributionService::LogLevel::WARN);
}

TEST_F(ServicesTest, TheSyncAsksEveryHalfSecondUntilAttributionSaysItIsEnabled) {
    FakeAttributionService::Script script;
    // Four asks are answered with no and the fifth with yes, hence the 5 below.
    script.enabledAfterAsks = 4;
    attribution->SetScript(script);
    Launch();
    ASSERT_TRUE(Synced());
    EXPECT_EQ(attribution->EnabledAsks(), 5);
    EXPECT_TRUE(AttributionCtrl::IsInitialized());
    EXPECT_EQ(metrics->InitializeCount(), 1);
}

// `adidAfterAsks` is how many asks come back empty before the identifier is there, with -1 for
// never. `asks` is how many are expected: one more than that, but at most 3.
struct IdentifierCase {
    int adidAfterAsks;
    int asks;
    std::string attributionId;
};

class AttributionIdentifierTest : public ServicesTest,
                                  public ::testing::WithParamInterface<IdentifierCase> {};

TEST_P(AttributionIdentifierTest, TheIdentifierIsAskedForAtMostThreeTimesAndHandedOnEvenWhenEmpty) {
    FakeAttributionService::Script script;
    script.adidAfterAsks = GetParam().adidAfterAsks;
    script.adid = "device-7";
    script.advertisingId = "ad-id-9";
    // The script has to be in place before Launch, which starts the services that ask the fake.
    attribution->SetScript(script);
    Launch();
    ASSERT_TRUE(Synced());
    EXPECT_EQ(attribution->AdidAsks(), GetParam().asks);
    EXPECT_EQ(AttributionCtrl::AttributionId(), GetParam().attributionId);

    // The identifier is the first user property; the install source follows at positions 1 and 2,
    // where AttributionRecordTest reads it.
    ASSERT_FALSE(analytics->UserProperties().empty());
    EXPECT_EQ(analytics->UserProperties()[0],
              std::make_pair(std::string("attrovia_id"), GetParam().attributionId));
    ASSERT_EQ(analytics->Events().size(), 1u);
    const auto& adid = analytics->Events()[0];
    EXPECT_EQ(adid.name, "user_adid");
    ASSERT_EQ(adid.parameters.size(), 2u);
    EXPECT_EQ(Text(adid.parameters[0]), "attrovia_id=" + GetParam().attributionId);
    EXPECT_EQ(Text(adid.parameters[1]), "custom_embercast_id=ad-id-9");
    // The metrics service gets the same event under the same names, so a renamed field has to
    // change in both places.
    ASSERT_EQ(metrics->Events().size(), 1u);
    EXPECT_EQ(metrics->Events()[0].first, "user_adid");
    EXPECT_EQ(metrics->Events()[0].second,
              (IGameMetricsService::Fields{{"attrovia_id", GetParam().attributionId},
                                           {"custom_embercast_id", "ad-id-9"}}));
}

// With 2, two asks fail and the third brings "device-7". With 3, a fourth ask would be needed, so
// the sync gives up after the third and hands on the empty text, just as with -1.
INSTANTIATE_TEST_SUITE_P(Answers, AttributionIdentifierTest,
                         ::testing::Values(IdentifierCase{0, 1, "device-7"}, IdentifierCase{2, 3, "device-7"},
                                           IdentifierCase{3, 3, ""}, IdentifierCase{-1, 3, ""}));

// `record` without a value means that attribution has no install source to give.
struct RecordCase {
    std::optional<IAttributionService::AttributionRecord> record;
    std::string network;
    std::string campaign;
};

class AttributionRecordTest : public ServicesTest, public ::testing::WithParamInterface<RecordCase> {};

TEST_P(AttributionRecordTest, TheInstallSourceBecomesUserPropertiesUnknownWhereNotKnown) {
    FakeAttributionService::Script script;
    script.record = GetParam().record;
    attribution->SetScript(script);
    Launch();
    ASSERT_TRUE(Synced());
    const auto& properties = analytics->UserProperties();
    // Three in all: the identifier, then network and campaign, which are set even when there is no
    // record.
    ASSERT_EQ(properties.size(), 3u);
    EXPECT_EQ(properties[1], std::make_pair(std::string("UA_network"), GetParam().network));
    EXPECT_EQ(properties[2], std::make_pair(std::string("UA_campaign"), GetParam().campaign));
}

// Each field falls back on its own: "Organic" with an empty campaign keeps its network and gets
// "unknown" only for the campaign.
INSTANTIATE_TEST_SUITE_P(
    Records, AttributionRecordTest,
    ::testing::Values(RecordCase{std::nullopt, "unknown", "unknown"},
                      RecordCase{IAttributionService::AttributionRecord{"Organic", ""}, "Organic", "unknown"},
                      RecordCase{IAttributionService::AttributionRecord{"video-net", "winter"}, "video-net",
                                 "winter"}));

TEST_F(ServicesTest, WhileAttributionIsNeverEnabledTheQueueNeverDrains) {
    FakeAttributionService::Script script;
    script.enabledAfterAsks = -1;
    attribution->SetScript(script);
    Launch();
    // This action has to stay in the queue: the services are initialized, but the queue waits for
    // the sync as well.
    Send(Msg::Game::ON_GAME_LEVEL_START);
    // Ten seconds of game time at one ask every half second make about 20 asks; the check for at
    // least 19 leaves room for where the first one falls.
    StepUntil([] { return false; }, 10);
    EXPECT_TRUE(ServicesMgr::Instance()->IsInitialized());
    EXPECT_FALSE(ServicesMgr::Instance()->IsSyncWithAttribution());
    EXPECT_TRUE(analytics->Events().empty());
    // The identifier is asked for only after attribution is enabled.
    EXPECT_EQ(attribution->AdidAsks(), 0);
    EXPECT_GE(attribution->EnabledAsks(), 19);
}

// `reported` is the highest value already accounted for, `reached` the values that follow in turn,
// and `tracked` the tokens expected over the whole run, in order.
struct MilestoneCase {
    const char* name;
    int reported;
    std::vector<int> reached;
    Strings tracked;
};

class CoinMilestoneTest : public ServicesTest, public ::testing::WithParamInterface<MilestoneCase> {};

TEST_P(CoinMilestoneTest, EachCoinMilestoneIsTrackedOnceInAscendingOrder) {
    Launch();
    // Seeds the highest number so far, so milestones up to `reported` count as tracked before the
    // first change.
    Data()->SetMaxCoinNum(GetParam().reported);
    int highest = GetParam().reported;
    for (int coins : GetParam().reached) {
        // Changing the coins is enough to track a milestone; neither a message from the test nor a
        // frame is needed.
        Data()->SetCoinNum(coins);
        highest = std::max(highest, coins);
    }
    EXPECT_EQ(attribution->Tokens(), GetParam().tracked);
    // The stored maximum follows the highest number ever held, not the current one. That is why
    // falling to 10 and rising to 250 again tracks nothing new.
    EXPECT_EQ(Data()->MaxCoinNum(), highest);
}

// From 40 to 250 passes 50, 100 and 200, so one jump tracks three tokens. A threshold counts when
// it is met exactly: 50 tracks c50 and 49 nothing. After 1000 the next one is 2000, so 1999 adds
// nothing, and beyond 1000000 there is none left.
INSTANTIATE_TEST_SUITE_P(
    Coins, CoinMilestoneTest,
    ::testing::Values(MilestoneCase{"JumpFrom40To250", 40, {250}, {"c50", "c100", "c200"}},
                      MilestoneCase{"FallAndRiseAgain", 40, {250, 10, 250}, {"c50", "c100", "c200"}},
                      MilestoneCase{"OnTheThreshold", 0, {50}, {"c50"}},
                      MilestoneCase{"JustBelow", 0, {49}, {}},
                      MilestoneCase{"NoHigherThanBefore", 300, {300, 120}, {}},
                      MilestoneCase{"StepByStep", 950, {1000, 1999, 2000}, {"c1000", "c2000"}},
                      MilestoneCase{"PastTheLast", 950000, {2000000}, {"c975000", "c1000000"}}),
    [](const ::testing::TestParamInfo<MilestoneCase>& info) { return std::string(info.param.name); });

class ClassicMilestoneTest : public ServicesTest, public ::testing::WithParamInterface<MilestoneCase> {};

TEST_P(ClassicMilestoneTest, EachClassicLevelMilestoneIsTrackedOnceInAscendingOrder) {
    Launch();
    Data()->SetMode(GameMode::CLASSIC);
    Data()->SetClassicMaxLevel(GetParam().reported);
    for (int level : GetParam().reached) {
        // Unlike the coins, setting the level tracks nothing by itself here; the message after it
        // prompts the check, which reads the mode and level set before.
        Data()->SetClassicLevel(level);
        Send(Msg::Data::ON_LEVEL_INCREMENT);
    }
    EXPECT_EQ(attribution->Tokens(), GetParam().tracked);
}

// From 98 to 130 passes 100 and 125. Starting at 130, neither 120 nor 131 tracks anything: 125 is
// already behind and the next threshold is 150.
INSTANTIATE_TEST_SUITE_P(ClassicLevels, ClassicMilestoneTest,
                         ::testing::Values(MilestoneCase{"From98To130", 98, {130}, {"l100", "l125"}},
                                           MilestoneCase{"OneLevelAtATime", 3, {4, 5, 6}, {"l5"}},
                                           MilestoneCase{"BackToAnEarlierLevel", 130, {120, 131}, {}},
                                           MilestoneCase{"ToTheEnd", 990, {1200}, {"l1000"}}),
                         [](const ::testing::TestParamInfo<MilestoneCase>& info) {
                             return std::string(info.param.name);
                         });

TEST_F(ServicesTest, ClassicMilestonesAreNotTrackedOutsideTheClassicMode) {
    Launch();
    // Going from 98 to 130 would track l100 and l125 in the classic mode, so an empty list shows
    // that the mode alone holds them back.
    Data()->SetClassicMaxLevel(98);
    Data()->SetClassicLevel(130);
    for (GameMode mode : {GameMode::GUIDE, GameMode::CHALLENGE}) {
        Data()->SetMode(mode);
        Send(Msg::Data::ON_LEVEL_INCREMENT);
    }
    EXPECT_TRUE(attribution->Tokens().empty());
    // The maximum must stay as it was. Were it raised here, these milestones would count as
    // reached without ever having been tracked.
    EXPECT_EQ(Data()->ClassicMaxLevel(), 98);
}

TEST_F(ServicesTest, TheMilestoneTablesHoldTheirThresholdsInAscendingOrder) {
    const auto& coins = Model_Attribution::MaxCoinCollectTokenDict();
    const auto& levels = Model_Attribution::MaxClassicLevelTokenDict();
    // The sizes fit the steps: levels by 5 up to 100 make 20 and by 25 up to 1000 another 36,
    // together 56. A threshold added or removed has to change these numbers too.
    ASSERT_EQ(coins.size(), 65u);
    ASSERT_EQ(levels.size(), 56u);
    EXPECT_EQ(coins.begin()->first, 50);
    EXPECT_EQ(coins.rbegin()->first, 1000000);
    EXPECT_EQ(levels.begin()->first, 5);
    EXPECT_EQ(levels.rbegin()->first, 1000);
    // The places where the step changes.
    for (int threshold : {100, 1000, 2000, 10000, 20000, 100000, 125000, 150000}) {
        EXPECT_TRUE(coins.contains(threshold)) << threshold;
    }
    // Values that would be there if the finer step went on: 1100 after steps of 100, 110000 after
    // steps of 10000.
    for (int threshold : {1100, 110000, 130000}) {
        EXPECT_FALSE(coins.contains(threshold)) << threshold;
    }
    for (int threshold : {100, 125, 150}) {
        EXPECT_TRUE(levels.contains(threshold)) << threshold;
    }
    EXPECT_FALSE(levels.contains(105));
}

// The result is also the position of the first threshold still ahead: 49 gives 0, 50 gives 1, and
// 1000000 or more gives 65, the size of the table. The tables are loaded in SetUp, so no managers
// are needed.
TEST_F(ServicesTest, GetIndexOfDictCountsTheThresholdsNotAboveTheValue) {
    const auto& coins = Model_Attribution::MaxCoinCollectTokenDict();
    const std::vector<std::pair<int, int>> cases = {
        {std::numeric_limits<int>::min(), 0},
        {0, 0},
        {49, 0},
        {50, 1},
        {99, 1},
        {100, 2},
        {1000, 11},
        {1001, 11},
        {1000000, 65},
        {std::numeric_limits<int>::max(), 65},
    };
    for (const auto& [value, index] : cases) {
        EXPECT_EQ(Model_Attribution::GetIndexOfDict(coins, value), index) << value;
    }
    // An empty table has nothing to count, whatever the value.
    EXPECT_EQ(Model_Attribution::GetIndexOfDict({}, 100), 0);
}

TEST_F(ServicesTest, LevelWinsAreTrackedPerModeWithTheLevelAndAGuidedWinOnlyReachesAnalytics) {
    Launch();
    Data()->SetMode(GameMode::CLASSIC);
    Data()->SetClassicLevel(12);
    Send(Msg::Game::ON_GAME_LEVEL_END);
    Data()->SetMode(GameMode::CHALLENGE);
    Send(Msg::Game::ON_GAME_LEVEL_END);
    // GetLevel answers for the current mode, so each level is read before the mode changes again.
    const std::string challengeLevel = std::to_string(Data()->GetLevel());
    Data()->SetMode(GameMode::GUIDE);
    const std::string guideLevel = std::to_string(Data()->GetLevel());
    Send(Msg::Game::ON_GAME_LEVEL_END);

    // Two, not three: the guided win has no attribution event. Both are there before any frame or
    // sync, because attribution does not go through the analytics queue.
    ASSERT_EQ(attribution->Events().size(), 2u);
    EXPECT_EQ(attribution->Events()[0].token, "clwin1");
    EXPECT_EQ(attribution->Events()[0].callbackParameters,
              (std::vector<std::pair<std::string, std::string>>{{"level_id", "12"}}));
    EXPECT_EQ(attribution->Events()[1].token, "chwin1");
    EXPECT_EQ(attribution->Events()[1].callbackParameters,
              (std::vector<std::pair<std::string, std::string>>{{"level_id", challengeLevel}}));

    ASSERT_TRUE(Synced());
    // Three wins waited for the sync, which adds its own user_adid, so four events are due. They
    // keep the order of the messages, with the guided win last.
    ASSERT_TRUE(StepUntil([this] { return analytics->Events().size() == 4; }));
    const auto& guided = analytics->Events()[3];
    EXPECT_EQ(guided.name, "level_won");
    EXPECT_EQ(Text(guided.parameters[0]), "joueny_type=guide");
    EXPECT_EQ(Text(guided.parameters[1]), "level_number=" + guideLevel);
    EXPECT_EQ(Text(analytics->Events()[2].parameters[0]), "joueny_type=challenge");
}

TEST_F(ServicesTest, ARewardedShowIsTrackedAtOnceAndQueuedForAnalyticsAFailedOneNeither) {
    Launch();
    ASSERT_TRUE(Synced());
    // The failed show goes first, so a token or event wrongly made from it would show up in the
    // lists below.
    Send(Msg::Web::ON_ADS_STATE_CHANGED, RewardedShow(Ad::AdResult::FAIL));
    Send(Msg::Web::ON_ADS_STATE_CHANGED, RewardedShow(Ad::AdResult::SUCCESS));
    EXPECT_EQ(attribution->Tokens(), Strings{"rvshow"}) << "tracked inside the message";
    // No frame has passed since the message, so analytics still has only the event from the sync.
    EXPECT_EQ(EventNames(), Strings{"user_adid"});
    StepUntil([] { return false; }, 3.0 / 60);
    EXPECT_EQ(EventNames(), (Strings{"user_adid", "rv_shown"}));
    // Running the queued action must not track the show a second time.
    EXPECT_EQ(attribution->Tokens(), Strings{"rvshow"});
}

TEST_F(ServicesTest, AnAdRevenueRecordCarriesTheImpressionAsTheMediationReportedIt) {
    Launch();
    Ad::AdPaidInfo paid;
    paid.AdValue = Ad::AdValue{0.0125, "exact", "USD"};
    paid.AdBaseInfo = Ad::AdBaseInfo(Ad::AdPlatform::MEDIATION, Ad::AdType::REWARDED, "0123456789abcdef");
    paid.Placement = "MultiCoin";
    paid.Network = "network-a";
    Send(Msg::Web::ON_AD_GET_PAID, paid);
    ASSERT_EQ(attribution->Revenues().size(), 1u);
    const auto& revenue = attribution->Revenues()[0];
    // The source comes from the deployment's settings; the values checked after it come from the
    // paid record.
    EXPECT_EQ(revenue.source, "mediation-source");
    EXPECT_DOUBLE_EQ(revenue.revenue, 0.0125);
    EXPECT_EQ(revenue.currency, "USD");
    EXPECT_EQ(revenue.network, "network-a");
    EXPECT_EQ(revenue.adUnit, "0123456789abcdef");
    EXPECT_EQ(revenue.placement, "MultiCoin");
}

TEST_F(ServicesTest, AnEventWithoutATokenInTheSettingsIsNotSentToTheService) {
    TempDir empty;
    // Replaces the tokens that SetUp loaded, so neither the milestones nor the level win has one
    // any more.
    Model_Attribution::LoadTokens(DeploymentSettings::LoadFiles({empty.Write("Deployment.json", "{}")}));
    Launch();
    Data()->SetMaxCoinNum(0);
    // Passes several milestones at once, from 50 upwards, so the empty list below covers the coin
    // table as well as the win.
    Data()->SetCoinNum(500);
    Data()->SetMode(GameMode::CLASSIC);
    Send(Msg::Game::ON_GAME_LEVEL_END);
    EXPECT_TRUE(attribution->Events().empty());
    EXPECT_EQ(Data()->MaxCoinNum(), 500) << "the milestones count as reached all the same";
}

}  // namespace
