// The ad manager on a scripted mediation service: start-up and one load per frame, the rotation
// of the two units, the retry waits on the fixed clock, the finish task (reward, close before it,
// two rewards in one frame, display failure), no ready unit, a unit without an id, the revenue
// report and the events' fields.
#include <gtest/gtest.h>

#include "engine/core/Object.h"
#include "services/Base_AdCtrl.h"
#include "tests/services/AdFixture.h"

namespace {

// Drives the ad manager through a scripted mediation service and checks the requests it makes, the
// events it sends and when a show's action runs. A show stores its action as the finish task; a
// reward moves that task to a callback queue, which a later frame empties. Service answers and
// retry waits need frames to take effect, so the frame counts between steps are part of what is
// tested. Load answers meant for the first requests must be scripted before the game starts. The
// task, the queue and the unit groups live in the shared Model_Ad instance.
TEST_F(AdTest, StartUpDeclaresConsentStartsTheServiceWithTheDeploymentKeyAndLoadsOneUnitPerFrame) {
    StartGame();
    EXPECT_EQ(service->InitializeCount(), 0) << "the manager starts on its first frame, not at creation";
    Frames(1);
    EXPECT_EQ(service->InitializeCount(), 1);
    EXPECT_TRUE(service->HasUserConsent());
    EXPECT_FALSE(service->DoNotSell());
    EXPECT_EQ(service->SdkKey(), AdMediationService::MediationKey());
    EXPECT_EQ(service->SdkKey().size(), 86u) << "the shipped deployment's key";
    EXPECT_TRUE(service->Loads().empty()) << "the units are queued once the service is ready, loaded later";
    Frames(1);
    EXPECT_EQ(service->Loads(), std::vector<std::string>({UNIT_1}));
    Frames(1);
    EXPECT_EQ(service->Loads(), std::vector<std::string>({UNIT_1, UNIT_2}));
    EXPECT_TRUE(Ads()->IsAdLoaded(AdType::REWARDED));
    // A type without units answers false and is not an error.
    EXPECT_FALSE(Ads()->IsAdLoaded(AdType::NONE));
}

// Three frames between shows are enough for the shown unit to load again. Unit 1 must be ready by
// the third show, otherwise the search would pass on to unit 2 and the order would break.
TEST_F(AdTest, ShowsAlternateBetweenTheTwoUnitsWhenBothAreLoaded) {
    StartGameWithAdsLoaded();
    int finished = 0;
    for (int i = 0; i < 4; ++i) {
        Show("Remind", finished);
        Frames(3);  // the answers, the reward's action, and the reload after the ad was hidden
    }
    ASSERT_EQ(service->Shows().size(), 4u);
    const std::string expected[] = {UNIT_1, UNIT_2, UNIT_1, UNIT_2};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(service->Shows()[i].first, expected[i]) << "show " << i + 1;
        EXPECT_EQ(service->Shows()[i].second, "Remind");
    }
    EXPECT_EQ(finished, 4);
}

TEST_F(AdTest, WithOnlyTheSecondUnitLoadedItIsShownAndTheNextSearchStartsAtTheFirst) {
    // Unit 1's request stays unanswered, so the first show finds only unit 2 ready.
    service->SetLoadAnswer(UNIT_1, LoadAnswer::HOLD);
    StartGameWithAdsLoaded();
    int finished = 0;
    Show("Add", finished);
    ASSERT_EQ(service->Shows().size(), 1u);
    EXPECT_EQ(service->Shows()[0].first, UNIT_2);
    // Index is where the next search begins. Unit 2 sits at 1, and the place after it wraps round
    // to 0.
    EXPECT_EQ(Rewarded().Index, 0);
    service->AnswerHeldLoads(true);
    Frames(3);  // unit 1 loads, unit 2 reloads after its ad
    Show("Add", finished);
    ASSERT_EQ(service->Shows().size(), 2u);
    EXPECT_EQ(service->Shows()[1].first, UNIT_1);
}

