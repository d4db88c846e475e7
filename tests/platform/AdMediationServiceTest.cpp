// The local ad service (house ads): loads on game time, loads set to fail, a show through the
// presenter with its answers on later queue turns, a used-up ad, revenue only above 0, no start
// without a key; its settings from the deployment files; the shipped deployment; the choice of
// service.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/AppPaths.h"
#include "engine/core/Log.h"
#include "engine/core/MainThreadQueue.h"
#include "engine/core/Time.h"
#include "platform/DeploymentSettings.h"
#include "platform/ads/AdMediationService.h"
#include "platform/ads/LocalAdMediationService.h"
#include "tests/support/TempDir.h"

namespace {

using Options = LocalAdMediationService::Options;

// A card that stays up until the test says what the player did.
class TestPresenter final : public IHouseAdPresenter {
public:
    // A refused card returns before anything is stored, so `placements` and `countdowns` hold
    // accepted cards alone. The callbacks are kept instead of called: the test calls them later,
    // as the player's click, reward or close would.
    bool Present(const std::string& placement, float countdownSeconds, Callbacks given) override {
        if (refuse) {
            return false;
        }
        placements.push_back(placement);
        countdowns.push_back(countdownSeconds);
        callbacks = std::move(given);
        return true;
    }
    bool refuse = false;
    std::vector<std::string> placements;
    std::vector<float> countdowns;
    // Those of the last accepted card; the next accepted Present replaces them.
    Callbacks callbacks;
};

// Here the clock and the queue move only through Frame(), so a test can count the frames an answer
// takes. Make() builds the service on the shared presenter, and what its listeners hear ends up in
// `heard` and `infos`.
class LocalAdServiceTest : public ::testing::Test {
protected:
    LocalAdServiceTest() {
        Log::SetStderrEnabled(false);
        // Lines of any level are kept, unlike in a sink that filters for warnings, because tests
        // also look for text that must not be logged. The lambda holds `this`, so the destructor
        // has to put the old sink back before `logged` goes.
        previousSink = Log::SetSink([this](LogLevel, const std::string& line) { logged.push_back(line); });
        // The queue and the clock are shared by the whole process; an earlier test's leftover
        // tasks or elapsed time would upset the frame counts.
        MainThreadQueue::Clear();
        Time::Reset();
    }
    ~LocalAdServiceTest() override {
        // Queued tasks may still lead to listeners that write into this fixture, so they are
        // dropped while its members exist.
        MainThreadQueue::Clear();
        Log::SetSink(previousSink);
        Log::SetStderrEnabled(true);
    }

    // A service started with a key, its listeners recording every answer as "event unit".
    void Make(Options options) {
        // The fixture keeps its own share of the presenter, so a test can read the cards and fire
        // callbacks after the options have moved into the service. A second Make() replaces the
        // service but goes on with the same presenter and its records.
        options.presenter = presenter;
        service = std::make_unique<LocalAdMediationService>(std::move(options));
        IAdMediationService::RewardedListeners listeners;
        // Builds one listener per event name. `what` is captured as a bare pointer, which holds
        // because the callers pass string literals.
        const auto record = [this](const char* what) {
            return [this, what](const std::string& unit, const IAdMediationService::AdInfo& info) {
                heard.push_back(std::string(what) + " " + unit);
                infos.push_back(info);
            };
        };
        listeners.onLoaded = record("loaded");
        listeners.onDisplayed = record("displayed");
        listeners.onHidden = record("hidden");
        listeners.onClicked = record("clicked");
        listeners.onRewardReceived = record("reward");
        listeners.onRevenuePaid = record("revenue");
        // A failed load brings no AdInfo, so `heard` gets an entry and `infos` does not. The two
        // lists therefore don't match index by index; `infos.back()` belongs to the latest event
        // that carried info.
        listeners.onLoadFailed = [this](const std::string& unit, const IAdMediationService::ErrorInfo&) {
            heard.push_back("loadFailed " + unit);
        };
        listeners.onDisplayFailed = [this](const std::string& unit, const IAdMediationService::ErrorInfo&,
                                           const IAdMediationService::AdInfo& info) {
            heard.push_back("displayFailed " + unit);
            infos.push_back(info);
        };
        service->AddRewardedListeners(std::move(listeners));
        service->Initialize("key", [this] { initialized = true; });
        // The start is answered through the queue as well, so one frame has to pass before
        // `initialized` can be true.
        Frame();
    }
    // One frame of the fixed clock: the queue runs once.
    static void Frame() {
        // The clock moves before the queue runs, so tasks run in this frame already see its time.
        Time::BeginFrame(Time::FIXED_STEP);
        MainThreadQueue::RunPending();
    }
    static void Frames(int count) {
        for (int i = 0; i < count; ++i) {
            Frame();
        }
    }
    // Frames until `what` is heard; -1 after `limit` frames without it.
    int FramesUntil(const std::string& what, int limit = 100000) {
        for (int frame = 1; frame <= limit; ++frame) {
            Frame();
            if (std::find(heard.begin(), heard.end(), what) != heard.end()) {
                return frame;
            }
        }
        return -1;
    }
    bool Logged(const std::string& part) const {
        return std::any_of(logged.begin(), logged.end(),
                           [&](const std::string& line) { return line.find(part) != std::string::npos; });
    }

