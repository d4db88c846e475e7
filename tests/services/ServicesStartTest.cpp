// Start-up of the analytics family and the waiting queue: nothing starts before the dependency
// check passes, nothing starts at all when it fails, captured events wait (with the level and
// mode of their moment) until the attribution identifiers are in, then go one per frame, and at
// most 513 wait.
#include <functional>
#include <string>
#include <vector>

#include "framework/Model_Message.h"
#include "services/AnalyticsCtrl.h"
#include "tests/services/ServicesFixture.h"

namespace {

using Msg = Model_Message;
using Status = IAnalyticsService::DependencyStatus;
using GameMode = Model_Sort::GameMode;

// Plays the game's start through the fixture's scripted analytics, attribution, push and remote
// configuration services and checks what each of them received. Most tests call Launch(), send
// game or UI messages, then let frames pass with StepUntil() or Synced() before reading the
// recorded calls. A scripted dependency status has to be set before Launch(), because the check is
// made during that call. The capacity test needs no launch and works on the Model_EventAnalytics
// queue directly.
TEST_F(ServicesTest, TheFamilyStartsOnlyOnceTheDependencyAnswerHasArrived) {
    Launch();
    EXPECT_EQ(analytics->DependencyChecks(), 1);
    EXPECT_FALSE(ServicesMgr::Instance()->IsInitialized());
    EXPECT_EQ(remoteConfig->SetDefaultsCount(), 0) << "the remote configuration waits for the answer";
    EXPECT_EQ(push->PermissionRequests(), 0);
    EXPECT_FALSE(analytics->CollectionEnabled());

    // The second argument is a time limit in seconds, here a single frame, so the whole start must
    // follow on the first step after the launch.
    StepUntil([] { return ServicesMgr::Instance()->IsInitialized(); }, 1.0 / 60);
    EXPECT_TRUE(ServicesMgr::Instance()->IsInitialized());
    EXPECT_TRUE(analytics->CollectionEnabled());
    EXPECT_EQ(remoteConfig->SetDefaultsCount(), 1);
    EXPECT_EQ(push->PermissionRequests(), 1);
    EXPECT_TRUE(push->HasTokenListener());
    EXPECT_TRUE(push->HasMessageListener());
}

class ServicesUnavailableTest : public ServicesTest, public ::testing::WithParamInterface<Status> {};

TEST_P(ServicesUnavailableTest, NothingStartsTheErrorNamesTheStatusAndEventsNeverLeave) {
    analytics->ScriptDependencyStatus(GetParam());
    Launch();
    Send(Msg::Game::ON_GAME_LEVEL_START);
    // The condition never holds, so this simply lets the full 10 seconds pass.
    StepUntil([] { return false; }, 10);

    EXPECT_FALSE(ServicesMgr::Instance()->IsInitialized());
    EXPECT_FALSE(ServicesMgr::Instance()->IsSyncWithAttribution());
    // Fatal on a wrong count, since the next check reads errors[0].
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0], std::string("Could not resolve all analytics dependencies: ") +
                             IAnalyticsService::StatusName(GetParam()));
    EXPECT_EQ(remoteConfig->SetDefaultsCount(), 0);
    EXPECT_EQ(push->PermissionRequests(), 0);
    EXPECT_FALSE(analytics->CollectionEnabled());
    EXPECT_TRUE(analytics->Events().empty());
    // The level start was still captured: it stays in the queue instead of being thrown away.
    EXPECT_EQ(Model_EventAnalytics::Instance()->WaitingCount(), 1u);
    // Ten seconds at one ask per half second give about 20; 19 leaves room for one falling on the
    // edge.
    EXPECT_GE(attribution->EnabledAsks(), 19) << "the sync keeps asking every half second";
}

INSTANTIATE_TEST_SUITE_P(Statuses, ServicesUnavailableTest,
                         ::testing::Values(Status::UNAVAILABLE_MISSING, Status::UNAVAILABLE_DISABLED,
                                           Status::UNAVAILABLE_UPDATEABLE, Status::UNAVAILABLE_OTHER));