// The frames between a unit's failed load and its next request, as seconds of the fixed clock.
std::vector<double> RetryGaps(FakeAdMediationService& service, const std::string& unit, int retries) {
    // Steps the engine itself and returns once enough gaps are collected, so the unit has to keep
    // failing until then or the loop does not end.
    std::vector<double> gaps;
    // Starting from zero makes requests sent before this call count as one first sighting. It
    // yields no gap, because no failure is being timed yet.
    std::size_t seen = 0;
    // -1 means that no failure is being timed. The frame where a failure is first seen sets 0, and
    // each further failed frame adds one.
    int sinceFailure = -1;
    const auto loadsOfUnit = [&] {
        return static_cast<std::size_t>(std::count(service.Loads().begin(), service.Loads().end(), unit));
    };
    while (static_cast<int>(gaps.size()) < retries) {
        Engine::Instance()->Step();
        // Looked up after the step, since the groups are filled only once the manager has started.
        // The failure flag comes from the first unit, so the id passed in must be that unit's.
        const std::shared_ptr<Base_AdCtrl>& ctrl =
            Model_Ad::Instance()->adCtrlDict[Model_Ad::AdType::REWARDED].AdCtrls[0];
        // The request is checked before the counter moves on for this frame. A counter of 120 at
        // this point gives 120 / 60 = 2 s. Resetting it to -1 lets a failure seen in the same
        // frame start the next gap.
        if (loadsOfUnit() > seen) {
            seen = loadsOfUnit();
            if (sinceFailure >= 0) {
                gaps.push_back(sinceFailure / 60.0);
            }
            sinceFailure = -1;
        }
        if (ctrl->IsLoadFailed) {
            sinceFailure = sinceFailure < 0 ? 0 : sinceFailure + 1;
        }
    }
    return gaps;
}

// Measures the waits on the clock, then shows that one successful load resets them. Nine gaps add
// up to 256 s, more than 15000 frames of stepping.
TEST_F(AdTest,
       AFailingUnitRetriesAfterTwoTwoFourEightSixteenThirtyTwoThenSixtyFourSecondsUntilALoadSucceeds) {
    service->SetLoadAnswer(UNIT_1, LoadAnswer::FAIL);
    // Unit 2 never becomes ready, so the show further down can only pick unit 1.
    service->SetLoadAnswer(UNIT_2, LoadAnswer::HOLD);
    StartGame();
    const std::vector<double> gaps = RetryGaps(*service, UNIT_1, 9);
    const double waits[] = {2, 2, 4, 8, 16, 32, 64, 64, 64};
    for (std::size_t i = 0; i < gaps.size(); ++i) {
        // The small allowance below absorbs the floating point division, and the one above allows
        // two frames. A 2 s wait may therefore measure 120 to 122 frames.
        EXPECT_GE(gaps[i], waits[i] - 1e-9) << "before retry " << i + 1;
        EXPECT_LE(gaps[i], waits[i] + 2.0 / 60) << "before retry " << i + 1;
    }
    const std::shared_ptr<Base_AdCtrl> unit = Rewarded().AdCtrls[0];
    // Ten requests have gone out by now, and the first one is not a retry.
    EXPECT_EQ(unit->RetryTimes, 9);
    EXPECT_EQ(unit->Revenue, 0);

    // One load that succeeds starts the waits again from 2 s.
    service->SetLoadAnswer(UNIT_1, LoadAnswer::SUCCEED);
    // Loops on the state instead of a fixed frame count, as a wait of up to 64 s may still be
    // pending.
    while (!unit->CanShow()) {
        Frames(1);
    }
    EXPECT_EQ(unit->RetryTimes, 0);
    // Switched back only after the unit is ready, so the failure hits the load that follows the
    // failed display.
    service->SetLoadAnswer(UNIT_1, LoadAnswer::FAIL);
    service->SetShowAnswer(ShowAnswer::FAIL);  // a failed display loads again at once, and that load fails
    int finished = 0;
    Show("Back", finished);
    const std::vector<double> again = RetryGaps(*service, UNIT_1, 3);
    const double waitsAgain[] = {2, 2, 4};
    for (std::size_t i = 0; i < again.size(); ++i) {
        EXPECT_GE(again[i], waitsAgain[i] - 1e-9) << "after the success, before retry " << i + 1;
        EXPECT_LE(again[i], waitsAgain[i] + 2.0 / 60) << "after the success, before retry " << i + 1;
    }
    EXPECT_EQ(finished, 0);
}

