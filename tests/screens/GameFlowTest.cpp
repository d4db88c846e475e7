// The game from its first frame on the fixed clock: splash, loading with and without a fetch,
// the guided levels with their texts and hand, skip and the end of the guide.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "engine/core/LocalClock.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "framework/CustomDateTime.h"
#include "framework/LocalizationMgr.h"
#include "framework/Model_LocalizationText.h"
#include "framework/Model_Message.h"
#include "framework/MsgTrace.h"
#include "framework/UIMgr.h"
#include "game/DataMgr.h"
#include "game/Game.h"
#include "platform/DeploymentSettings.h"
#include "platform/remoteconfig/FakeRemoteConfigService.h"
#include "puzzle/BaseSortMgr.h"
#include "puzzle/Controller_Container.h"
#include "puzzle/Model_MapInfo.h"
#include "puzzle/Model_NextStepSolver.h"
#include "screens/guide/Controller_GuideHand.h"
#include "screens/guide/Controller_GuidePlayPanel.h"
#include "screens/loading/Controller_LoadingPanel.h"
#include "screens/widgets/LineProgressBarCtrl.h"
#include "tests/screens/ScreenFixture.h"
#include "tests/support/LoopbackHttpServer.h"

namespace {

using namespace std::chrono_literals;
using UIType = Model_UI::UIType;
using ContentType = LocalizationData::ContentType;

// One traced message and the game-clock time at which the sink saw it, so tests can check both the
// order of messages and the gaps between them.
struct Sent {
    std::string name;
    double time;
};

// Records each traced message in `sent` while a test runs the game frame by frame. The helpers
// read only that list, so a test can ask afterwards when, how often and in what order things
// happened.
class GameFlowTest : public ScreenTest {
protected:
    void SetUp() override {
        // The message name starts at index 4 of a trace line and runs to the next space, or to the
        // end if there is none. In "xxxxPING 7" the space is at 8, so substr(4, 4) gives "PING".
        // The sink must be in place before the scene is built, or early messages would be missed.
        MsgTrace::SetSink([this](const std::string& line) {
            const std::size_t end = line.find(' ', 4);
            sent.push_back({line.substr(4, end == std::string::npos ? std::string::npos : end - 4), Time::time()});
        });
    }
    // The sink captures `this`, so it is removed before the fixture goes away. Doing it first also
    // keeps messages sent during the base teardown out of `sent`.
    void TearDown() override {
        MsgTrace::SetSink(nullptr);
        ScreenTest::TearDown();
    }
    // The time of the first send of `name`, or -1.
    double TimeOf(const std::string& name) const {
        for (const Sent& s : sent) {
            if (s.name == name) {
                return s.time;
            }
        }
        return -1;
    }
    int SendCount(const std::string& name) const {
        return static_cast<int>(std::count_if(sent.begin(), sent.end(), [&](const Sent& s) { return s.name == name; }));
    }
    // Whether `names` were sent in this order (others may come between).
    bool SentInOrder(const std::vector<std::string>& names) const {
        // `next` is the index of the name still waited for, and one pass moves it on. For names A,
        // B the sends B, A, B match, while B, A stops with `next` at 1 and fails.
        std::size_t next = 0;
        for (const Sent& s : sent) {
            if (next < names.size() && s.name == names[next]) {
                ++next;
            }
        }
        return next == names.size();
    }
    bool Exists(UIType type) const { return UIMgr::Instance()->GetUIExistState(type); }
    // Steps frames until `done` holds or `limit` seconds of game time, not real time, have passed.
    // `done` is asked before the first step and again after each one. Running out of time is not
    // reported, so the caller has to check the result itself.
    void StepUntil(const std::function<bool()>& done, double limit = 20) {
        const double start = Time::time();
        while (!done() && Time::time() - start < limit) {
            engine.Step();
        }
    }
    // The text a view shows for `type` in the current language.
    static std::string Localized(ContentType type) {
        std::string format;
        std::shared_ptr<Font> font;
        if (!Model_LocalizationText::Instance()->TryGetLocalizationTextFormat(type, format, font)) {
            // A visible placeholder rather than an empty string, so a missing text cannot compare
            // equal to a label that shows nothing.
            return "(missing)";
        }
        return Model_LocalizationText::FormatContent(format, {});
    }

