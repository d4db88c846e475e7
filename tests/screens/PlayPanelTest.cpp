// The play screen on the fixed clock: the prop state rule, paying from stock, coins or an ad,
// forbiddance while pouring, skip, the theme request and the coin box around the win popup.
#include <gtest/gtest.h>

#include "app/LevelShortcut.h"
#include "framework/Model_Message.h"
#include "framework/MsgTrace.h"
#include "framework/UIMgr.h"
#include "engine/ui/Text.h"
#include "game/DataMgr.h"
#include "puzzle/BaseSortMgr.h"
#include "puzzle/Controller_Container.h"
#include "screens/play/Controller_MainPlayPanel.h"
#include "screens/widgets/CoinBoxCtrl.h"
#include "tests/screens/ScreenFixture.h"

namespace {

using PropType = Model_MainPlayPanel::PropButtonType;
using PropState = Model_MainPlayPanel::PropButtonState;

// Opens a classic level with the coins and hint stock a test has set beforehand, then records the
// names of the messages sent from there on.
class PlayPanelTest : public ScreenTest {
protected:
    // Coins and stock are written before the level opens, so the first prop states are already
    // worked out from them. The sink is set after the opening has had 1.5 s to finish, which keeps
    // the opening's messages out of the record.
    void Open(int level = 1) {
        DataMgr::Instance()->SetCoinNum(coins);
        DataMgr::Instance()->SetRemindPropNum(remindStock);
        rules = LevelShortcut::Open({Model_Sort::GameMode::CLASSIC, 1, level});
        ASSERT_NE(rules, nullptr);
        // The rules and the play panel are components of the same object, so one leads to the
        // other.
        panel = rules->GetGameObject()->GetComponent<Controller_MainPlayPanel>();
        ASSERT_NE(panel, nullptr);
        engine.StepSeconds(1.5);
        MsgTrace::SetSink([this](const std::string& line) { sent.push_back(line.substr(4, line.find(' ', 4) - 4)); });
    }
    void TearDown() override {
        MsgTrace::SetSink(nullptr);
        ScreenTest::TearDown();
    }
    // Reads the state from the shared model, which the panel keeps up to date, while CountText
    // reads what the button really shows.
    PropState State(PropType type) const { return Model_MainPlayPanel::Instance()->PropButtonInfoDict[type].state; }
    std::string CountText(PropType type) const { return panel->ViewCtrl()->PropButton(type)->CountText(); }
    bool Sent(const std::string& name) const { return std::find(sent.begin(), sent.end(), name) != sent.end(); }
    void Click(const char* path) {
        GameObject* node = panel->GetGameObject()->FindChild(path);
        ASSERT_NE(node, nullptr) << path;
        engine.Events().Click(EventSystem::ScreenCenterOf(*node, engine.Width(), engine.Height()));
        engine.Step();
    }