// Sends the reward by hand to separate its steps: the reward takes the finish task, the next frame
// runs the queued action. That keeps the action out of the service's own call.
TEST_F(AdTest, TheActionRunsOnTheFrameAfterTheRewardNeverInsideTheServicesAnswer) {
    StartGameWithAdsLoaded();
    service->SetShowAnswer(ShowAnswer::CLOSE);  // the reward below is sent by hand
    int finished = 0;
    Show("Remind", finished);
    Frames(1);
    ASSERT_EQ(EventsOf(UNIT_1).back(), "REWARDED CLOSED SUCCESS \"Remind\" FakeNetwork");
    EXPECT_EQ(finished, 0);
    EXPECT_TRUE(Model_Ad::Instance()->finishTask.has_value()) << "closed before the reward: the task waits";

    // Two rewards before a frame passes: the first completes the task, the second finds none.
    service->Emit(FakeAdMediationService::Event::REWARD_RECEIVED, UNIT_1, "Remind");
    service->Emit(FakeAdMediationService::Event::REWARD_RECEIVED, UNIT_1, "Remind");
    Frames(1);
    EXPECT_EQ(finished, 0) << "queued for the frame loop, not run in the answer";
    EXPECT_FALSE(Model_Ad::Instance()->finishTask.has_value());
    // Two rewards arrived but only one action is queued, because the first one emptied the finish
    // task.
    EXPECT_EQ(Model_Ad::Instance()->adCallBackQueue.size(), 1u);
    Frames(1);
    EXPECT_EQ(finished, 1);
    // Extra frames give a second run the chance to show itself.
    Frames(5);
    EXPECT_EQ(finished, 1);
}

// There is room for one finish task. Closing an ad early leaves it in place, and the next show
// overwrites it, so a reward earned later pays out the newer action only.
TEST_F(AdTest, AnAdClosedBeforeTheRewardRunsNothingAndTheNextShowReplacesItsTask) {
    StartGameWithAdsLoaded();
    service->SetShowAnswer(ShowAnswer::CLOSE);
    int closedEarly = 0;
    Show("Add", closedEarly);
    Frames(3);
    EXPECT_EQ(closedEarly, 0);
    ASSERT_TRUE(Model_Ad::Instance()->finishTask.has_value());

    service->SetShowAnswer(ShowAnswer::EARN);
    int watched = 0;
    Show("Add", watched);
    Frames(3);
    EXPECT_EQ(watched, 1);
    EXPECT_EQ(closedEarly, 0) << "the replaced task never runs";
    // A reward without a pending task runs nothing either.
    service->Emit(FakeAdMediationService::Event::REWARD_RECEIVED, UNIT_2, "Add");
    Frames(3);
    EXPECT_EQ(watched, 1);
    EXPECT_EQ(closedEarly, 0);
}

// Unlike a failed load, which waits 2 s before the next request, a failed display requests the
// same unit again within one frame.
TEST_F(AdTest, ADisplayFailureIsReportedLoadsAgainAtOnceAndRunsNothing) {
    StartGameWithAdsLoaded();
    service->SetShowAnswer(ShowAnswer::FAIL);
    int finished = 0;
    // Counted before the show, so the difference is exactly the request caused by the failure.
    const std::size_t loadsBefore = service->Loads().size();
    Show("MultiCoin", finished);
    Frames(1);
    EXPECT_EQ(EventsOf(UNIT_1).back(), "REWARDED SHOW FAIL \"MultiCoin\" FakeNetwork");
    EXPECT_EQ(service->Loads().size(), loadsBefore + 1) << "requested in the failure's own answer";
    EXPECT_EQ(service->Loads().back(), UNIT_1);
    Frames(5);
    EXPECT_EQ(finished, 0);
}

