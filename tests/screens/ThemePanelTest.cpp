// Content themes on the fixed clock: the card state over player records and how each state shows,
// buying at the price and one coin short, the theme-get popup, the trial theme on its level and
// the chosen theme after it, the refusal on a peek-only level, and the panel's single page.
#include <gtest/gtest.h>

#include <algorithm>

#include "app/LevelShortcut.h"
#include "framework/Model_Message.h"
#include "framework/MsgTrace.h"
#include "framework/UIMgr.h"
#include "game/DataMgr.h"
#include "game/PlainPrefsMgr.h"
#include "puzzle/BaseSortMgr.h"
#include "puzzle/Controller_Container.h"
#include "puzzle/Controller_Content.h"
#include "screens/play/Controller_MainPlayPanel.h"
#include "screens/theme/Controller_ThemeCard.h"
#include "screens/theme/Controller_ThemeGetPanel.h"
#include "screens/theme/Controller_ThemePanel.h"
#include "screens/theme/Model_ThemePanel.h"
#include "screens/widgets/NormalButtonStateCtrl.h"
#include "tests/screens/ScreenFixture.h"

namespace {

using UIType = Model_UI::UIType;
using Msg = Model_Message;
using LockState = Model_ThemeCard::LockState;
using ThemeType = Model_Content::ThemeType;
using GameMode = Model_Sort::GameMode;

// Checks the content themes from the rule that gives a card its state up to the tubes drawn in a
// level. Tests put the player's progress, coins and owned themes straight into DataMgr, then act
// through clicks or messages. OpenPanel() makes the panel that fills the model's card list, and
// Card() reads that list, so cards are looked up after the panel was opened. SetUp also listens to
// the message trace, and Sent() searches the names collected there. The last test needs no game,
// since it calls the page calculation on its own.
class ThemePanelTest : public ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        // The first frame runs before the trace is listened to, so the messages of the start-up
        // stay out of `sent`.
        engine.Step();
        // Takes the message name out of a trace line: it starts at index 4 and runs to the next
        // space. With a space at index 10 the length is 10 - 4 = 6. With no space, find gives
        // npos, the length is huge, and substr takes the rest of the line.
        MsgTrace::SetSink([this](const std::string& line) { sent.push_back(line.substr(4, line.find(' ', 4) - 4)); });
    }
    void TearDown() override {
        // The sink holds a pointer to this fixture, so it is removed before the fixture is taken
        // down.
        MsgTrace::SetSink(nullptr);
        ScreenTest::TearDown();
    }
    // The list is not cleared during a test, so this tells that a message was sent at some point
    // since SetUp, not when or how often.
    bool Sent(const std::string& name) const { return std::find(sent.begin(), sent.end(), name) != sent.end(); }
    // Finds a hidden screen too; Shown() adds the test for being visible.
    static GameObject* Screen(UIType type) {
        const auto& screens = Model_UI::Instance()->existUIObjDict;
        const auto it = screens.find(type);
        return it != screens.end() ? it->second.Get() : nullptr;
    }
    static bool Shown(UIType type) {
        const GameObject* screen = Screen(type);
        return screen != nullptr && screen->ActiveInHierarchy();
    }
    // The panel as the main screen's theme button opens it.
    Controller_ThemePanel* OpenPanel() {
        // Sends the button's message instead of clicking, so no main screen has to be on display.
        // The result is null when the flow made no panel.
        MsgMgr::Instance()->Send(Msg::UI::ON_BTN_MAIN_THEME_CLICKED);
        engine.Step();
        GameObject* screen = Screen(UIType::PANEL_THEME);
        return screen != nullptr ? screen->GetComponent<Controller_ThemePanel>() : nullptr;
    }
    // Indices start at 0 and must not be negative; past the end the result is null. The card at
    // index i carries theme i + 1, so Card(1) is TYPE_2.
    static Controller_ThemeCard* Card(int index) {
        const auto& cards = Model_ThemePanel::Instance()->themeCardList;
        return index < static_cast<int>(cards.size()) ? cards[static_cast<std::size_t>(index)].Get() : nullptr;
    }
    void Click(GameObject* node) {
        // A failed assertion leaves this helper only, and the calling test goes on. The test's own
        // checks have to notice that nothing was clicked.
        ASSERT_NE(node, nullptr);
        engine.Events().Click(EventSystem::ScreenCenterOf(*node, engine.Width(), engine.Height()));
        engine.Step();
    }
    BaseSortMgr* PlayClassic(int level) {
        BaseSortMgr* rules = LevelShortcut::Open({GameMode::CLASSIC, 1, level});
        // Gives the level time to start before its tubes are looked at.
        engine.StepSeconds(1.5);
        return rules;
    }
    static std::vector<ThemeType> TubeThemes(const BaseSortMgr* rules) {
        std::vector<ThemeType> themes;
        for (const Ref<Controller_Container>& tube : rules->ContainerCtrlList()) {
            // A tube without content is listed as NULL_ instead of being skipped, so AllIn() fails
            // for it.
            themes.push_back(tube && tube->ContentCtrl() ? tube->ContentCtrl()->GetThemeType() : ThemeType::NULL_);
        }
        return themes;
    }
    static bool AllIn(const std::vector<ThemeType>& themes, ThemeType theme) {
        // all_of is true for an empty list, so without the first check a level with no tubes would
        // pass.
        return !themes.empty() && std::all_of(themes.begin(), themes.end(), [theme](ThemeType t) { return t == theme; });
    }

    std::vector<std::string> sent;
};