    // Set these two before calling Open; later changes to the fields have no effect on the game's
    // data.
    int coins = 0;
    int remindStock = 0;
    BaseSortMgr* rules = nullptr;
    Controller_MainPlayPanel* panel = nullptr;
    std::vector<std::string> sent;
};

TEST_F(PlayPanelTest, APropsStateFollowsForbiddanceThenStockThenCoinsThenAds) {
    Open();
    struct Case {
        int stock, cost, coins;
        bool forbidden;
        PropState state;
        const char* count;
    };
    // Each row settles one step of the order. Being forbidden wins over 3 in stock and 500 coins;
    // stock wins over coins; 100 coins just meet a price of 100, while 99 fall back to an ad. A
    // price of 0 can be paid with 0 coins.
    const Case cases[] = {
        {3, 100, 500, true, PropState::DISABLE, ""},          {3, 100, 0, false, PropState::SUFFICIENT_STOCK, "x3"},
        {0, 100, 100, false, PropState::USE_BY_COIN, "100"},  {0, 100, 99, false, PropState::USE_BY_AD, ""},
        {0, 0, 0, false, PropState::USE_BY_COIN, "0"},        {1, 100, 500, false, PropState::SUFFICIENT_STOCK, "x1"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(panel->CheckSinglePropButtonState(PropType::REMIND_NEXT, c.stock, c.cost, c.coins, c.forbidden),
                  c.state)
            << c.stock << " " << c.cost << " " << c.coins << " " << c.forbidden;
        // The check also writes the button's count, so the text belongs to the row just checked:
        // "x3" for stock, the bare price for coins and nothing for an ad or a disabled button.
        EXPECT_EQ(CountText(PropType::REMIND_NEXT), c.count);
    }
}

// The hint costs 100, so 150 coins pay for one and leave 50, too few for a second.
TEST_F(PlayPanelTest, AHintIsPaidWithCoinsWhenTheStockIsOutAndThenAsksForAnAd) {
    coins = 150;
    Open();
    ASSERT_EQ(State(PropType::REMIND_NEXT), PropState::USE_BY_COIN);
    EXPECT_EQ(CountText(PropType::REMIND_NEXT), "100");
    Click("BUT_RemindNext");
    EXPECT_EQ(DataMgr::Instance()->CoinNum(), 50);
    EXPECT_TRUE(Sent(Model_Message::Game::ON_PROP_REMIND_USE_START));
    // Allowed again once the hint is over: 50 coins buy nothing, so an ad it is.
    MsgMgr::Instance()->Send(Model_Message::Game::ON_PROP_REMIND_USE_FINISHED);
    EXPECT_EQ(State(PropType::REMIND_NEXT), PropState::USE_BY_AD);
    EXPECT_EQ(CountText(PropType::REMIND_NEXT), "");
    sent.clear();
    Click("BUT_RemindNext");  // no ad is ready: nothing paid, nothing used, the banner is asked for
    EXPECT_EQ(DataMgr::Instance()->CoinNum(), 50);
    EXPECT_TRUE(Sent(Model_Message::Web::ON_ADS_NOT_READY));
    EXPECT_FALSE(Sent(Model_Message::Game::ON_PROP_REMIND_USE_START));
}

TEST_F(PlayPanelTest, StockIsSpentBeforeCoinsAndEveryPropWaitsWhileAnythingPours) {
    coins = 500;
    remindStock = 3;
    Open();
    EXPECT_EQ(CountText(PropType::REMIND_NEXT), "x3");
    EXPECT_EQ(State(PropType::BACK_PRESTEP), PropState::DISABLE) << "nothing to undo at the start";
    Click("BUT_RemindNext");
    // One hint comes off the stock and the 500 coins stay untouched, although they would have paid
    // for it.
    EXPECT_EQ(DataMgr::Instance()->RemindPropNum(), 2);
    EXPECT_EQ(DataMgr::Instance()->CoinNum(), 500);
    engine.StepSeconds(0.5);

    // A pour: all three wait, then each returns to its own state.
    const auto& tubes = rules->ContainerCtrlList();
    // The first click picks tube 0 and the second names tube 3 as the target. The check 0.1 s
    // later falls in the middle of the pour, when the props must wait.
    MsgMgr::Instance()->Send(Model_Message::Game::ON_CONTAINER_CLICK, tubes[0].Get());
    engine.StepSeconds(0.2);
    MsgMgr::Instance()->Send(Model_Message::Game::ON_CONTAINER_CLICK, tubes[3].Get());
    engine.StepSeconds(0.1);
    for (const PropType type : Model_MainPlayPanel::PROP_BUTTON_TYPES) {
        EXPECT_EQ(State(type), PropState::DISABLE) << static_cast<int>(type);
    }
    // Two seconds are enough for the pour to end. The coins then decide the state of the two props
    // checked, as 500 cover their prices.
    engine.StepSeconds(2.0);
    EXPECT_EQ(State(PropType::BACK_PRESTEP), PropState::USE_BY_COIN);  // the pour can be undone now
    EXPECT_EQ(State(PropType::ADD_CONTAINER), PropState::USE_BY_COIN);
}

// The price is 200: exactly 200 coins are taken down to 0, while 199 are left as they are and the
// level stays.
TEST_F(PlayPanelTest, SkipTakesItsExactPriceOrNothing) {
    struct Case {
        int coins;
        bool skipped;
    };
    for (const Case c : {Case{200, true}, Case{199, false}}) {
        SCOPED_TRACE(c.coins);
        coins = c.coins;
        // The screen is opened for the first row alone. The second row goes on with the level the
        // skip led to, so its coins are set through the data and its starting level is read anew.
        if (panel == nullptr) {
            Open();
        }
        DataMgr::Instance()->SetCoinNum(c.coins);
        const int level = DataMgr::Instance()->ClassicLevel();
        sent.clear();
        Click("BUT_Skip");
        EXPECT_EQ(DataMgr::Instance()->CoinNum(), c.skipped ? 0 : c.coins);
        EXPECT_EQ(DataMgr::Instance()->ClassicLevel(), c.skipped ? level + 1 : level);
        EXPECT_EQ(Sent(Model_Message::Game::ON_GAME_LEVEL_SKIP_NOT_ENOUGH_COIN), !c.skipped);
        // Gives the next level time to start before the next row taps again.
        engine.StepSeconds(1.5);
    }
}

// The refusal has to send its own message, which the reminder banner answers, and must not hide
// the coin box as an opened theme panel would.
TEST_F(PlayPanelTest, TheThemeButtonIsRefusedOnAPeekOnlyLevelAndTheCoinBoxStays) {
    Open(20);  // the first classic level with hidden layers
    ASSERT_TRUE(DataMgr::Instance()->IsContainerOnlyShowPeek());
    Click("BUT_Theme");
    EXPECT_TRUE(Sent(Model_Message::UI::ON_THEME_PANEL_TRY_OPEN_FROM_PLAY_FAILED));
    EXPECT_FALSE(Sent(Model_Message::UI::ON_THEME_PANEL_TRY_OPEN_FROM_PLAY_SUCCESS));
    EXPECT_TRUE(panel->CoinBox()->GetGameObject()->ActiveSelf());
}

TEST_F(PlayPanelTest, TheBubbleSaysNoWayOutForTheWarningAndNoMoreMovesOtherwise) {
    Open();
    UICtrl_MainPlayPanel* view = panel->ViewCtrl();
    GameObject* word = panel->GetGameObject()->FindChild("BUT_Add/ButtonReminder/TEXT_RemindWord");
    ASSERT_NE(word, nullptr);
    const auto text = [word] { return word->GetComponent<Text>()->GetText(); };
    // The text the bubble holds before any event is kept as the reference for the "no more moves"
    // wording.
    const std::string noMoreMoves = text();
    EXPECT_FALSE(view->IsNoMoreMoveRemindShown());
    // The steps run in order on one screen. Having a move again hides the bubble but leaves its
    // words alone, so the second row still expects the warning. Later rows switch between the two
    // wordings while the bubble is up, to show that neither sticks.
    const struct {
        const std::string* message;
        bool shown;
        LocalizationData::ContentType words;
    } steps[] = {
        {&Model_Message::Game::ON_AUTO_CHECK_NO_WAY_OUT, true, LocalizationData::ContentType::TIP_NO_WAY_OUT},
        {&Model_Message::Game::ON_AUTO_CHECK_HAVE_MOVE, false, LocalizationData::ContentType::TIP_NO_WAY_OUT},
        {&Model_Message::Game::ON_AUTO_CHECK_NO_MORE_MOVE, true, LocalizationData::ContentType::TIP_NO_MOVE},
        {&Model_Message::Game::ON_AUTO_CHECK_NO_WAY_OUT, true, LocalizationData::ContentType::TIP_NO_WAY_OUT},
        {&Model_Message::Game::ON_NEXT_STEP_SOLVE_COMPLETE_WITH_NO_RESULT, true,
         LocalizationData::ContentType::TIP_NO_MOVE},
    };
    for (const auto& step : steps) {
        MsgMgr::Instance()->Send(*step.message);
        EXPECT_EQ(view->IsNoMoreMoveRemindShown(), step.shown) << *step.message;
        EXPECT_EQ(view->NoMoreMoveRemindText(), step.words) << *step.message;
        if (step.words == LocalizationData::ContentType::TIP_NO_MOVE) {
            EXPECT_EQ(text(), noMoreMoves) << *step.message;
        } else {
            EXPECT_EQ(text(), "No way out from here: undo or restart") << *step.message;
        }
    }
    // A new level must start without the bubble that the last step left showing.
    MsgMgr::Instance()->Send(Model_Message::Game::ON_GAME_LEVEL_START);
    EXPECT_FALSE(view->IsNoMoreMoveRemindShown());
}

// The mask goes up when the finishing animation starts and the box hides when that animation is
// complete. The end of the coin count brings the box back at once, while the mask is checked a
// frame later.
TEST_F(PlayPanelTest, TheWinMaskGoesUpAndTheCoinBoxHidesWhileTheWinPopupCountsItsReward) {
    Open();
    MsgMgr::Instance()->Send(Model_Message::Game::ON_GAME_SORT_FINISH_ANIM_START);
    EXPECT_TRUE(panel->ViewCtrl()->IsMaskShown());
    MsgMgr::Instance()->Send(Model_Message::Game::ON_GAME_SORT_FINISH_ANIM_COMPLETE);
    EXPECT_FALSE(panel->CoinBox()->GetGameObject()->ActiveSelf());
    MsgMgr::Instance()->Send(Model_Message::UI::ON_ANIM_COIN_COLLECTED_FINISHED);
    EXPECT_TRUE(panel->CoinBox()->GetGameObject()->ActiveSelf());
    engine.Step();
    EXPECT_FALSE(panel->ViewCtrl()->IsMaskShown()) << "the next level's start takes the mask down";
}

TEST_F(PlayPanelTest, HomeFromTheSettingsHidesThePlayScreenWithItsLevelAndAModeCardRebuildsIt) {
    Open(5);
    Click("BUT_Setting");
    // Lets the popup finish opening before its home button is tapped.
    engine.StepSeconds(0.6);
    ASSERT_TRUE(UIMgr::Instance()->GetUIExistState(Model_UI::UIType::POPUP_SETTING));
    // Holds on to the popup so that it can still be checked after the tap has hidden it.
    const Ref<GameObject> popup = Model_UI::Instance()->existUIObjDict[Model_UI::UIType::POPUP_SETTING];
    ASSERT_TRUE(popup);
    GameObject* home = popup->FindChild("IMG_Panel/BUT_Home");
    ASSERT_NE(home, nullptr);
    engine.Events().Click(EventSystem::ScreenCenterOf(*home, engine.Width(), engine.Height()));
    engine.Step();
    EXPECT_FALSE(panel->GetGameObject()->ActiveSelf());
    EXPECT_FALSE(popup->ActiveSelf());
    // Leaving for home keeps the level: both the rules and the saved progress still stand at 5.
    EXPECT_EQ(rules->CurrentLevel(), 5);
    EXPECT_EQ(DataMgr::Instance()->ClassicLevel(), 5);
    // What the main screen's classic card sends: the same screen and rules, the level built anew.
    MsgMgr::Instance()->Send(Model_Message::Game::ON_CLASSIC_GAME_START);
    EXPECT_TRUE(panel->GetGameObject()->ActiveSelf());
    EXPECT_EQ(rules->CurrentLevel(), 5);
    // The same panel is still on the rules' object, so the screen was reused and not created a
    // second time.
    EXPECT_EQ(rules->GetGameObject()->GetComponent<Controller_MainPlayPanel>(), panel);
}

}  // namespace