TEST_F(AdTest, WithNoReadyUnitAShowAnnouncesItAndDropsTheAction) {
    // Set before the game starts, so that the first loads already fail.
    service->SetAdsAvailable(false);
    StartGameWithAdsLoaded();
    EXPECT_FALSE(Ads()->IsAdLoaded(AdType::REWARDED));
    int finished = 0;
    Show("Remind", finished);
    // No frame has been stepped since the show: the announcement is sent within the call.
    EXPECT_EQ(notReady, 1);
    EXPECT_TRUE(service->Shows().empty());
    EXPECT_FALSE(Model_Ad::Instance()->finishTask.has_value());
    service->SetAdsAvailable(true);
    // The action was not kept for later, so a reward that arrives afterwards finds no task to
    // complete.
    service->Emit(FakeAdMediationService::Event::REWARD_RECEIVED, UNIT_1, "Remind");
    Frames(3);
    EXPECT_EQ(finished, 0);
    // Other ad types have no units and announce nothing.
    Ads()->ShowAd(AdType::NONE, "Remind", [&finished] { ++finished; });
    EXPECT_EQ(notReady, 1);
}

// The unit keeps its place at index 0, so the group still has two entries and the rotation has to
// pass over the first one.
TEST_F(AdTest, AUnitWithoutAnIdNeverLoadsNeverShowsAndReportsNothing) {
    StartGame("", UNIT_2);
    Frames(4);
    EXPECT_EQ(service->Loads(), std::vector<std::string>({UNIT_2}));
    ASSERT_EQ(Rewarded().AdCtrls.size(), 2u) << "kept in its place, without an id";
    EXPECT_FALSE(Rewarded().AdCtrls[0]->AdBaseInfo().has_value());
    EXPECT_FALSE(Rewarded().AdCtrls[0]->IsInited);
    int finished = 0;
    // Three shows in a row cover a search that begins at either place. Each time unit 2 must have
    // loaded again within the three frames.
    for (int i = 0; i < 3; ++i) {
        Show("Back", finished);
        Frames(3);
    }
    ASSERT_EQ(service->Shows().size(), 3u);
    for (const auto& show : service->Shows()) {
        EXPECT_EQ(show.first, UNIT_2);
    }
    EXPECT_EQ(finished, 3);
    for (const Model_Ad::AdEventInfo& info : events) {
        EXPECT_TRUE(info.AdBaseInfo.has_value() && info.AdBaseInfo->SlotId == UNIT_2);
    }
}