TEST_F(ThemePanelTest, TheCardStateFollowsOwnershipTheConditionAndTheCoins) {
    // One player record and the state expected for one card. Inside this test the name hides the
    // fixture's Record() method.
    struct Record {
        const char* what;
        std::vector<int> owned;
        int coins;
        int challengeTop;
        int classicLevel;
        int index;
        LockState expected;
    };
    // Neighbouring rows sit on either side of a limit: challenge level 19 against 20, and 1999
    // coins against 2000. Others cross the conditions over, so classic level 80 does nothing for
    // card 3, which waits for a challenge level. In the last row coins and challenge progress are
    // ample, and classic level 79 alone keeps the card locked.
    const Record records[] = {
        {"the free theme of a new player", {}, 0, 1, 1, 0, LockState::UNLOCKED},
        {"challenge level 20 not reached", {0}, 5000, 19, 1, 1, LockState::LOCKED},
        {"condition met, one coin short", {0}, 1999, 20, 1, 1, LockState::TO_UNLOCK_AD},
        {"condition met, exactly the price", {0}, 2000, 20, 1, 1, LockState::TO_UNLOCK_COIN},
        {"owned without progress or coins", {0, 1}, 0, 1, 1, 1, LockState::UNLOCKED},
        {"classic progress opens a classic theme", {0}, 2500, 1, 20, 2, LockState::TO_UNLOCK_COIN},
        {"classic progress does not open a challenge theme", {0}, 2500, 1, 80, 3, LockState::LOCKED},
        {"the last theme at classic 79", {0}, 9000, 100, 79, 8, LockState::LOCKED},
    };
    DataMgr* data = DataMgr::Instance();
    for (const Record& r : records) {
        SCOPED_TRACE(r.what);
        // All four inputs are set in each row, so nothing carries over from the row before.
        data->SetContentThemeUnlockedList(r.owned);
        data->SetCoinNum(r.coins);
        data->SetChallengeTopLevel(r.challengeTop);
        data->SetClassicLevel(r.classicLevel);
        // The check is static and reads the player's data, so no panel has to be open.
        const Model_ThemeCard::State state =
            Controller_ThemePanel::CheckThemeCardState(Model_ThemeCard::CardType::CONTENT, r.index);
        EXPECT_EQ(state.lockState, r.expected);
        // Only a locked card carries what it waits for.
        EXPECT_EQ(state.unlockCondition.has_value(), r.expected == LockState::LOCKED);
        if (state.unlockCondition) {
            // The conditions are keyed by theme, which is one more than the card index: card 1
            // looks up TYPE_2.
            EXPECT_EQ(*state.unlockCondition, DataMgr::THEME_UNLOCK_CONDITION_DICT.at(static_cast<ThemeType>(r.index + 1)));
        }
    }
}

