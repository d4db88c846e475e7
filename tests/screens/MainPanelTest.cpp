// The main screen on the fixed clock: the cards' texts, bars and states, the left time, classic and
// challenge taps with the trophies collected first, the next season with the card's refresh, the
// return after a season's last level, the trophy-room button, the coin box and the bar's mask.
#include <gtest/gtest.h>

#include <chrono>

#include "engine/core/LocalClock.h"
#include "framework/Model_Message.h"
#include "framework/MsgTrace.h"
#include "framework/UIMgr.h"
#include "game/DataMgr.h"
#include "screens/main/Controller_MainPanelNew.h"
#include "screens/main/MaskedBarImage.h"
#include "screens/trophy/Model_TrophyGetPanel.h"
#include "screens/widgets/CoinBoxCtrl.h"
#include "screens/widgets/NormalButtonStateCtrl.h"
#include "screens/widgets/TextureProgressBarCtrl.h"
#include "tests/screens/ScreenFixture.h"

namespace {

using namespace std::chrono_literals;
using UIType = Model_UI::UIType;
using Msg = Model_Message;
using TrophyInfo = Model_Trophy::TrophyInfo;

// The moment each test's clock starts from. A collected trophy is dated with the fixed time, so
// this value is also the date expected of fresh records, and earlier dates mark trophies owned
// before.
const CustomDateTime::DateTime START = CustomDateTime::Make(2026, 12, 25, 9, 0, 0);

// The fixture holds the clock still and writes down the names of the messages sent, so a test can
// move time by exact amounts and then ask which messages a tap led to, how often and in what
// order.
class MainPanelTest : public ScreenTest {
protected:
    // The order matters: the clock is fixed before the base set-up and before the season is made,
    // so the season's end is counted from START. The sink goes in last, which keeps the messages
    // of the set-up itself out of the record.
    void SetUp() override {
        LocalClock::SetFixed(START);
        ScreenTest::SetUp();
        engine.Step();  // the canvases take their size in a frame, as before any screen of a run
        DataMgr* data = DataMgr::Instance();
        data->SetIsClassicGuideFinished(true);
        data->InitChallengeSeason();
        // A trace line is cut to its message name: the first four characters are dropped and the
        // rest is kept up to the next space, so "abcdNAME rest" gives "NAME". Without a later
        // space, find returns npos and substr simply runs to the end of the line.
        MsgTrace::SetSink(
            [this](const std::string& line) { sent.push_back(line.substr(4, line.find(' ', 4) - 4)); });
    }
    // The sink's lambda holds this fixture's pointer, so it is taken out before anything else is
    // torn down. The clock goes back to the device last, after the base tear-down has run on the
    // fixed time.
    void TearDown() override {
        MsgTrace::SetSink(nullptr);
        ScreenTest::TearDown();
        LocalClock::ResetToDevice();
    }

    // The main screen as the flow shows it.
    Controller_MainPanelNew* Open() {
        // If the screen can't be created, panel becomes null and is returned as such, which is why
        // the tests assert on the result before they use it. The frame stepped afterwards lets the
        // new screen settle before its first check.
        GameObject* screen = UIMgr::Instance()->CreatUI(UIType::PANEL_MAIN, Model_UI::CanvasType::EXPAND);
        panel = screen != nullptr ? screen->GetComponent<Controller_MainPanelNew>() : nullptr;
        engine.Step();
        return panel;
    }
    // The tap goes through the event system at the node's centre on the screen, not straight to
    // the button, so a disabled or covered node is tested as a player would meet it. The assertion
    // leaves this helper alone, not the calling test, when the node is null.
    void Click(GameObject* node) {
        ASSERT_NE(node, nullptr);
        engine.Events().Click(EventSystem::ScreenCenterOf(*node, engine.Width(), engine.Height()));
        engine.Step();
    }
    void ClickCard(Controller_GameModeCardNew* card) { Click(card->GetGameObject()); }
    // Counts exact names since sent was last cleared, so a test that clears it before a step gets
    // the messages of that step alone.
    int SentCount(const std::string& name) const {
        return static_cast<int>(std::count(sent.begin(), sent.end(), name));
    }
    // Whether `first` was sent, and before any `second`.
    bool SentBefore(const std::string& first, const std::string& second) const {
        // Just the first occurrence of each name is compared. If the second name was never sent,
        // the answer is still yes, so a test that needs both has to check the second one
        // separately.
        const auto a = std::find(sent.begin(), sent.end(), first);
        const auto b = std::find(sent.begin(), sent.end(), second);
        return a != sent.end() && (b == sent.end() || a < b);
    }
    // A hidden screen can stay in the dictionary, so being listed is not enough: the reference
    // must hold an object and that object must be active along with its parents.
    bool Shown(UIType type) const {
        const auto& screens = Model_UI::Instance()->existUIObjDict;
        const auto it = screens.find(type);
        return it != screens.end() && it->second && it->second->ActiveInHierarchy();
    }
    // The filled share of the card's bar, from 0 for empty to 1 for full.
    static float Bar(const Controller_GameModeCardNew* card) { return card->ProgressCtrl()->PercentValue(); }
    static std::string LeftTime(const Controller_GameModeCardNew* card) {
        return card->ViewCtrl()->LeftTimeText();
    }
    static std::string Name(const Controller_GameModeCardNew* card) { return card->ViewCtrl()->ButtonText(); }
    static std::string Progress(const Controller_GameModeCardNew* card) {
        return card->ViewCtrl()->ProgressText();
    }