    std::vector<Sent> sent;
};

TEST_F(GameFlowTest, AFirstRunShowsTheSplashThenFiveSecondsOfLoadingThenTheGuide) {
    BuildScene();
    bool bothWhileLoadingStarts = false;
    // Register takes an object and a member function, so the check is wrapped in a small local
    // type that writes its result through a pointer.
    struct Probe {
        bool* both;
        void Check() { *both = UIMgr::Instance()->GetUIExistState(UIType::PANEL_SPLASH) &&
                               UIMgr::Instance()->GetUIExistState(UIType::PANEL_LOADING); }
    } probe{&bothWhileLoadingStarts};
    // Registered after the flow's own listener, so it sees what the flow made of the message.
    MsgMgr::Instance()->Register(Model_Message::UI::ON_LOADING_START, &probe, &Probe::Check);

    engine.Step();
    EXPECT_TRUE(Exists(UIType::PANEL_SPLASH));
    // By default this gives up after 20 s of game time; the splash and loading together need about
    // 2.2 + 5 = 7.2 s.
    StepUntil([&] { return TimeOf(Model_Message::UI::ON_LOADING_END) >= 0; });
    EXPECT_NEAR(TimeOf(Model_Message::UI::ON_SPLASH_END), 2.2, 0.05);  // 0.2 + 0.5 + 1.0 + 0.5
    EXPECT_EQ(SendCount(Model_Message::UI::ON_SPLASH_END), 1);
    EXPECT_TRUE(bothWhileLoadingStarts) << "the loading screen exists before the splash goes";
    EXPECT_NEAR(TimeOf(Model_Message::UI::ON_LOADING_END) - TimeOf(Model_Message::UI::ON_LOADING_START), 5.0, 0.05);
    // The messages listed after ON_LOADING_END must come in the same frame as it: StepUntil
    // returns after the frame that sent it, and no further step is made before this check.
    EXPECT_TRUE(SentInOrder({Model_Message::UI::ON_SPLASH_START, Model_Message::UI::ON_SPLASH_END,
                             Model_Message::UI::ON_LOADING_START,
                             Model_Message::Game::ON_GAME_START_WITHOUT_REMOTE_CONFIG_FETCHED,
                             Model_Message::UI::ON_LOADING_END, Model_Message::Game::ON_GAME_LEVEL_START,
                             Model_Message::UI::ON_CLASSIC_GUIDE_START, Model_Message::UI::ON_LOADING_PANEL_EXIT}));
    engine.Step();
    EXPECT_FALSE(Exists(UIType::PANEL_SPLASH));
    EXPECT_FALSE(Exists(UIType::PANEL_LOADING));
    EXPECT_TRUE(Exists(UIType::PANEL_GUIDE_PLAY));
    EXPECT_FALSE(Exists(UIType::PANEL_MAIN));
    EXPECT_EQ(DataMgr::Instance()->Mode(), Model_Sort::GameMode::GUIDE);
    // The game configuration was built at the end of loading: prices and rewards are the defaults.
    EXPECT_GT(DataMgr::Instance()->SkipPrice(), 0);
    EXPECT_GT(DataMgr::Instance()->LevelPassBaseCoin(), 0);
}

TEST_F(GameFlowTest, AReturningPlayerGoesToTheMainScreenAfterLoading) {
    BuildScene();
    // Set before the first frame is stepped, so the flow finds the guide already finished when
    // loading ends and it chooses the next screen.
    DataMgr::Instance()->SetIsClassicGuideFinished(true);
    std::vector<std::string> warnings;
    // The sink writes to a local vector by reference, so it is removed right after the run, before
    // the vector goes out of scope.
    Log::SetSink([&](LogLevel level, const std::string& text) {
        if (level == LogLevel::Warning) {
            warnings.push_back(text);
        }
    });
    StepUntil([&] { return TimeOf(Model_Message::UI::ON_LOADING_PANEL_EXIT) >= 0; });
    Log::SetSink(nullptr);
    EXPECT_FALSE(Exists(UIType::PANEL_GUIDE_PLAY));
    EXPECT_EQ(TimeOf(Model_Message::UI::ON_CLASSIC_GUIDE_START), -1);
    // The main screen is built by its type and shown.
    EXPECT_TRUE(Exists(UIType::PANEL_MAIN));
    EXPECT_TRUE(Model_UI::Instance()->existUIObjDict[UIType::PANEL_MAIN]->ActiveInHierarchy());
    // The space after the 4 is part of the search, so a warning about type 40 or 41 would not be
    // counted.
    EXPECT_EQ(std::count_if(warnings.begin(), warnings.end(),
                            [](const std::string& w) { return w.find("UI type 4 ") != std::string::npos; }),
              0);
}

TEST_F(GameFlowTest, ALoadingMaxDurationOfZeroEndsTheLoadingOnTheFrameItStarts) {
    auto fake = std::make_shared<FakeRemoteConfigService>();
    fake->SetKeptValues({{"LoadingMaxDuration", 0.0}});
    BuildScene();
    // Installed after the scene is built but before the first step, so the loading screen already
    // finds the zero duration when it starts.
    RemoteConfigService::SetDefaultInstance(fake);
    StepUntil([&] { return TimeOf(Model_Message::UI::ON_LOADING_END) >= 0; });
    // Stops here if the wait ran out. Two messages that were never sent would both give -1, and
    // their difference would say nothing.
    ASSERT_GE(TimeOf(Model_Message::UI::ON_LOADING_END), 0);
    // Created in the splash's last frame, started and ended in the next.
    EXPECT_NEAR(TimeOf(Model_Message::UI::ON_LOADING_END) - TimeOf(Model_Message::UI::ON_LOADING_START),
                Time::FIXED_STEP, 1e-6);
}

TEST_F(GameFlowTest, AFetchArrivingHalfwaySpeedsTheBarUpAndItsValuesAreUsedFromLoadingsEnd) {
    LoopbackHttpServer server;
    // The two-second delay is real time, while frames are stepped without waiting for the clock.
    // The bar can therefore reach half, 2.5 s of game time, before the answer arrives.
    server.SetAnswer({200, R"({"skip_price": 321, "hint_price": 77})", 2000ms});
    // Written before the scene is built, so the fetch goes to the loopback server's address.
    user.Write(DeploymentSettings::FILE_NAME,
               "{\"" + DeploymentSettings::REMOTE_CONFIG_URL + "\": \"" + server.Url("/rc.json") + "\"}");
    BuildScene();
    std::vector<int> percents;
    // The bar's whole percent, rounded down, or -1 while no loading panel exists, as during the
    // splash.
    const auto percent = [&] {
        const auto* loading = Scene::Active()->FindComponent<Controller_LoadingPanel>();
        return loading != nullptr ? static_cast<int>(loading->ProgressBarCtrl()->PercentValue() * 100) : -1;
    };
    StepUntil([&] {
        percents.push_back(percent());
        return percents.back() >= 50;
    });
    ASSERT_GE(percents.back(), 50);
    ASSERT_FALSE(Model_RemoteConfig::Instance()->IsFetched()) << "the answer came before the bar was half full";
    // The answer arrives while the game waits on the half-full bar.
    const auto deadline = std::chrono::steady_clock::now() + 10s;
    // No frame is stepped in this loop, so the bar stays where it is while real time passes.
    // RunPending carries out the work queued for the main thread, and the deadline keeps a lost
    // answer from hanging the test.
    while (!Model_RemoteConfig::Instance()->IsFetched() && std::chrono::steady_clock::now() < deadline) {
        MainThreadQueue::RunPending();
        std::this_thread::sleep_for(1ms);
    }
    ASSERT_TRUE(Model_RemoteConfig::Instance()->IsFetched());
    // Taken after the wait, so the time measured below covers only the second half of the bar.
    const double half = Time::time();
    StepUntil([&] {
        const int p = percent();
        // The panel may be gone in the last frame. Its -1 is left out, or it would look like the
        // bar moving back.
        if (p >= 0) {
            percents.push_back(p);
        }
        return TimeOf(Model_Message::UI::ON_LOADING_END) >= 0;
    });
    // The other half at six times the speed: 2.5 s / 6.
    EXPECT_NEAR(TimeOf(Model_Message::UI::ON_LOADING_END) - half, 2.5 / 6, 0.05);
    // The -1 entries from before the panel appeared sort below 0 and do no harm, and equal
    // neighbours are allowed.
    EXPECT_TRUE(std::is_sorted(percents.begin() + 1, percents.end())) << "the bar never moves back";
    EXPECT_EQ(TimeOf(Model_Message::Game::ON_GAME_START_WITHOUT_REMOTE_CONFIG_FETCHED), -1);
    // Checks both the fetched data and the price the game really uses, since the second is only
    // taken over at the end of loading.
    EXPECT_EQ(DataMgr::Instance()->RemoteConfigDataCache().skip_price, 321);
    EXPECT_EQ(DataMgr::Instance()->SkipPrice(), 321);
}

// Starts straight in guide level 1, without splash or loading, and keeps the panel and its rules
// at hand. Messages are still recorded by the base fixture.
class GuideTest : public GameFlowTest {
protected:
    void SetUp() override {
        GameFlowTest::SetUp();
        BuildScene();
        GameLaunch::StartWithShortcut([] {
            // The level is set before the panel is entered, because the panel builds the level
            // that is current.
            DataMgr::Instance()->guideLevel = 1;
            Game::Instance()->EnterGuidePlayPanel();
        });
        guide = Scene::Active()->FindComponent<Controller_GuidePlayPanel>();
        // A fatal failure in SetUp makes gtest skip the test body, so the tests can use `guide`
        // and `rules` without checking for null.
        ASSERT_NE(guide, nullptr);
        rules = guide->GetGameObject()->GetComponent<BaseSortMgr>();
        ASSERT_NE(rules, nullptr);
    }
    Controller_Container* Tube(std::size_t slot) const { return rules->ContainerCtrlList()[slot].Get(); }
    // Sends the click message for the tube directly, with no pointer or hit test, then gives the
    // lift or put-down 0.4 s to play.
    void Tap(std::size_t slot) {
        MsgMgr::Instance()->Send(Model_Message::Game::ON_CONTAINER_CLICK, Tube(slot));
        engine.StepSeconds(0.4);
    }
    Text* Top() const { return guide->ViewCtrl()->TopReminderText(); }
    Text* Bottom() const { return guide->ViewCtrl()->BottomReminderText(); }