TEST_F(ThemePanelTest, EachStateShowsItsTipPriceAndButton) {
    DataMgr* data = DataMgr::Instance();
    // One player who shows all the looks below at once: card 4 is owned, card 1 has its condition
    // met and exactly the price in coins, card 3 still waits for challenge level 40 and card 6 for
    // classic level 60.
    data->SetContentThemeUnlockedList({0, 4});
    data->SetChallengeTopLevel(20);
    data->SetClassicLevel(20);
    data->SetCoinNum(2000);
    Controller_ThemePanel* panel = OpenPanel();
    ASSERT_NE(panel, nullptr);
    ASSERT_EQ(Model_ThemePanel::Instance()->themeCardList.size(), 9u);
    struct Look {
        int index;
        LockState state;
        // `buttonEnabled` is compared only where the button is shown, and `tipText` only where the
        // tip is.
        bool price, tip, button, buttonEnabled;
        const char* tipText;
    };
    const Look looks[] = {
        {4, LockState::UNLOCKED, false, true, false, false, "Owned"},
        {1, LockState::TO_UNLOCK_COIN, true, false, true, true, ""},
        {3, LockState::LOCKED, false, true, false, false, "Challenge\nlevel 40"},
        {6, LockState::LOCKED, false, true, false, false, "Classic\nlevel 60"},
    };
    for (const Look& look : looks) {
        SCOPED_TRACE(look.index);
        const Controller_ThemeCard* card = Card(look.index);
        ASSERT_NE(card, nullptr);
        const UICtrl_ThemeCard* view = card->ViewCtrl();
        EXPECT_EQ(card->State().lockState, look.state);
        EXPECT_EQ(view->IsPriceShown(), look.price);
        EXPECT_EQ(view->IsTipShown(), look.tip);
        EXPECT_EQ(view->IsUnlockButtonShown(), look.button);
        if (look.button) {
            EXPECT_EQ(card->UnlockButtonCtrl()->IsEnable(), look.buttonEnabled);
        }
        if (look.tip) {
            EXPECT_EQ(view->TipText()->GetText(), look.tipText);
        }
        // Checked for each row, including those where the price is hidden, because the text is
        // filled in whatever the state.
        EXPECT_EQ(view->PriceText()->GetText(), "2000");
        // Every card carries a live tube in its own theme.
        ASSERT_NE(card->ContentContainer(), nullptr);
        EXPECT_EQ(card->ContentContainer()->ContentCtrl()->GetThemeType(), static_cast<ThemeType>(look.index + 1));
    }
    // One coin less: the buy buttons stay, but can no longer be pressed.
    data->SetCoinNum(1999);
    // The panel stays open here, so its cards and coin text must follow the new amount by
    // themselves within this time.
    engine.StepSeconds(1.1);
    EXPECT_EQ(Card(1)->State().lockState, LockState::TO_UNLOCK_AD);
    EXPECT_TRUE(Card(1)->ViewCtrl()->IsUnlockButtonShown());
    EXPECT_FALSE(Card(1)->UnlockButtonCtrl()->IsEnable());
    EXPECT_EQ(panel->ViewCtrl()->CoinText(), "1999");
}

TEST_F(ThemePanelTest, BuyingWithExactlyThePriceOwnsChoosesAndShowsTheTheme) {
    DataMgr* data = DataMgr::Instance();
    data->SetChallengeTopLevel(20);
    data->SetCoinNum(2000);
    Controller_ThemePanel* panel = OpenPanel();
    ASSERT_NE(panel, nullptr);
    // This one click takes the coins, adds the theme to the owned list and chooses it; no separate
    // choice follows.
    Click(Card(1)->ViewCtrl()->GetUnlockButtonTransform());
    EXPECT_EQ(data->CoinNum(), 0);
    const std::vector<int> owned = data->ContentThemeUnlockedList();
    EXPECT_EQ(owned, (std::vector<int>{0, 1}));
    EXPECT_EQ(data->ContentThemeChosenIndex(), 1);
    EXPECT_EQ(Card(1)->State().lockState, LockState::UNLOCKED);
    EXPECT_TRUE(Card(1)->State().isChosen);
    EXPECT_TRUE(Sent(Msg::UI::ON_THEME_CARD_UNLOCKED));
    // The theme-get popup does not have to be there at once; it gets 0.6 seconds to appear.
    engine.StepSeconds(0.6);
    ASSERT_TRUE(Shown(UIType::POPUP_THEME_GET));
    const auto* popup = Screen(UIType::POPUP_THEME_GET)->GetComponent<Controller_ThemeGetPanel>();
    ASSERT_NE(popup->ShownCard(), nullptr);
    // The popup shows a card of its own, which must carry the theme just bought: card index 1, so
    // TYPE_2.
    EXPECT_EQ(popup->ShownCard()->Theme(), ThemeType::TYPE_2);
    EXPECT_TRUE(popup->ShownCard()->State().isChosen);

    // Continue, then close: the bought theme is the one in use.
    Click(Screen(UIType::POPUP_THEME_GET)->FindChild("IMG_Panel/BUT_Continue"));
    EXPECT_FALSE(Shown(UIType::POPUP_THEME_GET));
    Click(Screen(UIType::PANEL_THEME)->FindChild("BUT_Back"));
    EXPECT_FALSE(Shown(UIType::PANEL_THEME));
    // The theme in use is read after the panel has closed, since closing is the step that settles
    // it.
    EXPECT_EQ(data->UsingContentTheme(), ThemeType::TYPE_2);
}