    // Null until Open runs. A test whose main screen is created by the game's flow instead looks
    // the component up and sets this itself.
    Controller_MainPanelNew* panel = nullptr;
    // Message names in the order they were sent, which SentBefore relies on.
    std::vector<std::string> sent;
};

TEST_F(MainPanelTest, TheLeftTimeShowsWholeDaysAndHoursAndAtLeastAnHourWhileTheSeasonRuns) {
    struct Case {
        CustomDateTime::TimeSpan span;
        const char* text;
    };
    // Smaller units are cut off, not rounded: 2 days, 5 hours and 59 minutes give "2d 5h". What is
    // left of the last hour is raised to one hour, so a single second still reads "0d 1h", while
    // zero and negative spans give an empty text.
    const Case cases[] = {
        {7 * 24h, "7d 0h"}, {2 * 24h + 5h + 59min, "2d 5h"},
        {24h, "1d 0h"},     {23h + 59min, "0d 23h"},
        {1h, "0d 1h"},      {30min, "0d 1h"},
        {1s, "0d 1h"},      {0s, ""},
        {-1s, ""},          {-3 * 24h, ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Controller_GameModeCardNew::GetLeftTimeText(c.span), c.text)
            << std::chrono::duration_cast<std::chrono::seconds>(c.span).count() << " s";
    }
}

// Two inputs decide the card: the time left and whether the last level is won. The rows go back
// and forth between running and ended seasons on one open screen, so a state left over from the
// row before would show up.
TEST_F(MainPanelTest, TheChallengeCardFollowsTheSeasonsEndAndItsLastLevel) {
    DataMgr* data = DataMgr::Instance();
    data->SetChallengeCurrentLevel(37);
    ASSERT_NE(Open(), nullptr);
    panel->RemoveMsgEvent();  // only the card's own answer to a tap is looked at here
    Controller_ChallengeCardNew* card = panel->ChallengeCardCtrl();
    struct Case {
        CustomDateTime::TimeSpan left;
        bool allClear;
        bool enabled;
        const char* name;
        const char* tapSends;  // empty: nothing
    };
    // The card is disabled in just one row, where each level is won but the season still runs:
    // there is no level left to play and no new season to go to yet. Once the time is up, the tap
    // leads to the next season whether or not the levels were won.
    const Case cases[] = {
        {3 * 24h, false, true, "Challenge", "ON_BTN_MAIN_CHALLENGE_CLICKED"},
        {3 * 24h, true, false, "Next Season", ""},
        {0s, false, true, "Next Season", "ON_BTN_MAIN_NEXT_SEASON_CLICKED"},
        {-5h, true, true, "Next Season", "ON_BTN_MAIN_NEXT_SEASON_CLICKED"},
        {30min, false, true, "Challenge", "ON_BTN_MAIN_CHALLENGE_CLICKED"},
    };
    for (const Case& c : cases) {
        // The clock stands still and the season's end is moved around it, so -5h means a season
        // that ended at 4:00 on the same day.
        data->SetChallengeSeasonEndTime(CustomDateTime::CurrentTime() + c.left);
        data->SetIsChallengeLevelAllClear(c.allClear);
        panel->RefreshChallengeCard();
        // The button's colour changes over STATE_CHANGE_TIME. The extra 0.05 s makes sure that the
        // change is over before the coefficient is compared with 1.0 or 0.8.
        engine.StepSeconds(NormalButtonStateCtrl::STATE_CHANGE_TIME + 0.05);
        // Drops what the refresh and the row before have sent, so the counts below belong to this
        // tap.
        sent.clear();
        ClickCard(card);
        const std::string where =
            std::to_string(std::chrono::duration_cast<std::chrono::minutes>(c.left).count()) +
            " min left, all clear " + std::to_string(c.allClear);
        EXPECT_EQ(card->IsEnabled(), c.enabled) << where;
        EXPECT_FLOAT_EQ(card->ButtonStateCtrl()->CurrentColorCoeff(), c.enabled ? 1.0f : 0.8f) << where;
        EXPECT_EQ(Name(card), c.name) << where;
        EXPECT_EQ(Progress(card), c.allClear ? "Season Complete!" : "37 / 100") << where;
        // The text names the level being played while the bar counts the levels behind it: on
        // level 37 that is 36 of 100, or 0.36.
        EXPECT_FLOAT_EQ(Bar(card), c.allClear ? 1.0f : 0.36f) << where;
        EXPECT_EQ(LeftTime(card).empty(), c.left <= 0s) << where;
        // Both messages are summed so that a tap sending the wrong one as well is caught: a total
        // of 1, together with one of the expected name, leaves none for the other.
        const int taps = SentCount(Msg::UI::ON_BTN_MAIN_CHALLENGE_CLICKED) +
                         SentCount(Msg::UI::ON_BTN_MAIN_NEXT_SEASON_CLICKED);
        EXPECT_EQ(taps, *c.tapSends != '\0' ? 1 : 0) << where;
        if (*c.tapSends != '\0') {
            EXPECT_EQ(SentCount(c.tapSends), 1) << where;
        }
    }
}

// Before the table, the untouched record is checked: level 1 with no trophy aims at 50, and its
// bar is empty because no level is behind the player yet. The classic card has no season, so its
// left time stays empty.
TEST_F(MainPanelTest, TheClassicCardShowsTheWayToItsNextTrophy) {
    DataMgr* data = DataMgr::Instance();
    ASSERT_NE(Open(), nullptr);
    const Controller_ClassicCardNew* card = panel->ClassicCardCtrl();
    EXPECT_EQ(Progress(card), "1 / 50");
    EXPECT_FLOAT_EQ(Bar(card), 0.0f);
    EXPECT_EQ(LeftTime(card), "");
    EXPECT_EQ(Name(card), "Classic");
    struct Case {
        int level;
        std::map<int, CustomDateTime::DateTime> owned;
        const char* progress;
        float bar;
        TrophyInfo next;
    };
    // The bar is the level minus one over the target, held at 1: level 26 gives 25 / 50 = 0.5,
    // level 150 gives 149 / 200 = 0.745, and 119 / 100 in the last row stays at 1. The text is not
    // held, so "51 / 50" means a trophy is waiting. In the expected pair, the first number is the
    // trophy's position and the second its milestone.
    const Case cases[] = {
        {26, {}, "26 / 50", 0.5f, {0, 50}},
        {51, {}, "51 / 50", 1.0f, {0, 50}},
        {51, {{50, START}}, "51 / 100", 0.5f, {1, 100}},
        {150, {{50, START}, {100, START}}, "150 / 200", 0.745f, {2, 200}},
        // A record that owns the next milestone already (written out of order) counts it out.
        {120, {{100, START}}, "120 / 100", 1.0f, {0, 100}},
    };
    for (const Case& c : cases) {
        data->SetClassicLevel(c.level);
        data->SetClassicTrophyDict(c.owned);
        panel->RefreshClassicCard();
        EXPECT_EQ(Progress(card), c.progress) << c.level;
        EXPECT_NEAR(Bar(card), c.bar, 1e-4) << c.level;
        EXPECT_EQ(card->GetData().TrophyInfo, c.next) << c.level;
        EXPECT_TRUE(card->IsEnabled());
    }
}

// Calls the collecting method directly with its own callback, so the table can check what is
// recorded and handed to the popup without playing the mode that would follow.
TEST_F(MainPanelTest, ClassicTrophiesDueAreCollectedTogetherAndTheWalkEndsOnAnyRecord) {
    DataMgr* data = DataMgr::Instance();
    ASSERT_NE(Open(), nullptr);
    panel->RemoveMsgEvent();
    struct Case {
        int level;
        std::vector<int> owned;
        std::vector<TrophyInfo> collected;
    };
    // A milestone is due once the level is past it, so 50 is due on level 51. The number of owned
    // trophies sets where the walk begins: one owned trophy puts it at the second milestone, 100.
    // That is why an owned 100 without 50 yields nothing on level 60 and 200 on level 250. The
    // first number of a collected pair goes on from the count owned: with two owned, the next are
    // 2, 3 and 4.
    const Case cases[] = {
        {1, {}, {}},
        {50, {}, {}},  // on level 50, not past it
        {51, {}, {{0, 50}}},
        {101, {}, {{0, 50}, {1, 100}}},
        {101, {50}, {{1, 100}}},
        {1001, {50, 100}, {{2, 200}, {3, 500}, {4, 1000}}},
        {60, {100}, {}},           // out of order: 100 is the next step and is not passed
        {250, {100}, {{1, 200}}},  // the owned 100 is stepped over, the missing 50 is not reached
    };
    for (const Case& c : cases) {
        std::map<int, CustomDateTime::DateTime> owned;
        for (int level : c.owned) {
            // Owned trophies are dated a day back, so the check for START below can't be met by an
            // old record.
            owned[level] = START - 24h;
        }
        data->SetClassicTrophyDict(owned);
        data->SetClassicLevel(c.level);
        sent.clear();
        bool finished = false;
        const bool collected = panel->TryCollectClassicTrophy([&] { finished = true; });
        EXPECT_EQ(collected, !c.collected.empty()) << c.level;
        EXPECT_EQ(SentCount(Msg::UI::ON_ANIM_TROPHY_COLLECT_START), collected ? 1 : 0) << c.level;
        // The record must grow by exactly the collected milestones; a lost entry or an extra one
        // would change the size.
        EXPECT_EQ(data->ClassicTrophyDict().size(), c.owned.size() + c.collected.size()) << c.level;
        if (collected) {
            const Model_TrophyGetPanel* handOver = Model_TrophyGetPanel::Instance();
            EXPECT_EQ(handOver->TrophyType, Model_Trophy::Type::CLASSIC);
            EXPECT_EQ(handOver->TrophyInfoList, c.collected) << c.level;
            for (const TrophyInfo& info : c.collected) {
                EXPECT_EQ(data->ClassicTrophyDict().at(info.Key), START) << c.level;
            }
            // No frame is stepped in this loop, so the popup's animation does not reach its end.
            // The test calls the handed-over callback itself to see that it is the one passed in.
            // It refers to this row's finished flag, so it has to be called within the row.
            ASSERT_TRUE(handOver->OnCollectFinished);
            handOver->OnCollectFinished();
            EXPECT_TRUE(finished);
        }
        // The popup is taken away before the next row, which would otherwise collect with the old
        // one still open.
        UIMgr::Instance()->RemoveUI(UIType::POPUP_TROPHY_GET, false);
    }
}

// Level 101 is past both 50 and 100, so a single tap has two trophies to hand over and the popup
// has to take them as one list.
TEST_F(MainPanelTest, AClassicTapCollectsEveryPassedMilestoneInOnePopupBeforeTheModeStarts) {
    DataMgr* data = DataMgr::Instance();
    data->SetClassicLevel(101);
    ASSERT_NE(Open(), nullptr);
    EXPECT_FALSE(panel->ViewCtrl()->IsTrophyRoomButtonShown());
    EXPECT_EQ(Progress(panel->ClassicCardCtrl()), "101 / 50");
    ClickCard(panel->ClassicCardCtrl());
    EXPECT_EQ(SentCount(Msg::UI::ON_ANIM_TROPHY_COLLECT_START), 1);
    EXPECT_EQ(SentCount(Msg::Game::ON_CLASSIC_GAME_START), 0) << "the mode waits for the popup";
    EXPECT_TRUE(Shown(UIType::POPUP_TROPHY_GET));
    EXPECT_EQ(data->ClassicTrophyDict().size(), 2u);
    // The trophies are recorded at the tap, not when the popup ends, so the card already aims at
    // 200 while the popup is still showing.
    EXPECT_EQ(Progress(panel->ClassicCardCtrl()), "101 / 200");
    EXPECT_TRUE(panel->ViewCtrl()->IsTrophyRoomButtonShown()) << "the trophies fly to it";

    // Three seconds cover the whole popup. The callback that starts the mode runs before the popup
    // reports its end, and by then the main screen has made way for the play screen.
    engine.StepSeconds(3);
    EXPECT_EQ(SentCount(Msg::Game::ON_CLASSIC_GAME_START), 1);
    EXPECT_TRUE(SentBefore(Msg::Game::ON_CLASSIC_GAME_START, Msg::UI::ON_ANIM_TROPHY_COLLECT_FINISHED));
    EXPECT_FALSE(Shown(UIType::POPUP_TROPHY_GET));
    EXPECT_FALSE(Shown(UIType::PANEL_MAIN));
    EXPECT_TRUE(Shown(UIType::PANEL_MAIN_PLAY));
    EXPECT_EQ(data->Mode(), Model_Sort::GameMode::CLASSIC);
    EXPECT_EQ(SentCount(Msg::UI::ON_MAIN_PANEL_CLOSE), 1);
}

// Level 50 is the last one before the first trophy falls due, so the tap must skip the popup and
// switch screens with no wait.
TEST_F(MainPanelTest, AClassicTapWithNothingDueStartsTheModeAtOnce) {
    DataMgr::Instance()->SetClassicLevel(50);
    ASSERT_NE(Open(), nullptr);
    ClickCard(panel->ClassicCardCtrl());
    EXPECT_EQ(SentCount(Msg::UI::ON_ANIM_TROPHY_COLLECT_START), 0);
    EXPECT_EQ(SentCount(Msg::Game::ON_CLASSIC_GAME_START), 1);
    EXPECT_TRUE(Shown(UIType::PANEL_MAIN_PLAY));
    EXPECT_FALSE(Shown(UIType::PANEL_MAIN));
    // Hidden, the screen no longer answers its taps.
    MsgMgr::Instance()->Send(Msg::UI::ON_BTN_MAIN_CLASSIC_CLICKED);
    // The count stays at 1, so the message sent by hand did not start the mode a second time.
    EXPECT_EQ(SentCount(Msg::Game::ON_CLASSIC_GAME_START), 1);
}

TEST_F(MainPanelTest, TheSeasonsEndTurnsTheShownCardIntoTheNextSeasonWhichStartsWithTheRefresh) {
    DataMgr* data = DataMgr::Instance();
    data->SetChallengeCurrentLevel(37);
    ASSERT_NE(Open(), nullptr);
    Controller_ChallengeCardNew* card = panel->ChallengeCardCtrl();
    EXPECT_EQ(LeftTime(card), "7d 0h");
    // Moves to half an hour before the end. No refresh is called by the test here: one frame is
    // enough for the open screen to notice the new time by itself.
    LocalClock::Advance(7 * 24h - 30min);
    engine.Step();
    EXPECT_EQ(LeftTime(card), "0d 1h");
    EXPECT_EQ(Name(card), "Challenge");
    // Exactly at the end, with zero time left, the season already counts as over.
    LocalClock::Advance(30min);
    engine.Step();
    EXPECT_EQ(LeftTime(card), "");
    EXPECT_EQ(Name(card), "Next Season");
    EXPECT_TRUE(card->IsEnabled());

    ClickCard(card);
    EXPECT_EQ(SentCount(Msg::UI::ON_ANIM_TROPHY_COLLECT_START), 0) << "no trophy without every level won";
    // With no trophy to collect there is no popup to wait for, so the data moves to season 2 with
    // the tap itself. The card lags behind on purpose, which the following checks walk through.
    EXPECT_EQ(data->ChallengeSeasonIndex(), 2);
    EXPECT_EQ(data->ChallengeCurrentLevel(), 1);
    // The mask is up from the tap until the card's animation is over.
    EXPECT_TRUE(panel->ViewCtrl()->IsMaskShown());
    // Shrinking: the old season still shows until the midpoint.
    engine.StepSeconds(0.15);
    EXPECT_LT(card->GetGameObject()->Transform().LocalScale().x, UICtrl_GameModeCardNew::CARD_SIZE);
    EXPECT_EQ(Name(card), "Next Season");
    // About 0.35 s after the tap, the shrinking is over and the texts have changed while the card
    // was at its smallest.
    engine.StepSeconds(0.2);
    EXPECT_EQ(Name(card), "Challenge");
    EXPECT_EQ(Progress(card), "1 / 100");
    EXPECT_EQ(LeftTime(card), "7d 0h");
    engine.StepSeconds(0.5);
    EXPECT_FLOAT_EQ(card->GetGameObject()->Transform().LocalScale().x, UICtrl_GameModeCardNew::CARD_SIZE);
    EXPECT_FALSE(panel->ViewCtrl()->IsMaskShown());
    // Going to the next season refreshes the card but does not start a game; that takes another
    // tap.
    EXPECT_EQ(SentCount(Msg::Game::ON_CHALLENGE_GAME_START), 0);
}

// The times count from the restart: the card shrinks for about 0.3 s, calls the first callback,
// grows beyond its size and settles, then calls the second.
TEST_F(MainPanelTest, TheRefreshShrinksThenGrowsBackAndARestartDropsTheFirstOnesCallbacks) {
    ASSERT_NE(Open(), nullptr);
    Controller_GameModeCardNew* card = panel->ClassicCardCtrl();
    int shrunk = 0;
    int completed = 0;
    // The first run adds 1 and the second adds 10, so the sums tell which callbacks ran: 10 means
    // the second run's alone, while 1 or 11 would give the first away.
    card->PlayRefreshAnim([&] { ++shrunk; }, [&] { ++completed; });
    engine.StepSeconds(0.2);
    card->PlayRefreshAnim([&] { shrunk += 10; }, [&] { completed += 10; });
    // The restart puts the card back to full size at once, before a frame has passed, so the
    // second run does not begin from a half-shrunk card.
    EXPECT_FLOAT_EQ(card->GetGameObject()->Transform().LocalScale().x, UICtrl_GameModeCardNew::CARD_SIZE);
    // This is 0.48 s after the first start, beyond its own midpoint, so a count of 0 shows that
    // the first run's callback is gone.
    engine.StepSeconds(0.28);
    EXPECT_EQ(shrunk, 0);
    EXPECT_LT(card->GetGameObject()->Transform().LocalScale().x, 0.1f);
    engine.StepSeconds(0.04);
    EXPECT_EQ(shrunk, 10);
    // At about 0.67 s the card is larger than its normal size and the second callback is still to
    // come; 0.2 s later it has run and the size is exact again.
    engine.StepSeconds(0.35);
    EXPECT_EQ(completed, 0);
    EXPECT_GT(card->GetGameObject()->Transform().LocalScale().x, UICtrl_GameModeCardNew::CARD_SIZE + 0.05f)
        << "the growth overshoots";
    engine.StepSeconds(0.2);
    EXPECT_EQ(completed, 10);
    EXPECT_FLOAT_EQ(card->GetGameObject()->Transform().LocalScale().x, UICtrl_GameModeCardNew::CARD_SIZE);
}

// The play screen comes first here and the main screen is created by the flow, so the test follows
// the way home from the win itself and not from Open.
TEST_F(MainPanelTest, WinningTheSeasonsLastLevelReturnsHomeWhereTheTrophyIsCollectedBeforeTheMode) {
    DataMgr* data = DataMgr::Instance();
    data->SetMode(Model_Sort::GameMode::CHALLENGE);
    data->SetChallengeCurrentLevel(100);
    UIMgr::Instance()->CreatUI(UIType::PANEL_MAIN_PLAY, Model_UI::CanvasType::EXPAND);
    // Going on from level 100 has no next level to reach, so it marks the season as all clear.
    data->IncLevel();
    ASSERT_TRUE(data->IsChallengeLevelAllClear());
    // The level-win popup's end: its reward is counted in.
    MsgMgr::Instance()->Send(Msg::UI::ON_ANIM_COIN_COLLECTED_FINISHED);
    engine.Step();
    ASSERT_TRUE(Shown(UIType::PANEL_MAIN));
    EXPECT_FALSE(Shown(UIType::PANEL_MAIN_PLAY));
    // Open was not used, so the panel is looked up in the scene before its cards can be checked.
    panel = Scene::Active()->FindComponent<Controller_MainPanelNew>();
    ASSERT_NE(panel, nullptr);
    Controller_ChallengeCardNew* card = panel->ChallengeCardCtrl();
    EXPECT_EQ(Name(card), "Next Season");
    EXPECT_EQ(Progress(card), "Season Complete!");
    EXPECT_FALSE(card->IsEnabled()) << "it waits for the season's end";
    ClickCard(card);
    EXPECT_EQ(SentCount(Msg::UI::ON_ANIM_TROPHY_COLLECT_START), 0);

    // The challenge tap collects the season's trophy and starts the mode after the popup.
    MsgMgr::Instance()->Send(Msg::UI::ON_BTN_MAIN_CHALLENGE_CLICKED);
    EXPECT_EQ(SentCount(Msg::UI::ON_ANIM_TROPHY_COLLECT_START), 1);
    EXPECT_EQ(Model_TrophyGetPanel::Instance()->TrophyType, Model_Trophy::Type::CHALLENGE);
    // The pair reads as the first challenge trophy, at position 0, won for season 1; the record is
    // kept under the season's number.
    EXPECT_EQ(Model_TrophyGetPanel::Instance()->TrophyInfoList, (std::vector<TrophyInfo>{{0, 1}}));
    EXPECT_EQ(data->ChallengeTrophyDict().count(1), 1u);
    EXPECT_TRUE(panel->ChallengeCardCtrl()->GetData().IsTrophyCollected);
    EXPECT_EQ(SentCount(Msg::Game::ON_CHALLENGE_GAME_START), 0);
    engine.StepSeconds(3);
    EXPECT_EQ(SentCount(Msg::Game::ON_CHALLENGE_GAME_START), 1);
    EXPECT_TRUE(Shown(UIType::PANEL_MAIN_PLAY));
    // Collected once: a second tap has nothing left to collect.
    EXPECT_TRUE(panel->TryCollectChallengeTrophy({}) == false);
}

// Joins the two waits: the popup has to end before the season changes, and the card's refresh
// follows the change.
TEST_F(MainPanelTest, TheNextSeasonTapCollectsTheWonSeasonsTrophyThenStartsTheSeasonWithTheRefresh) {
    DataMgr* data = DataMgr::Instance();
    data->SetChallengeCurrentLevel(100);
    data->SetIsChallengeLevelAllClear(true);
    // The clock moves before the screen opens, so the season is already an hour past its end when
    // the card is first shown.
    LocalClock::Advance(7 * 24h + 1h);
    ASSERT_NE(Open(), nullptr);
    Controller_ChallengeCardNew* card = panel->ChallengeCardCtrl();
    ASSERT_TRUE(card->IsEnabled());
    ASSERT_EQ(Name(card), "Next Season");
    ClickCard(card);
    EXPECT_EQ(SentCount(Msg::UI::ON_ANIM_TROPHY_COLLECT_START), 1);
    EXPECT_EQ(data->ChallengeSeasonIndex(), 1) << "the season changes once the popup is done";
    EXPECT_TRUE(panel->ViewCtrl()->IsTrophyRoomButtonShown());
    engine.StepSeconds(2.4);
    EXPECT_EQ(SentCount(Msg::UI::ON_ANIM_TROPHY_COLLECT_FINISHED), 1);
    EXPECT_EQ(data->ChallengeSeasonIndex(), 2);
    EXPECT_FALSE(data->IsChallengeLevelAllClear());
    // After 2.4 s the popup is over, but how far the refresh has come is left open: either it is
    // still playing or the new name is already there. One more second finishes it.
    EXPECT_TRUE(card->ViewCtrl()->IsRefreshAnimPlaying() || Name(card) == "Challenge");
    engine.StepSeconds(1);
    EXPECT_EQ(Name(card), "Challenge");
    EXPECT_EQ(Progress(card), "1 / 100");
    // The card now aims at the second trophy, at position 1, for season 2.
    EXPECT_EQ(card->GetData().TrophyInfo, (TrophyInfo{1, 2}));
    EXPECT_EQ(SentCount(Msg::Game::ON_CHALLENGE_GAME_START), 0);
    EXPECT_TRUE(Shown(UIType::PANEL_MAIN));
}

TEST_F(MainPanelTest, ASeasonThatEndedWhileTheGameWasClosedOffersTheNextSeasonOnTheFirstShow) {
    // Nine days on, a season of seven days has been over for two.
    LocalClock::Advance(9 * 24h);
    ASSERT_NE(Open(), nullptr);
    EXPECT_EQ(Name(panel->ChallengeCardCtrl()), "Next Season");
    EXPECT_EQ(LeftTime(panel->ChallengeCardCtrl()), "");
    EXPECT_EQ(DataMgr::Instance()->ChallengeSeasonIndex(), 1) << "only the tap leaves a season";
}

TEST_F(MainPanelTest, TheCoinBoxHidesWhileTheTrophyRoomIsOpenAndIsBackWhenTheScreenIs) {
    // One owned trophy is needed for the trophy-room button to be shown and tapped at all.
    DataMgr::Instance()->SetChallengeTrophyDict({{1, START}});
    ASSERT_NE(Open(), nullptr);
    EXPECT_EQ(SentCount(Msg::UI::ON_MAIN_PANEL_SHOW), 1);
    EXPECT_FALSE(panel->ViewCtrl()->IsMaskShown());
    EXPECT_TRUE(panel->ViewCtrl()->IsCoinBoxShown());
    EXPECT_EQ(panel->CoinBox()->GetCarryPanel(), CoinBoxCtrl::CarryPanel::MAIN_PANEL);
    ASSERT_TRUE(panel->ViewCtrl()->IsTrophyRoomButtonShown());
    Click(panel->ViewCtrl()->TrophyRoomButtonTrans());
    EXPECT_TRUE(Shown(UIType::PANEL_TROPHY_ROOM));
    EXPECT_FALSE(Shown(UIType::PANEL_MAIN));
    EXPECT_TRUE(panel->IsTrophyRoomPanelOpened());
    EXPECT_FALSE(panel->ViewCtrl()->IsCoinBoxShown());
    EXPECT_EQ(SentCount(Msg::UI::ON_MAIN_PANEL_CLOSE), 1);

    // Uses the trophy room's own back button, so the return path is tested too. It brings the same
    // main screen back and reports a second show.
    Click(Scene::Active()->FindObject("PanelTrophyRoom")->FindChild("BUT_Back"));
    EXPECT_TRUE(Shown(UIType::PANEL_MAIN));
    EXPECT_FALSE(Shown(UIType::PANEL_TROPHY_ROOM));
    EXPECT_FALSE(panel->IsTrophyRoomPanelOpened());
    EXPECT_TRUE(panel->ViewCtrl()->IsCoinBoxShown());
    EXPECT_EQ(SentCount(Msg::UI::ON_MAIN_PANEL_SHOW), 2);

    // The theme panel opens over the screen (this build has none); the box hides until it closes.
    MsgMgr::Instance()->Send(Msg::UI::ON_BTN_MAIN_THEME_CLICKED);
    // The box is hidden by the request itself, so the closing message alone has to bring it back.
    EXPECT_FALSE(panel->ViewCtrl()->IsCoinBoxShown());
    MsgMgr::Instance()->Send(Msg::UI::ON_THEME_PANEL_EXIT_WITH_CONTENT_THEME_CHOSEN);
    EXPECT_TRUE(panel->ViewCtrl()->IsCoinBoxShown());
}

TEST_F(MainPanelTest, TheTrophyRoomButtonIsShownOnceAnyTrophyIsOwned) {
    DataMgr* data = DataMgr::Instance();
    ASSERT_NE(Open(), nullptr);
    EXPECT_FALSE(panel->ViewCtrl()->IsTrophyRoomButtonShown());
    data->SetClassicTrophyDict({{50, START}});
    panel->RefreshTrophyRoomButtonState();
    EXPECT_TRUE(panel->ViewCtrl()->IsTrophyRoomButtonShown());
    // The classic record is emptied first, so the button can be shown for the challenge trophy
    // alone.
    data->SetClassicTrophyDict({});
    data->SetChallengeTrophyDict({{3, START}});
    panel->RefreshTrophyRoomButtonState();
    EXPECT_TRUE(panel->ViewCtrl()->IsTrophyRoomButtonShown());
    // The trophies fly to where the button is.
    DataMgr::Instance()->SetClassicLevel(51);
    // Level 51 is past 50 and no classic trophy is owned, so one is due; collecting it fills in
    // the position the popup aims at.
    ASSERT_TRUE(panel->TryCollectClassicTrophy({}));
    const Vector2 button = panel->ViewCtrl()->TrophyRoomButtonTrans()->Transform().WorldPosition();
    EXPECT_FLOAT_EQ(Model_TrophyGetPanel::Instance()->TrophyTargetPosition.x, button.x);
    EXPECT_FLOAT_EQ(Model_TrophyGetPanel::Instance()->TrophyTargetPosition.y, button.y);
}

// Green must lead red by more than 40 and blue by more than 20, so white, grey and faint tints
// fail. For example, (100, 150, 120) passes, while (100, 150, 130) does not, as 150 is not above
// 150.
bool IsGreen(Pixel p) {
    return p.g > p.r + 40 && p.g > p.b + 20;
}

// Checks the mask twice: by the rectangle the bar reports as visible, and by pixels read from the
// drawn frame.
TEST_F(MainPanelTest, TheProgressBarIsDrawnOnlyInsideItsMask) {
    DataMgr::Instance()->SetClassicLevel(26);  // half way to 50
    ASSERT_NE(Open(), nullptr);
    GameObject* mask =
        panel->ClassicCardCtrl()->GetGameObject()->FindChild("Progress/TextureProgressBar/IMG_BarMask");
    ASSERT_NE(mask, nullptr);
    const auto* bar = mask->FindChild("IMG_Bar")->GetComponent<MaskedBarImage>();
    ASSERT_NE(bar, nullptr);
    Vector2 min;
    Vector2 size;
    // The rectangle is in the bar's own space. Adding the bar's local position turns it into the
    // mask's space, where the left edge lies at minus half the width.
    bar->VisibleRect(min, size);
    const float width = mask->Transform().RectSize().x;
    EXPECT_NEAR(size.x, width * 0.5f, 0.01f);
    EXPECT_NEAR(min.x + bar->GetGameObject()->Transform().LocalPosition().x, -width * 0.5f, 0.01f)
        << "the part shown starts at the mask's left edge";

    const Vector2 centre = EventSystem::ScreenCenterOf(*mask, engine.Width(), engine.Height());
    // World units are the screen's pixels.
    const float pixels = width * mask->Transform().WorldScaleX();
    const int y = static_cast<int>(centre.y);

    // The mask reaches from -0.5 to 0.5 of its width around the centre and is filled up to 0. So
    // -0.3 lies in the filled half, 0.3 in the empty half and -0.75 outside the mask.
    EXPECT_TRUE(IsGreen(ReadPixel(engine, static_cast<int>(centre.x - pixels * 0.3f), y)));
    EXPECT_FALSE(IsGreen(ReadPixel(engine, static_cast<int>(centre.x + pixels * 0.3f), y)));
    // Slid half out of the mask, the bar's left half would lie here; the mask keeps it unseen.
    EXPECT_FALSE(IsGreen(ReadPixel(engine, static_cast<int>(centre.x - pixels * 0.75f), y)));

    // The two ends of the range: level 1 of 50 has nothing behind it and shows no bar at all,
    // while 60 of 50 is held at the full width of the mask.
    panel->ClassicCardCtrl()->SetProgress(1, 50);
    bar->VisibleRect(min, size);
    EXPECT_FLOAT_EQ(size.x, 0.0f);
    panel->ClassicCardCtrl()->SetProgress(60, 50);
    bar->VisibleRect(min, size);
    EXPECT_NEAR(size.x, width, 0.01f);
}

}  // namespace
