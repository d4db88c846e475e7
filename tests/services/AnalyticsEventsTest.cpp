// The analytics event catalogue: which message becomes which event, with which parameters in
// which order, text or integer, letter for letter.
#include <functional>
#include <string>
#include <vector>

#include "framework/Model_Message.h"
#include "services/AnalyticsCtrl.h"
#include "tests/services/ServicesFixture.h"

namespace {

using Msg = Model_Message;
using GameMode = Model_Sort::GameMode;
using Ad = Model_Ad;

// An event as one line: name, then each parameter as name=value, a text value quoted.
std::string Describe(const FakeAnalyticsService::LoggedEvent& event) {
    // The quotes are what tell the two value types apart: a text level reads level_number="12" and
    // an integer one current_level=12, so a parameter that changes its type fails the comparison
    // even when its digits stay the same. A value that is neither text nor a 64-bit integer makes
    // std::get throw.
    std::string text = event.name;
    for (const auto& parameter : event.parameters) {
        text += " " + parameter.name + "=";
        if (const auto* value = std::get_if<std::string>(&parameter.value)) {
            text += "\"" + *value + "\"";
        } else {
            text += std::to_string(std::get<std::int64_t>(parameter.value));
        }
    }
    return text;
}

// With `rewarded` false AdBaseInfo keeps its default, so the event carries neither the ad type nor
// a unit id. The placement and network are filled in either way.
Ad::AdEventInfo AdEvent(Ad::AdEvent event, Ad::AdResult result, bool rewarded = true) {
    Ad::AdEventInfo info;
    if (rewarded) {
        info.AdBaseInfo = Ad::AdBaseInfo(Ad::AdPlatform::MEDIATION, Ad::AdType::REWARDED, "0123456789abcdef");
    }
    info.AdEvent = event;
    info.AdResult = result;
    info.Placement = "Remind";
    info.Network = "network-a";
    return info;
}

// The triggers in the table below are plain lambdas outside the fixture and cannot reach its
// protected Send, so they use these two. Both need the bus that Launch creates.
void Say(const std::string& message) {
    MsgMgr::Instance()->Send(message);
}
void Say(const std::string& message, const Ad::AdEventInfo& info) {
    MsgMgr::Instance()->Send(message, info);
}

// The table is built when the tests are registered, before any manager exists, so a trigger may
// touch the bus only when the test calls it. `name` becomes part of the test's name and has to be
// unique in the table, with letters, digits and underscores only.
struct CatalogueCase {
    const char* name;
    std::function<void()> trigger;
    // Empty: the action runs and sends nothing.
    std::string sent;
};

class AnalyticsCatalogueTest : public ServicesTest, public ::testing::WithParamInterface<CatalogueCase> {};

TEST_P(AnalyticsCatalogueTest, EachTriggerQueuesOneActionThatSendsItsEvent) {
    Launch();
    ASSERT_TRUE(Synced());
    // The sync itself sends user_adid. Dropping it here leaves only what the trigger causes.
    analytics->ClearLogged();
    // The mode and level are set before the trigger, since they appear in the expected lines as
    // "classic" and 12.
    Data()->SetMode(GameMode::CLASSIC);
    Data()->SetClassicLevel(12);

    GetParam().trigger();
    // One action waits even in the cases that send nothing: whether an ad event is worth sending
    // is decided when the action runs, not when the message arrives.
    EXPECT_EQ(Model_EventAnalytics::Instance()->WaitingCount(), 1u);
    EXPECT_TRUE(analytics->Events().empty()) << "sent from the queue, never inside the message";
    // The condition never holds, so this steps exactly two frames, enough for the queue to run its
    // one action.
    StepUntil([] { return false; }, 2.0 / 60);
    EXPECT_EQ(Model_EventAnalytics::Instance()->WaitingCount(), 0u);
    std::vector<std::string> sent;
    for (const auto& event : analytics->Events()) {
        sent.push_back(Describe(event));
    }
    // The whole list is compared, so a second event fails as surely as a missing one.
    EXPECT_EQ(sent, GetParam().sent.empty() ? std::vector<std::string>{}
                                            : std::vector<std::string>{GetParam().sent});
}

// Level and booster events give the level as text ("12"), the rewarded ad events as an integer
// (12). A show counts only with SUCCESS, while a click is sent although its result here is FAIL.
INSTANTIATE_TEST_SUITE_P(
    Catalogue, AnalyticsCatalogueTest,
    ::testing::Values(
        CatalogueCase{"LevelStart", [] { Say(Msg::Game::ON_GAME_LEVEL_START); },
                      R"(level_started joueny_type="classic" level_number="12")"},
        CatalogueCase{"LevelEnd", [] { Say(Msg::Game::ON_GAME_LEVEL_END); },
                      R"(level_won joueny_type="classic" level_number="12")"},
        CatalogueCase{"AddContainer", [] { Say(Msg::Game::ON_PROP_ADD_CONTAINER_USE_START); },
                      R"(booster_used type="tube" joueny_type="classic" current_level="12")"},
        CatalogueCase{"Prestep", [] { Say(Msg::Game::ON_PROP_PRE_STEP_USE_START); },
                      R"(booster_used type="undo" joueny_type="classic" current_level="12")"},
        CatalogueCase{"Remind", [] { Say(Msg::Game::ON_PROP_REMIND_USE_START); },
                      R"(booster_used type="hint" joueny_type="classic" current_level="12")"},
        CatalogueCase{"Skip", [] { Say(Msg::Game::ON_GAME_LEVEL_SKIP_TAKE_EFFECT); },
                      R"(booster_used type="skip" joueny_type="classic" current_level="12")"},
        CatalogueCase{"Restart", [] { Say(Msg::UI::ON_BTN_RESTART_CLICKED); },
                      R"(booster_used type="restart" joueny_type="classic" current_level="12")"},
        CatalogueCase{
            "RewardedShown",
            [] { Say(Msg::Web::ON_ADS_STATE_CHANGED, AdEvent(Ad::AdEvent::SHOW, Ad::AdResult::SUCCESS)); },
            R"(rv_shown rv_placement="Remind" current_level=12 joueny_type="classic")"},
        CatalogueCase{
            "RewardedShowFailed",
            [] { Say(Msg::Web::ON_ADS_STATE_CHANGED, AdEvent(Ad::AdEvent::SHOW, Ad::AdResult::FAIL)); }, ""},
        CatalogueCase{
            "RewardedClicked",
            [] { Say(Msg::Web::ON_ADS_STATE_CHANGED, AdEvent(Ad::AdEvent::CLICK, Ad::AdResult::FAIL)); },
            R"(rv_clicked rv_placement="Remind" current_level=12 joueny_type="classic")"},
        CatalogueCase{
            "RewardedLoaded",
            [] { Say(Msg::Web::ON_ADS_STATE_CHANGED, AdEvent(Ad::AdEvent::LOAD, Ad::AdResult::SUCCESS)); },
            ""},
        CatalogueCase{"UnitWithoutIdShown",
                      [] {
                          // The same successful show as in RewardedShown, except that the base
                          // info is left at its default; that alone keeps the event from being
                          // sent.
                          Say(Msg::Web::ON_ADS_STATE_CHANGED,
                              AdEvent(Ad::AdEvent::SHOW, Ad::AdResult::SUCCESS, false));
                      },
                      ""},
        CatalogueCase{"WithoutRemoteConfig",
                      [] { Say(Msg::Game::ON_GAME_START_WITHOUT_REMOTE_CONFIG_FETCHED); }, "game_without_rc"},
        CatalogueCase{"SkipWithoutCoins", [] { Say(Msg::Game::ON_GAME_LEVEL_SKIP_NOT_ENOUGH_COIN); },
                      "skip_level_tap_not_enough_money"}),
    [](const ::testing::TestParamInfo<CatalogueCase>& info) { return std::string(info.param.name); });

TEST_F(ServicesTest, NoEventIsCapturedOnceTheServicesManagerIsGone) {
    Launch();
    ASSERT_TRUE(Synced());
    // Only the component goes. The bus sits on the same object and stays, so the message below is
    // still delivered to whoever is left listening.
    Object::Destroy(ServicesMgr::Instance());
    StepUntil([] { return false; }, 1.0 / 60);
    Send(Msg::Game::ON_GAME_LEVEL_START);
    EXPECT_EQ(Model_EventAnalytics::Instance()->WaitingCount(), 0u);
    EXPECT_FALSE(push->HasTokenListener());
    EXPECT_FALSE(push->HasMessageListener());
}

}  // namespace