// The theme and the coins live in two stores, each write committed on its own: the theme must be
// on disk before the coins are taken, so that a kill between the two commits leaves the player
// the theme (and the coins), never the coins spent on nothing.
TEST_F(ThemePanelTest, APurchaseCommitsTheThemeBeforeItTakesTheCoins) {
    DataMgr* data = DataMgr::Instance();
    data->SetChallengeTopLevel(20);
    data->SetCoinNum(2000);
    ASSERT_NE(OpenPanel(), nullptr);
    // Listens for the coin change and looks at the theme store from inside that callback, while
    // the purchase is still running. A look after the click would see both stores finished and
    // could not tell their order.
    struct Witness {
        bool themeStoredWhenCoinsTaken = false;
        bool coinsTaken = false;
        void OnCoins() {
            // Reacts once, at the first change that leaves 0 coins; later messages cannot
            // overwrite what was seen then.
            if (!coinsTaken && DataMgr::Instance()->CoinNum() == 0) {
                coinsTaken = true;
                const auto& owned = PlainPrefsMgr::Prefs();
                // Both halves are needed. No pending writes would also be true if the theme had
                // not been written at all, and a higher commit count alone could come from another
                // write while the theme was still waiting.
                themeStoredWhenCoinsTaken = !owned.HasPendingWrites() && owned.CommitCount() > themeCommitsBefore;
            }
        }
        std::uint64_t themeCommitsBefore = 0;
    } witness;
    // Taken after the progress is set and the panel is open, so commits made up to here do not
    // count as the purchase.
    witness.themeCommitsBefore = PlainPrefsMgr::Prefs().CommitCount();
    MsgMgr::Instance()->Register(Msg::Data::ON_COIN_NUM_CHANGED, &witness, &Witness::OnCoins);
    Click(Card(1)->ViewCtrl()->GetUnlockButtonTransform());
    // The witness lives on the stack, so it is taken off the list before the test ends and its
    // address goes stale.
    MsgMgr::Instance()->Remove(Msg::Data::ON_COIN_NUM_CHANGED, &witness, &Witness::OnCoins);
    // Without this, coins that were never taken would look like a wrong order in the next check.
    ASSERT_TRUE(witness.coinsTaken);
    EXPECT_TRUE(witness.themeStoredWhenCoinsTaken);
    EXPECT_EQ(data->ContentThemeUnlockedList(), (std::vector<int>{0, 1}));
}

TEST_F(ThemePanelTest, OneCoinShortBuysNothing) {
    DataMgr* data = DataMgr::Instance();
    data->SetChallengeTopLevel(20);
    data->SetCoinNum(1999);
    ASSERT_NE(OpenPanel(), nullptr);
    Click(Card(1)->ViewCtrl()->GetUnlockButtonTransform());
    // The handler refuses too when the unlock message comes without the button.
    MsgMgr::Instance()->Send(Msg::UI::ON_BTN_THEME_CARD_UNLOCK_CLICKED, Card(1)->GetGameObject());
    // As long as the successful purchase waits for its popup, so the popup's absence below means
    // it is not coming.
    engine.StepSeconds(0.6);
    EXPECT_EQ(data->CoinNum(), 1999);
    EXPECT_EQ(data->ContentThemeUnlockedList(), (std::vector<int>{0}));
    EXPECT_FALSE(Sent(Msg::UI::ON_THEME_CARD_UNLOCKED));
    EXPECT_FALSE(Shown(UIType::POPUP_THEME_GET));
    // A card that is neither owned nor lent cannot be chosen.
    MsgMgr::Instance()->Send(Msg::UI::ON_IMG_THEME_CARD_CLICKED, Card(1)->GetGameObject());
    EXPECT_FALSE(Card(1)->State().isChosen);
}

