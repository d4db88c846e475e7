// The rating prompt: when the flow brings it (the eleventh win, again eleven wins after "later",
// never after rating), the stars and the rate button, and when the store page opens.
#include <gtest/gtest.h>

#include <vector>

#include "engine/render/Canvas.h"
#include "framework/Model_Message.h"
#include "game/DataMgr.h"
#include "game/Game.h"
#include "platform/DeploymentSettings.h"
#include "screens/rate/Controller_RatePanel.h"
#include "screens/rate/Model_Rate.h"
#include "screens/widgets/NormalButtonStateCtrl.h"
#include "tests/screens/PopupFixture.h"

namespace {

using Msg = Model_Message;

// Plays the rating prompt in the headless game and checks when it appears, what the stars and
// buttons do, and what reaches the store page. Win() sends the level-finished message and leaves
// the decision to the flow, while Open() asks Game for the popup directly, whatever the win count.
// From there taps go in by scene path, and results are read from DataMgr, Model_Rate, the popup's
// controller and the fake store page. Stars() and Controller() need a popup that has already been
// made, so tests call them after Open() or a checked showing.
class RatePanelTest : public PopupTest {
protected:
    void SetUp() override {
        PopupTest::SetUp();
        // Wins in GUIDE mode do not move the count, so the mode is fixed here and the guide test
        // switches it itself.
        DataMgr::Instance()->SetMode(Model_Sort::GameMode::CLASSIC);
    }
    // A won level as the level rules announce it, and a frame for the flow's popups to start.
    void Win() {
        MsgMgr::Instance()->Send(Msg::Game::ON_GAME_SORT_FINISH_ANIM_COMPLETE);
        engine.Step();
    }
    // The win numbers, from 1, that brought the prompt.
    std::vector<int> WinsWithPrompt(int wins) {
        std::vector<int> prompted;
        for (int win = 1; win <= wins; ++win) {
            Win();
            // The prompt has to be dismissed before the next win. Left open, it would still be
            // shown after the following win and that number would be recorded too.
            if (Shown(UIType::POPUP_RATE)) {
                prompted.push_back(win);
                Tap("PopupRate/IMG_Panel/BUT_Later");
            }
        }
        return prompted;
    }
    void Open() {
        Game::Instance()->PopUpRatePanel();
        // Runs the popup past its opening before a test taps it or reads its state.
        engine.StepSeconds(0.6);
    }
    // Uses the popup without a null check, so it must have been made. A hidden one will do, since
    // hiding keeps the object.
    Controller_RatePanel* Controller() const {
        return Screen(UIType::POPUP_RATE)->GetComponent<Controller_RatePanel>();
    }
    // Which stars show the on picture, as a string of 0 and 1 from the first star.
    std::string Stars() const {
        // Compares each star's sprite with the "on" picture, in list order: three chosen stars out
        // of five read "11100".
        std::string stars;
        for (const Ref<Image>& star : Controller()->ViewCtrl()->StarImgList()) {
            stars += star->GetSprite() == Model_Rate::Instance()->StarSpriteDict().at(true) ? '1' : '0';
        }
        return stars;
    }
    // Star numbers start at 1, as in the node names, so TapStar(3) taps IMG_Star3.
    void TapStar(int number) { Tap("PopupRate/IMG_Panel/IMG_Star" + std::to_string(number)); }
};

TEST_F(RatePanelTest, TheEleventhWinBringsThePromptAndLaterBringsItBackElevenWinsOn) {
    // 33 wins are three rounds of eleven. The helper taps "later" after win 33 as well, which is
    // why the count then reads 0.
    EXPECT_EQ(WinsWithPrompt(33), (std::vector<int>{11, 22, 33}));
    EXPECT_EQ(DataMgr::Instance()->RateShowCountDown(), 0) << "later starts the count again";
}

TEST_F(RatePanelTest, ThePromptLiesAboveTheLevelWinPopupItComesWith) {
    // Puts the count at its limit, so the single win that follows brings the prompt.
    DataMgr::Instance()->SetRateShowCountDown(DataMgr::RATE_SHOW_DELAY_LEVEL);
    Win();
    ASSERT_TRUE(Shown(UIType::POPUP_RATE));
    // The leading :: is needed: inside the fixture plain Canvas names the inherited method
    // ScreenTest::Canvas(), which hides the component type.
    EXPECT_EQ(Screen(UIType::POPUP_RATE)->GetComponent<::Canvas>()->SortingOrder(),
              Model_UI::Order(Model_UI::SortingOrder::RESULT_POPUP));
}

TEST_F(RatePanelTest, GuideWinsNeverCount) {
    DataMgr::Instance()->SetMode(Model_Sort::GameMode::GUIDE);
    // Twelve wins are one more than a classic player needs to see the prompt.
    EXPECT_TRUE(WinsWithPrompt(12).empty());
    EXPECT_EQ(DataMgr::Instance()->RateShowCountDown(), 0);
}

TEST_F(RatePanelTest, RatingWithAnyScoreEndsThePromptForGood) {
    DataMgr::Instance()->SetRateShowCountDown(DataMgr::RATE_SHOW_DELAY_LEVEL);
    Win();
    ASSERT_TRUE(Shown(UIType::POPUP_RATE));
    TapStar(2);
    // Gives the rate button time to finish turning on after the star was tapped; until then a tap
    // on it may do nothing.
    engine.StepSeconds(0.6);
    Tap("PopupRate/IMG_Panel/BUT_Rate");
    EXPECT_TRUE(DataMgr::Instance()->IsRated());
    EXPECT_FALSE(Shown(UIType::POPUP_RATE));
    EXPECT_TRUE(Shown(UIType::POPUP_RATE_FINISHED));
    Tap("PopupRateFinished/IMG_Panel/BUT_Exit");
    EXPECT_FALSE(Shown(UIType::POPUP_RATE_FINISHED));
    // Forty wins would cover three full rounds of eleven if the count were still running.
    EXPECT_TRUE(WinsWithPrompt(40).empty());
}

TEST_F(RatePanelTest, RateCannotBeTappedBeforeAStarIsChosen) {
    // Count() returns a reference to a live counter held by the fixture, so `rates` shows sends
    // that happen after this line.
    const int& rates = Count(Msg::UI::ON_BTN_RATE_CLICKED);
    Open();
    EXPECT_EQ(Stars(), "00000");
    EXPECT_FALSE(Controller()->RateButtonStateCtrl()->IsEnable());
    Tap("PopupRate/IMG_Panel/BUT_Rate");
    EXPECT_EQ(rates, 0);
    EXPECT_FALSE(DataMgr::Instance()->IsRated());
    EXPECT_TRUE(Shown(UIType::POPUP_RATE));
}

TEST_F(RatePanelTest, OnlyAFinalScoreOfFiveOpensTheStorePage) {
    // One row is a series of taps and its outcome. The last tap decides: 5 then 3 leaves "11100"
    // and no store page, 3 then 5 opens it, and tapping 4 twice keeps four stars instead of
    // clearing them.
    struct Case {
        std::vector<int> taps;
        const char* stars;
        bool opensStore;
    };
    const Case cases[] = {
        {{5}, "11111", true},    {{5, 3}, "11100", false}, {{1}, "10000", false},
        {{3, 5}, "11111", true}, {{4, 4}, "11110", false},
    };
    const auto& scores = Record<int>(Msg::UI::ON_IMG_RATE_STAR_CLICK);
    for (const Case& c : cases) {
        // The fake keeps its jumps across the rows, so each row compares with the number from
        // before it started.
        const std::size_t jumpsBefore = store->Jumps().size();
        // The row before ended with the game marked as rated. Clearing the flag lets the check
        // after the rate tap prove that this row set it again.
        DataMgr::Instance()->SetIsRated(false);
        Open();
        for (int star : c.taps) {
            TapStar(star);
        }
        EXPECT_EQ(scores.back(), c.taps.back());
        EXPECT_EQ(Stars(), c.stars);
        EXPECT_EQ(Model_Rate::Instance()->Score(), c.taps.back());
        // The button changes state over STATE_CHANGE_TIME; the extra tenth of a second makes sure
        // the change is over before it is checked and tapped.
        engine.StepSeconds(NormalButtonStateCtrl::STATE_CHANGE_TIME + 0.1);
        EXPECT_TRUE(Controller()->RateButtonStateCtrl()->IsEnable());
        Tap("PopupRate/IMG_Panel/BUT_Rate");
        EXPECT_TRUE(DataMgr::Instance()->IsRated()) << c.stars;
        EXPECT_EQ(store->Jumps().size() - jumpsBefore, c.opensStore ? 1u : 0u) << c.stars;
        Tap("PopupRateFinished/IMG_Panel/BUT_Exit");
    }
    // back() on an empty list is undefined, so the test stops here if no jump was recorded.
    ASSERT_FALSE(store->Jumps().empty());
    EXPECT_EQ(store->Jumps().back().appPackage, DeploymentSettings::Load().ApplicationId());
    EXPECT_EQ(store->Jumps().back().appPackage, "com.tidewell.pourlume");
    EXPECT_EQ(store->Jumps().back().marketPackage, "com.android.vending");
}

TEST_F(RatePanelTest, ChosenStarsAreDrawnGoldAndTheOthersStayEmptySlots) {
    Open();
    TapStar(3);
    // Lets a frame pass after the tap, so the pixels read below show the new stars.
    engine.Step();
    const auto centreOf = [this](int number) {
        GameObject* star =
            ScriptRunner::FindByScenePath("PopupRate/IMG_Panel/IMG_Star" + std::to_string(number));
        const Vector2 at = EventSystem::ScreenCenterOf(*star, engine.Width(), engine.Height());
        return ReadPixel(engine, static_cast<int>(at.x), static_cast<int>(at.y));
    };
    for (int number = 1; number <= Model_Rate::STAR_COUNT; ++number) {
        const Pixel pixel = centreOf(number);
        // Colour bands are used instead of exact values. Gold needs high red and green with low
        // blue; an empty slot needs dark red with blue more than 20 above it, so red 60 asks for
        // blue of at least 81.
        if (number <= 3) {
            EXPECT_GT(pixel.r, 200) << "star " << number;
            EXPECT_GT(pixel.g, 130) << "star " << number;
            EXPECT_LT(pixel.b, 120) << "star " << number;
        } else {
            EXPECT_LT(pixel.r, 90) << "star " << number;
            EXPECT_GT(pixel.b, pixel.r + 20) << "star " << number;
        }
    }
}

TEST_F(RatePanelTest, EachShowingStartsWithNoStarsAndTheRateButtonOff) {
    Open();
    TapStar(4);
    engine.StepSeconds(0.6);
    Tap("PopupRate/IMG_Panel/BUT_Later");
    EXPECT_FALSE(Shown(UIType::POPUP_RATE));
    // Opened again after four stars were chosen and "later" was tapped, so a score or enabled
    // button left from the first showing would be seen here.
    Open();
    EXPECT_EQ(Stars(), "00000");
    EXPECT_EQ(Model_Rate::Instance()->Score(), 0);
    EXPECT_FALSE(Controller()->RateButtonStateCtrl()->IsEnable());
}

TEST_F(RatePanelTest, TheTextsComeFromTheCurrentLanguage) {
    Open();
    const auto textAt = [](const char* path) {
        return ScriptRunner::FindByScenePath(path)->GetComponent<Text>()->GetText();
    };
    EXPECT_EQ(textAt("PopupRate/IMG_Panel/TEXT_Tip"), Localized(ContentType::TIP_RATE));
    EXPECT_EQ(textAt("PopupRate/IMG_Panel/BUT_Later/TEXT_Name"), Localized(ContentType::BTN_RATE_LATER));
    EXPECT_EQ(textAt("PopupRate/IMG_Panel/BUT_Rate/TEXT_Name"), Localized(ContentType::BTN_RATE_GO));
    // The thanks popup is opened directly, so its texts are checked without rating first.
    Game::Instance()->PopUpRateThanksPanel();
    engine.Step();
    EXPECT_EQ(textAt("PopupRateFinished/IMG_Panel/IMG_Head/TEXT_Title"),
              Localized(ContentType::TITLE_RATE_THANKS));
    EXPECT_EQ(textAt("PopupRateFinished/IMG_Panel/TEXT_Tip"), Localized(ContentType::TIP_RATE_THANKS));
    EXPECT_EQ(textAt("PopupRateFinished/IMG_Panel/BUT_Exit/TEXT_Name"),
              Localized(ContentType::BTN_RATE_THANKS));
}

}  // namespace