    std::shared_ptr<TestPresenter> presenter = std::make_shared<TestPresenter>();
    std::unique_ptr<LocalAdMediationService> service;
    std::vector<std::string> heard;
    std::vector<IAdMediationService::AdInfo> infos;
    bool initialized = false;
    std::vector<std::string> logged;
    Log::Sink previousSink;
};

TEST_F(LocalAdServiceTest, ALoadTakesItsSetGameTimeAndAnswersThroughTheQueue) {
    struct Case {
        float seconds;
        int frames;
    };
    // The expected frames follow from 60 steps per second: 0.5 s is 30 frames and 1.5 s is 90. A
    // load of 0 s still needs one frame, since its answer has to wait for a turn of the queue.
    for (const Case c : {Case{0, 1}, Case{0.5f, 30}, Case{1.5f, 90}}) {
        heard.clear();
        Options options;
        options.loadSeconds = c.seconds;
        Make(options);
        ASSERT_TRUE(initialized);
        service->LoadRewardedAd("u1");
        service->LoadRewardedAd("u1");  // already loading: one answer only
        EXPECT_TRUE(heard.empty()) << "never inside the call";
        const int frames = FramesUntil("loaded u1");
        EXPECT_GE(frames, c.frames) << c.seconds << " s";
        // One extra frame is allowed, because the summed steps may fall just short of the set time
        // on the exact frame.
        EXPECT_LE(frames, c.frames + 1) << c.seconds << " s";
        EXPECT_TRUE(service->IsRewardedAdReady("u1"));
        EXPECT_FALSE(service->IsRewardedAdReady("u2"));
        // 120 frames are 2 s, longer than the longest load of 1.5 s, so a second answer caused by
        // the repeated call would have arrived by now.
        Frames(120);
        EXPECT_EQ(std::count(heard.begin(), heard.end(), "loaded u1"), 1);
        EXPECT_EQ(infos.back().networkName, LocalAdMediationService::NETWORK_NAME);
    }
}

TEST_F(LocalAdServiceTest, LoadsSetToFailFailAfterTheirTimeAndLeaveNoAdReady) {
    Options options;
    options.loadSeconds = 0.25f;
    options.failLoads = true;
    Make(options);
    service->LoadRewardedAd("u1");
    // 0.25 s at 60 steps per second is 15 frames, with one more allowed.
    const int frames = FramesUntil("loadFailed u1");
    EXPECT_GE(frames, 15);
    EXPECT_LE(frames, 16);
    EXPECT_FALSE(service->IsRewardedAdReady("u1"));
    heard.clear();
    service->LoadRewardedAd("u1");  // a retry waits its time again
    Frames(14);
    EXPECT_TRUE(heard.empty());
    // 14 frames have passed in silence, so the failure is due in the 15th or 16th, which is the
    // first or second frame of this wait. Without it FramesUntil gives -1 and the check fails.
    EXPECT_GE(FramesUntil("loadFailed u1", 2), 1);
}

TEST_F(LocalAdServiceTest, AShownAdIsTheCardsCountdownRewardAndCloseHandedOnALaterTurn) {
    Options options;
    options.loadSeconds = 0;
    options.countdownSeconds = 7;
    Make(options);
    service->LoadRewardedAd("u1");
    Frame();
    // Drops the "loaded u1" entry, so the exact lists below start with the show.
    heard.clear();
    service->ShowRewardedAd("u1", "Remind");
    ASSERT_EQ(presenter->placements, std::vector<std::string>({"Remind"}));
    EXPECT_EQ(presenter->countdowns, std::vector<float>({7}));
    EXPECT_FALSE(service->IsRewardedAdReady("u1")) << "a shown ad is used up";
    EXPECT_TRUE(heard.empty());
    Frame();
    EXPECT_EQ(heard, std::vector<std::string>({"displayed u1"})) << "revenue 0 reports no revenue";
    EXPECT_EQ(infos.back().placement, "Remind");

    service->ShowRewardedAd("u1", "Add");  // the card is still up, and the ad used
    // The test plays the card here. These calls come after the failing second show and before the
    // next frame, so that frame has four answers to hand on, and the list below also pins their
    // order: the failed show first, then click, reward and close as they were made.
    presenter->callbacks.onClicked();
    presenter->callbacks.onRewardEarned();
    presenter->callbacks.onClosed();
    EXPECT_EQ(heard.size(), 1u) << "the card's callbacks are handed on later";
    Frame();
    EXPECT_EQ(heard, std::vector<std::string>(
                         {"displayed u1", "displayFailed u1", "clicked u1", "reward u1", "hidden u1"}));
    // The close is what ends the show; the failed second show in between did not disturb it.
    EXPECT_FALSE(service->IsShowing());
}

TEST_F(LocalAdServiceTest, RevenuePerImpressionIsPaidOnDisplayOnlyWhenAboveZero) {
    for (const double revenue : {0.0, 0.004}) {
        heard.clear();
        Options options;
        options.loadSeconds = 0;
        options.revenuePerImpression = revenue;
        Make(options);
        service->LoadRewardedAd("u1");
        Frame();
        service->ShowRewardedAd("u1", "MultiCoin");
        Frame();
        // Both revenue values take the same path through load and show, and each round clears
        // `heard`, so the presence of this one event depends on the amount alone.
        const bool paid = std::find(heard.begin(), heard.end(), "revenue u1") != heard.end();
        EXPECT_EQ(paid, revenue > 0) << revenue;
        if (paid) {
            EXPECT_DOUBLE_EQ(infos.back().revenue, revenue);
            EXPECT_EQ(infos.back().revenuePrecision, LocalAdMediationService::REVENUE_PRECISION);
        }
    }
}

TEST_F(LocalAdServiceTest, AShowFailsWhenNothingIsLoadedOrNoCardCanBeDrawn) {
    Options options;
    options.loadSeconds = 0;
    Make(options);
    // No load came before this, so the service has to answer with a failure, and that failure
    // still carries the placement it was asked for.
    service->ShowRewardedAd("u1", "Back");
    Frame();
    EXPECT_EQ(heard, std::vector<std::string>({"displayFailed u1"}));
    EXPECT_EQ(infos.back().placement, "Back");
    // From here an ad does get loaded, and the show fails for the other reason: Present returns
    // false.
    presenter->refuse = true;
    service->LoadRewardedAd("u1");
    Frame();
    service->ShowRewardedAd("u1", "Back");
    Frame();
    // The load in between added its own entry, so a last entry of "displayFailed" comes from the
    // second show and not from the first.
    EXPECT_EQ(heard.back(), "displayFailed u1");
    EXPECT_FALSE(service->IsShowing());
}

TEST_F(LocalAdServiceTest, WithoutAKeyTheServiceNeverStartsAndItsLoadsFail) {
    // Built by hand, because Make() always passes a key. The default options also leave out the
    // test's presenter.
    LocalAdMediationService bare({});
    bool started = false;
    bare.Initialize("", [&started] { started = true; });
    std::vector<std::string> failures;
    IAdMediationService::RewardedListeners listeners;
    listeners.onLoadFailed = [&failures](const std::string& unit,
                                         const IAdMediationService::ErrorInfo& error) {
        failures.push_back(unit + " " + std::to_string(error.code));
    };
    bare.AddRewardedListeners(std::move(listeners));
    bare.LoadRewardedAd("u1");
    // Several turns of the queue, so a start callback that was wrongly posted would have run
    // before `started` is checked.
    Frames(5);
    EXPECT_FALSE(started);
    EXPECT_TRUE(Logged("mediation key"));
    EXPECT_EQ(failures, std::vector<std::string>(
                            {"u1 " + std::to_string(LocalAdMediationService::ERROR_NOT_INITIALIZED)}));
}

TEST_F(LocalAdServiceTest, AnswersPostedBeforeTheServiceWentDoNothing) {
    Options options;
    options.loadSeconds = 0;
    Make(options);
    service->LoadRewardedAd("u1");
    // No frame has run since the load was asked for, so its answer is still outstanding when the
    // service goes. The frames below run the queue without it, and nothing may reach the
    // listeners.
    service.reset();
    Frames(3);
    EXPECT_TRUE(heard.empty());
}

TEST_F(LocalAdServiceTest, SettingsComeFromTheLocalAdsTableAndABadValueKeepsItsDefault) {
    TempDir folder;
    const auto file = folder.Write("Deployment.json", R"({"localAds": {
        "loadSeconds": "0.75", "failLoads": "true", "countdownSeconds": "3", "revenuePerImpression": "0.002"}})");
    const Options read = Options::FromSettings(DeploymentSettings::LoadFiles({file}));
    EXPECT_FLOAT_EQ(read.loadSeconds, 0.75f);
    EXPECT_TRUE(read.failLoads);
    EXPECT_FLOAT_EQ(read.countdownSeconds, 3);
    EXPECT_DOUBLE_EQ(read.revenuePerImpression, 0.002);

    const Options defaults;
    // Each entry is bad in its own way: a negative time, a word other than "true" for a switch, a
    // countdown of 0.5 that is a number but too short, and text where an amount belongs.
    const auto bad = folder.Write("Bad.json", R"({"localAds": {
        "loadSeconds": "-1", "failLoads": "yes", "countdownSeconds": "0.5", "revenuePerImpression": "free"}})");
    const Options refused = Options::FromSettings(DeploymentSettings::LoadFiles({bad}));
    EXPECT_FLOAT_EQ(refused.loadSeconds, defaults.loadSeconds);
    EXPECT_EQ(refused.failLoads, defaults.failLoads);
    EXPECT_FLOAT_EQ(refused.countdownSeconds, defaults.countdownSeconds);
    EXPECT_DOUBLE_EQ(refused.revenuePerImpression, defaults.revenuePerImpression);
    // Each refused entry has to be named in the log by its full key, table name included, so that
    // whoever edits the file can find it.
    for (const char* key : {"localAds.loadSeconds", "localAds.failLoads", "localAds.countdownSeconds",
                            "localAds.revenuePerImpression"}) {
        EXPECT_TRUE(Logged(key)) << key;
    }
    EXPECT_FALSE(Logged("free")) << "values are never logged";

    // The user folder's file overrides one entry and keeps the shipped others.
    const auto user = folder.Write("User.json", R"({"localAds": {"failLoads": "true"}})");
    // The order of the files matters: the user's comes last. Its table has a single entry, and
    // `loadSeconds` still reads 0.75, so tables are merged entry by entry and not replaced whole.
    const Options merged = Options::FromSettings(DeploymentSettings::LoadFiles({file, user}));
    EXPECT_TRUE(merged.failLoads);
    EXPECT_FLOAT_EQ(merged.loadSeconds, 0.75f);
}