TEST_F(ThemePanelTest, TheTrialThemeIsLentOnItsLevelAndTheChosenOneReturnsAfterIt) {
    DataMgr* data = DataMgr::Instance();
    // Owns the first and third themes with the third chosen, so the trial theme, the second, is
    // one this player does not have.
    data->SetContentThemeUnlockedList({0, 2});
    data->SetContentThemeChosenIndex(2);
    BaseSortMgr* rules = PlayClassic(8);
    ASSERT_NE(rules, nullptr);
    // The lent theme wins over the stored choice: the tubes show TYPE_2 although index 2, TYPE_3,
    // is chosen.
    EXPECT_TRUE(AllIn(TubeThemes(rules), ThemeType::TYPE_2));
    auto* play = rules->GetGameObject()->GetComponent<Controller_MainPlayPanel>();
    EXPECT_TRUE(play->ViewCtrl()->IsThemeExpRemindShown());

    Click(rules->GetGameObject()->FindChild("BUT_Theme"));
    ASSERT_TRUE(Shown(UIType::PANEL_THEME));
    EXPECT_TRUE(Card(1)->State().isTrying);
    EXPECT_TRUE(Card(1)->State().isChosen);
    EXPECT_TRUE(Card(1)->ViewCtrl()->IsTryingShown());
    EXPECT_FALSE(Card(2)->State().isChosen);
    // Choosing the lent theme is never stored; choosing an owned one is.
    MsgMgr::Instance()->Send(Msg::UI::ON_IMG_THEME_CARD_CLICKED, Card(0)->GetGameObject());
    EXPECT_EQ(data->ContentThemeChosenIndex(), 0);
    MsgMgr::Instance()->Send(Msg::UI::ON_IMG_THEME_CARD_CLICKED, Card(1)->GetGameObject());
    EXPECT_TRUE(Card(1)->State().isChosen);
    EXPECT_EQ(data->ContentThemeChosenIndex(), 0);
    MsgMgr::Instance()->Send(Msg::UI::ON_IMG_THEME_CARD_CLICKED, Card(2)->GetGameObject());
    EXPECT_EQ(data->ContentThemeChosenIndex(), 2);
    Click(Screen(UIType::PANEL_THEME)->FindChild("BUT_Back"));
    // The running level takes over the last choice when the panel closes: index 2 is TYPE_3, so
    // the trial and its reminder end without a new level.
    EXPECT_TRUE(AllIn(TubeThemes(rules), ThemeType::TYPE_3));
    EXPECT_FALSE(play->ViewCtrl()->IsThemeExpRemindShown());

    // The next level has no trial: the chosen theme is drawn.
    rules = PlayClassic(9);
    EXPECT_TRUE(AllIn(TubeThemes(rules), ThemeType::TYPE_3));
    // `play` was fetched on the first level and is used again here, so the test relies on the play
    // screen staying the same object from level to level.
    EXPECT_FALSE(play->ViewCtrl()->IsThemeExpRemindShown());
    // Once owned, the trial level lends nothing.
    data->SetContentThemeUnlockedList({0, 1, 2});
    // The same level that lent the theme above; now the chosen theme is drawn from the start.
    rules = PlayClassic(8);
    EXPECT_TRUE(AllIn(TubeThemes(rules), ThemeType::TYPE_3));
}