// Runs a whole game for each revenue. StartGame clears the recorded reports, so the count belongs
// to the current case alone.
TEST_F(AdTest, RevenueIsReportedOnlyWhenAboveZero) {
    struct Case {
        double revenue;
        std::size_t reports;
    };
    for (const Case c : {Case{0, 0}, Case{0.0125, 1}}) {
        service = std::make_shared<FakeAdMediationService>();
        service->SetRevenue(c.revenue);
        // The new service has to be the default before the manager starts, or the game would run
        // on the service of the case before.
        AdMediationService::SetDefaultInstance(service);
        StartGameWithAdsLoaded();
        int finished = 0;
        Show("MultiCoin", finished);
        Frames(3);
        EXPECT_EQ(finished, 1);
        ASSERT_EQ(paid.size(), c.reports) << "revenue " << c.revenue;
        if (c.reports == 1) {
            EXPECT_DOUBLE_EQ(paid[0].AdValue.Value, c.revenue);
            EXPECT_EQ(paid[0].AdValue.CurrencyCode, "USD");
            EXPECT_EQ(paid[0].AdValue.Precition, FakeAdMediationService::REVENUE_PRECISION);
            EXPECT_EQ(paid[0].Placement, "MultiCoin");
            EXPECT_EQ(paid[0].Network, FakeAdMediationService::NETWORK_NAME);
            ASSERT_TRUE(paid[0].AdBaseInfo.has_value());
            EXPECT_EQ(*paid[0].AdBaseInfo,
                      Model_Ad::AdBaseInfo(Model_Ad::AdPlatform::MEDIATION, AdType::REWARDED, UNIT_1));
            EXPECT_DOUBLE_EQ(Rewarded().AdCtrls[0]->Revenue, c.revenue) << "the loaded ad's expected revenue";
        }
        // StartGame constructs the new engine before the assignment releases the old one. Without
        // this reset, two engines would exist at the same time in the second case.
        engine.reset();
    }
}

TEST_F(AdTest, EventsCarryTheUnitTheLoadTimeInWholeSecondsRoundedUpAndTheReportedPlacementAndNetwork) {
    // Without a unit id the answer applies to both units. It also holds the reload after the show,
    // so no further load event follows the closing one.
    service->SetLoadAnswer(LoadAnswer::HOLD);
    StartGame();
    Frames(3);
    // Moves the clock without running frames. A load time of a little over 2.1 s must read 3,
    // where rounding to the nearest second would give 2.
    LocalClock::Advance(std::chrono::milliseconds(2100));
    service->AnswerHeldLoads(true);
    Frames(1);
    int finished = 0;
    Show("Remind", finished);
    Frames(1);
    EXPECT_EQ(EventsOf(UNIT_1), std::vector<std::string>({
                                    "REWARDED LOAD SUCCESS \"3\" FakeNetwork",
                                    "REWARDED SHOW SUCCESS \"Remind\" FakeNetwork",
                                    "REWARDED EARN SUCCESS \"Remind\" FakeNetwork",
                                    "REWARDED CLOSED SUCCESS \"Remind\" FakeNetwork",
                                }));
    // The last event is the close, and the one before it is the reward.
    const Model_Ad::AdEventInfo& earn = events[events.size() - 2];
    EXPECT_EQ(earn.AdEvent, AdEvent::EARN);
    EXPECT_EQ(earn.AdResult, AdResult::SUCCESS);
    EXPECT_FALSE(earn.IsReplaced);
    EXPECT_FALSE(earn.AdValue.has_value());
    EXPECT_EQ(Rewarded().AdCtrls[0]->placement, "Remind");

    // A few frames on top of 2.1 s still round up to 3, and the seconds are reported for a failed
    // load too.
    service->Emit(FakeAdMediationService::Event::LOAD_FAILED, UNIT_2);
    Frames(1);
    EXPECT_EQ(EventsOf(UNIT_2).back(), "REWARDED LOAD FAIL \"3\" none") << "a failed load reports no network";
}

// The requests are held so that answers are still outstanding when the manager goes away.
TEST_F(AdTest, AManagerThatIsGoneLeavesNoListenerAndIgnoresLateAnswers) {
    service->SetLoadAnswer(LoadAnswer::HOLD);
    StartGame();
    Frames(4);
    // Confirms that listeners were attached at all, otherwise the check after the destruction
    // would prove nothing.
    ASSERT_TRUE(service->HasListeners());
    Object::Destroy(Ads()->GetGameObject());
    Frames(1);
    EXPECT_FALSE(service->HasListeners());
    EXPECT_TRUE(Model_Ad::Instance()->adCtrlDict.empty());
    service->AnswerHeldLoads(true);
    Frames(2);
    // The recorder is registered with the message manager on another object, which is still alive,
    // so an event sent by a late answer would appear here.
    EXPECT_TRUE(events.empty());
}

}  // namespace