TEST(ShippedDeploymentAds, TheShippedGameServesHouseAdsWithNoRevenueOnTwoUnits) {
    // The macro and the literal join into one path at compile time, so the test doesn't depend on
    // the folder it is run from.
    const std::string shipped = POURLUME_TEST_SOURCE_DIR "/../data/Settings/Deployment.json";
    const DeploymentSettings settings = DeploymentSettings::LoadFiles({shipped});
    EXPECT_EQ(settings.GetString(AdMediationService::SERVICE), AdMediationService::SERVICE_LOCAL);
    EXPECT_EQ(settings.GetString(AdMediationService::MEDIATION_KEY).size(), 86u);
    for (const char* key : {"RV_android_1", "RV_android_2"}) {
        const std::string id = settings.GetString(key);
        // The length needs its own check, since an empty id would pass the search for foreign
        // characters below.
        EXPECT_EQ(id.size(), 16u) << key;
        EXPECT_EQ(id.find_first_not_of("0123456789abcdef"), std::string::npos) << key;
    }
    EXPECT_NE(settings.GetString("RV_android_1"), settings.GetString("RV_android_2"));
    const Options options = Options::FromSettings(settings);
    EXPECT_EQ(options.revenuePerImpression, 0);
    EXPECT_FALSE(options.failLoads);
    EXPECT_GT(options.loadSeconds, 0);
}