    // Neither pointer owns its object. Once the guide panel is destroyed, as after a skip, they
    // must not be used.
    Controller_GuidePlayPanel* guide = nullptr;
    BaseSortMgr* rules = nullptr;
};

TEST_F(GuideTest, LevelOneWelcomesAndTheHandTapsTheTubeToLiftThenTheOneToPourInto) {
    // Only one frame is stepped, so the texts are already set but their fade has barely begun.
    engine.Step();
    EXPECT_EQ(Top()->GetText(), Localized(ContentType::TIP_GUIDE_WELCOME));
    EXPECT_EQ(Bottom()->GetText(), Localized(ContentType::TIP_GUIDE_PLAY_WAY_1));
    EXPECT_LT(Top()->GetColor().a, 0.5f);  // both fading in
    EXPECT_LT(Bottom()->GetColor().a, 0.5f);
    engine.StepSeconds(1.5);
    EXPECT_FLOAT_EQ(Bottom()->GetColor().a, 1.0f);
    EXPECT_EQ(guide->GuideClickContainerCtrl(), Tube(0));
    EXPECT_TRUE(guide->GuideHandCtrl()->ViewCtrl()->IsPlaying());

    Tap(0);  // lifted: the next bottom line at once, the top line stays
    EXPECT_EQ(Bottom()->GetText(), Localized(ContentType::TIP_GUIDE_PLAY_WAY_2));
    EXPECT_FLOAT_EQ(Bottom()->GetColor().a, 1.0f);
    EXPECT_EQ(Top()->GetText(), Localized(ContentType::TIP_GUIDE_WELCOME));
    EXPECT_EQ(guide->GuideClickContainerCtrl(), Tube(1));

    Tap(0);  // put back: the hand stays where it was
    EXPECT_EQ(rules->ChosenContainerCtrl(), nullptr);
    EXPECT_EQ(guide->GuideClickContainerCtrl(), Tube(1));
    Tap(0);  // a later lift changes no text
    EXPECT_EQ(Bottom()->GetText(), Localized(ContentType::TIP_GUIDE_PLAY_WAY_2));
}

TEST_F(GuideTest, FollowingTheHandWinsLevelOneAndLevelTwoShowsOneLineWithoutTheHand) {
    engine.StepSeconds(1.5);
    Tap(guide->GuideClickContainerCtrl() == Tube(0) ? 0 : 1);
    // Read after the lift, because only then does the hand move on to the tube to pour into.
    Controller_Container* receiver = guide->GuideClickContainerCtrl();
    ASSERT_NE(receiver, nullptr);
    // Sent without Tap's fixed wait; the loop below steps until the pour, the win and the change
    // of level are through.
    MsgMgr::Instance()->Send(Model_Message::Game::ON_CONTAINER_CLICK, receiver);
    // The first level start was recorded during SetUp, so the second one belongs to level two.
    StepUntil([&] { return SendCount(Model_Message::Game::ON_GAME_LEVEL_START) >= 2; });
    ASSERT_EQ(DataMgr::Instance()->guideLevel, 2);
    EXPECT_EQ(SendCount(Model_Message::Game::ON_GAME_LEVEL_START), 2);
    EXPECT_EQ(TimeOf(Model_Message::UI::ON_CLASSIC_GUIDE_FINISHED), -1);
    engine.StepSeconds(1.0);
    EXPECT_EQ(Top()->GetText(), "");  // faded out and emptied
    EXPECT_EQ(Bottom()->GetText(), Localized(ContentType::TIP_GUIDE_PLAY_WAY_3));
    EXPECT_FALSE(guide->IsContainerClickGuideNeeded());
    EXPECT_FALSE(guide->GuideHandCtrl()->ViewCtrl()->IsPlaying());
}

TEST_F(GuideTest, SkipFinishesTheGuideAndStartsTheFirstSeasonInChallenge) {
    engine.StepSeconds(0.5);
    // Read before the click, so the season's end should lie 7 * 24 * 3600 = 604800 s later, with 2
    // s left for the time the click takes.
    const CustomDateTime::DateTime now = CustomDateTime::CurrentTime();
    // A Ref tests false once its object is destroyed, which a plain pointer could not show. It is
    // taken now because `guide` is no longer usable after the click.
    Ref<GameObject> panel = guide->GetGameObject();
    GameObject* skip = panel->FindChild("BUT_Skip");
    ASSERT_NE(skip, nullptr);
    // A real click at the button's centre, so this also covers the button being reachable on
    // screen and wired to its message.
    engine.Events().Click(EventSystem::ScreenCenterOf(*skip, engine.Width(), engine.Height()));
    engine.Step();
    EXPECT_EQ(SendCount(Model_Message::UI::ON_BTN_CLASSIC_GUIDE_SKIP_CLICKED), 1);
    EXPECT_EQ(SendCount(Model_Message::UI::ON_CLASSIC_GUIDE_FINISHED), 1);
    EXPECT_TRUE(DataMgr::Instance()->IsClassicGuideFinished());
    EXPECT_EQ(DataMgr::Instance()->Mode(), Model_Sort::GameMode::CHALLENGE);
    EXPECT_EQ(DataMgr::Instance()->ChallengeSeasonIndex(), 1);
    EXPECT_NEAR(std::chrono::duration<double>(DataMgr::Instance()->ChallengeSeasonEndTime() - now).count(),
                7 * 24 * 3600.0, 2.0);
    EXPECT_FALSE(panel) << "the guide panel is destroyed";
    EXPECT_FALSE(Exists(UIType::PANEL_GUIDE_PLAY));
}

TEST_F(GuideTest, WinningTheLastGuideLevelFinishesTheGuideAndNoMoreGuideLevelIsBuilt) {
    engine.StepSeconds(0.5);
    std::vector<std::string> errors;
    Log::SetSink([&](LogLevel level, const std::string& text) {
        if (level == LogLevel::Error) {
            errors.push_back(text);
        }
    });
    // What the rules do when the last guide level is won: raise the level, then announce.
    DataMgr::Instance()->guideLevel = Model_MapInfo::Instance()->GetMaxGuideLevel() + 1;
    MsgMgr::Instance()->Send(Model_Message::Game::ON_GAME_SORT_FINISH_ANIM_COMPLETE);
    engine.Step();
    Log::SetSink(nullptr);
    EXPECT_EQ(SendCount(Model_Message::UI::ON_CLASSIC_GUIDE_FINISHED), 1);
    EXPECT_TRUE(DataMgr::Instance()->IsClassicGuideFinished());
    EXPECT_FALSE(Exists(UIType::PANEL_GUIDE_PLAY));
    // gtest builds the message only when the check fails, so front() is not called on an empty
    // vector.
    EXPECT_TRUE(errors.empty()) << errors.front();
}

}  // namespace