TEST_F(ServicesTest, ALevelStartedBeforeTheServicesAreReadyIsLoggedLaterWithItsLevelAndMode) {
    Launch();
    Data()->SetMode(GameMode::CLASSIC);
    Data()->SetClassicLevel(7);
    // Sent while the mode is CLASSIC and the level 7. Both are changed right afterwards, so an
    // event that read them only when it was finally logged would report the challenge mode or
    // level 8.
    Send(Msg::Game::ON_GAME_LEVEL_START);
    Data()->SetMode(GameMode::CHALLENGE);
    Data()->SetClassicLevel(8);

    ASSERT_TRUE(Synced());
    EXPECT_EQ(EventNames(), std::vector<std::string>{"user_adid"}) << "nothing queued has gone yet";
    ASSERT_TRUE(StepUntil([this] { return analytics->Events().size() == 2; }));
    // Index 0 is user_adid, which the sync itself logs ahead of the queue.
    const auto& started = analytics->Events()[1];
    EXPECT_EQ(started.name, "level_started");
    ASSERT_EQ(started.parameters.size(), 2u);
    EXPECT_EQ(started.parameters[0].name, "joueny_type");
    EXPECT_EQ(std::get<std::string>(started.parameters[0].value), "classic");
    EXPECT_EQ(started.parameters[1].name, "level_number");
    // The level number travels as text; std::get would throw if the variant held a number.
    EXPECT_EQ(std::get<std::string>(started.parameters[1].value), "7");
}

TEST_F(ServicesTest, QueuedEventsGoOnePerFrameInTheOrderTheyHappened) {
    Launch();
    Send(Msg::Game::ON_GAME_LEVEL_START);
    Send(Msg::UI::ON_BTN_RESTART_CLICKED);
    Send(Msg::Game::ON_GAME_START_WITHOUT_REMOTE_CONFIG_FETCHED);
    ASSERT_TRUE(Synced());
    std::vector<std::size_t> counts;
    for (int frame = 0; frame < 5; ++frame) {
        // A condition that never holds with a limit of 1/60 s advances exactly one frame.
        StepUntil([] { return false; }, 1.0 / 60);
        counts.push_back(analytics->Events().size());
    }
    // Counting starts from the one user_adid event: three queued events bring it to 2, 3 and 4,
    // then the empty queue leaves it at 4.
    EXPECT_EQ(counts, (std::vector<std::size_t>{2, 3, 4, 4, 4}));
    EXPECT_EQ(EventNames(),
              (std::vector<std::string>{"user_adid", "level_started", "booster_used", "game_without_rc"}));
}

TEST_F(ServicesTest, TheQueueTakes513ActionsAndDropsTheRestUntilItDrains) {
    Model_EventAnalytics* model = Model_EventAnalytics::Instance();
    std::vector<int> ran;
    // Offers the numbers 0 to 513: 0 to 512 fill the queue and 513 finds it full.
    for (int i = 0; i < 514; ++i) {
        model->EnqueueLogAction([&ran, i] { ran.push_back(i); });
    }
    EXPECT_EQ(model->WaitingCount(), 513u);
    std::function<void()> action;
    ASSERT_TRUE(model->TryDequeueLogAction(action));
    action();
    model->EnqueueLogAction([&ran] { ran.push_back(1000); });
    // Running everything gives 1 + 512 + 1 = 514 actions. Emptying the queue also matters because
    // the actions refer to the local `ran`, while the model is reached through a shared instance.
    while (model->TryDequeueLogAction(action)) {
        action();
    }
    ASSERT_EQ(ran.size(), 514u);
    EXPECT_EQ(ran.front(), 0);
    EXPECT_EQ(ran[512], 512) << "the 514th offered was dropped";
    EXPECT_EQ(ran.back(), 1000) << "room again once one has gone";
}

TEST_F(ServicesTest, EventsCapturedBeforeReadinessBeyond513AreLost) {
    Launch();
    for (int i = 0; i < 520; ++i) {
        Send(Msg::UI::ON_BTN_RESTART_CLICKED);
    }
    ASSERT_TRUE(Synced());
    // At one event per frame, 513 events need about 8.6 seconds, well within the limit of 20.
    ASSERT_TRUE(StepUntil([] { return Model_EventAnalytics::Instance()->WaitingCount() == 0; }, 20));
    // One more second would let any surplus event show up before the count is taken.
    StepUntil([] { return false; }, 1);
    EXPECT_EQ(analytics->Events().size(), 1u + 513u);
}

}  // namespace