TEST(AdMediationServiceChoice, TheDeploymentNamesTheServiceAndAnythingElseMeansNoAds) {
    TempDir data;
    // Stays empty, so that a user folder on the machine running the test can't override the choice
    // under test.
    TempDir user;
    const auto previousData = AppPaths::DataDir();
    const auto previousUser = AppPaths::UserDir();
    AppPaths::SetDataDir(data.Path());
    AppPaths::SetUserDir(user.Path());
    struct Case {
        const char* file;
        bool local;
    };
    for (const Case c : {Case{R"({"adService": "local"})", true}, Case{R"({"adService": "none"})", false},
                         Case{R"({})", false}}) {
        data.Write("Settings/Deployment.json", c.file);
        // Drops the instance of the round before, so that DefaultInstance() chooses again from the
        // file just written.
        AdMediationService::SetDefaultInstance(nullptr);
        IAdMediationService* service = AdMediationService::DefaultInstance();
        // The cast gives null both for a null pointer and for a service of another type, so the
        // check holds whichever of them stands for "no ads".
        EXPECT_EQ(dynamic_cast<LocalAdMediationService*>(service) != nullptr, c.local) << c.file;
        EXPECT_TRUE(AdMediationService::IsInUse(service));
    }
    // The instance and the paths are process-wide. Without this, later tests would go on with a
    // service chosen from these temporary folders.
    AdMediationService::SetDefaultInstance(nullptr);
    AppPaths::SetDataDir(previousData);
    AppPaths::SetUserDir(previousUser);
}

}  // namespace