TEST_F(ThemePanelTest, APeekOnlyLevelKeepsTheFirstThemeAndRefusesThePanel) {
    DataMgr* data = DataMgr::Instance();
    data->SetContentThemeUnlockedList({0, 2});
    data->SetContentThemeChosenIndex(2);
    BaseSortMgr* rules = PlayClassic(20);  // the first classic level with hidden layers
    ASSERT_NE(rules, nullptr);
    ASSERT_TRUE(data->IsContainerOnlyShowPeek());
    // The player chose TYPE_3, but a level with hidden layers falls back to the first theme
    // without touching the stored choice.
    EXPECT_TRUE(AllIn(TubeThemes(rules), ThemeType::TYPE_1));
    Click(rules->GetGameObject()->FindChild("BUT_Theme"));
    EXPECT_FALSE(Shown(UIType::PANEL_THEME));
    EXPECT_TRUE(Shown(UIType::REMINDER_MIDDLE_BANNER));
    // From the settings popup too.
    Click(rules->GetGameObject()->FindChild("BUT_Setting"));
    engine.StepSeconds(0.6);
    ASSERT_TRUE(Shown(UIType::POPUP_SETTING));
    Click(Screen(UIType::POPUP_SETTING)->FindChild("IMG_Panel/BUT_Theme"));
    EXPECT_TRUE(Sent(Msg::UI::ON_THEME_PANEL_TRY_OPEN_FROM_SETTING_FAILED));
    EXPECT_FALSE(Shown(UIType::PANEL_THEME));
    // Two refused attempts must leave the tubes as they were.
    EXPECT_TRUE(AllIn(TubeThemes(rules), ThemeType::TYPE_1));
}

TEST_F(ThemePanelTest, NineThemesMakeOnePageThatDragsCannotTurn) {
    Controller_ThemePanel* panel = OpenPanel();
    ASSERT_NE(panel, nullptr);
    const Model_ThemePanel* model = Model_ThemePanel::Instance();
    EXPECT_EQ(model->showPageNum, 1);
    // The view has three page tabs ready, and only as many are switched on as there are pages to
    // show.
    EXPECT_TRUE(panel->ViewCtrl()->PageTab(0)->GetGameObject()->ActiveSelf());
    EXPECT_FALSE(panel->ViewCtrl()->PageTab(1)->GetGameObject()->ActiveSelf());
    EXPECT_FALSE(panel->ViewCtrl()->PageTab(2)->GetGameObject()->ActiveSelf());
    // Before any level of the run no card is highlighted.
    for (int i = 0; i < 9; ++i) {
        EXPECT_FALSE(Card(i)->State().isChosen) << i;
    }
    // A drag is played by hand: the position is set, then the matching handler is called, so each
    // handler finds the scroll where the finger would have left it. From 0.3 to 0.9 is far more
    // than a turn needs, yet with one page the index stays 0.
    panel->ViewCtrl()->SetHorizontalNormalizedPosition(0.3f);
    panel->HandleOnDragStart();
    panel->ViewCtrl()->SetHorizontalNormalizedPosition(0.9f);
    panel->HandleOnDragEnd();
    EXPECT_EQ(model->showPageIndex, 0);
    // Card 4 is the middle of the second row; card 8 the right of the third.
    const float width = panel->ViewCtrl()->ScrollViewWidth();
    // Nine cards lie in rows of three, so index 4 is in column 1 of row 1 and index 8 in column 2
    // of row 2, counting from 0. The numbers give a column step of 230 from the middle and a row
    // step of -800 + 480 = -320.
    EXPECT_FLOAT_EQ(panel->GetThemeCardLocalPosition(4).x, width / 2);
    EXPECT_FLOAT_EQ(panel->GetThemeCardLocalPosition(4).y, -480);
    EXPECT_FLOAT_EQ(panel->GetThemeCardLocalPosition(8).x, width / 2 + 230);
    EXPECT_FLOAT_EQ(panel->GetThemeCardLocalPosition(8).y, -800);
    // Closing with nothing chosen leaves no theme in use; the next level start picks one.
    Click(Screen(UIType::PANEL_THEME)->FindChild("BUT_Back"));
    EXPECT_EQ(DataMgr::Instance()->UsingContentTheme(), ThemeType::NULL_);
}

TEST(CardPages, ADragTurnsAPageOnlyPastATenthOfIt) {
    struct Case {
        float from, to;
        int page, pages, expected;
    };
    // Three pages: a page is 0.5 of the scroll, a tenth of it 0.05.
    const Case cases[] = {
        {0.0f, 0.06f, 0, 3, 1}, {0.0f, 0.04f, 0, 3, 0}, {0.5f, 0.44f, 1, 3, 0},
        {1.0f, 1.3f, 2, 3, 2},  {0.0f, -0.2f, 0, 3, 0}, {0.0f, 0.9f, 0, 1, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CardPageLayout::GetDragTargetPage(c.from, c.to, c.page, c.pages), c.expected)
            << c.from << " -> " << c.to << " on page " << c.page << " of " << c.pages;
    }
}

}  // namespace
