// The level-win popup on the fixed clock: the base reward against the coin balance, the lottery
// pointer and the multiplier under it, next paying the base reward into the popup's coin box
// until the popup reports the reward collected, multiply without a ready ad, and the amount's
// count-up animation.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "framework/Model_Message.h"
#include "framework/UIMgr.h"
#include "game/DataMgr.h"
#include "screens/levelwin/Controller_LevelWinPanel_Large.h"
#include "screens/levelwin/Controller_Lottery.h"
#include "screens/widgets/CoinBoxCtrl.h"
#include "tests/screens/ScreenFixture.h"

namespace {

using UIType = Model_UI::UIType;
using Msg = Model_Message;

class LevelWinPanelTest : public ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        DataMgr::Instance()->SetLevelPassBaseCoin(25);
        DataMgr::Instance()->SetLevelWinCoinCfgList({});
        DataMgr::Instance()->SetCoinNum(100);
    }
    Controller_LevelWinPanel_Large* Open() {
        GameObject* popup =
            UIMgr::Instance()->CreatUI(UIType::POPUP_LEVEL_WIN_LARGE, Model_UI::CanvasType::EXPAND);
        return popup != nullptr ? popup->GetComponent<Controller_LevelWinPanel_Large>() : nullptr;
    }
    static void Close() { UIMgr::Instance()->RemoveUI(UIType::POPUP_LEVEL_WIN_LARGE, false); }
    static void SetBands(const std::vector<std::string>& texts) {
        std::vector<DataMgr::LevelWinCoinConfig> bands;
        for (const std::string& text : texts) {
            bands.emplace_back(text);
        }
        DataMgr::Instance()->SetLevelWinCoinCfgList(bands);
    }
    static Button* ButtonOf(GameObject* node) {
        return node != nullptr ? node->GetComponent<Button>() : nullptr;
    }
    static void Click(GameObject* node) {
        if (Button* button = ButtonOf(node)) {
            button->OnPointerClick({});
        }
    }
    static std::string TextOf(const Text* text) { return text != nullptr ? text->GetText() : std::string(); }
    void Frames(int count) {
        for (int i = 0; i < count; ++i) {
            engine.Step();
        }
    }
};

TEST_F(LevelWinPanelTest, TheBaseRewardComesFromTheFirstBandHoldingTheCoinBalance) {
    struct Case {
        std::vector<std::string> bands;
        int coins;
        int low;   // inclusive
        int high;  // inclusive
    };
    const Case cases[] = {
        {{"", "", ""}, 0, 25, 25},
        {{"", "", ""}, 100000, 25, 25},
        {{"20-30-0-499", "", ""}, 499, 20, 29},
        {{"20-30-0-499", "", ""}, 500, 25, 25},
        {{"30-50,0-999", "60-61-1000-5000", "1-2-0-99999"}, 999, 30, 49},
        {{"30-50,0-999", "60-61-1000-5000", "1-2-0-99999"}, 1000, 60, 60},
        {{"30-50,0-999", "", "7 7 0 5000"}, 1000, 7, 7},
        // Three numbers, or none, never match.
        {{"20,30,0", "a-b-c-d", ""}, 10, 25, 25},
    };
    Controller_LevelWinPanel_Large* popup = Open();
    ASSERT_NE(popup, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.bands[0] << " | " << c.bands[1] << " | " << c.bands[2] << " at " << c.coins);
        SetBands(c.bands);
        DataMgr::Instance()->SetCoinNum(c.coins);
        // Every showing draws anew against the balance of that moment.
        for (int showing = 0; showing < 12; ++showing) {
            Close();
            Open();
            const int reward = popup->BaseWinRewardCoin();
            EXPECT_GE(reward, c.low);
            EXPECT_LE(reward, c.high);
            EXPECT_EQ(TextOf(popup->ViewCtrl()->CoinText()), "+" + std::to_string(reward));
        }
        EXPECT_EQ(DataMgr::Instance()->CoinNum(), c.coins);  // showing pays nothing
    }
    DataMgr::Instance()->SetLevelPassBaseCoin(40);
    SetBands({"", "", ""});
    Close();
    Open();
    EXPECT_EQ(popup->BaseWinRewardCoin(), 40);
}

TEST_F(LevelWinPanelTest, ThePointerSweepsBothWaysInThreeQuartersOfASecondAndTheButtonShowsItsCell) {
    Controller_LevelWinPanel_Large* popup = Open();
    ASSERT_NE(popup, nullptr);
    Controller_Lottery* lottery = popup->LotteryCtrl();
    ASSERT_NE(lottery, nullptr);
    const UICtrl_Lottery::Lottery& strip = lottery->ViewCtrl()->GetLottery();
    ASSERT_EQ(strip.CellList.size(), 7u);
    ASSERT_GT(strip.maxX - strip.minX, 0);
    for (std::size_t i = 0; i < strip.CellList.size(); ++i) {
        EXPECT_EQ(TextOf(strip.CellList[i].Text.Get()),
                  "X" + std::to_string(Controller_LevelWinPanel_Large::LOTTERY_INFO_LIST[i].Coeff));
    }
    // Frames of 1/60 s from the opening; one way is 45 frames. Times away from cell edges.
    struct Case {
        int frame;
        int cell;
    };
    const Case cases[] = {
        {0, 0},    // before the first frame
        {3, 0},    // 0.05 s
        {12, 1},   // 0.2 s
        {22, 3},   // 0.37 s: the middle seventh
        {36, 5},   // 0.6 s
        {44, 6},   // just before the right end
        {54, 5},   // 0.9 s, on the way back
        {66, 3},   // 1.1 s
        {87, 0},   // 1.45 s, back at the left end
        {108, 2},  // 1.8 s, on the second way right
    };
    int frame = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "frame " << c.frame);
        Frames(c.frame - frame);
        frame = c.frame;
        const Model_Lottery::LotteryInfo& info = Controller_LevelWinPanel_Large::LOTTERY_INFO_LIST[c.cell];
        EXPECT_EQ(lottery->LotteryChosenIndex(), c.cell);
        EXPECT_EQ(popup->MultiCoinCoeff(), info.Coeff);
        EXPECT_EQ(TextOf(popup->ViewCtrl()->MultiCoinButtonCoeffText()), "x" + std::to_string(info.Coeff));
        // The pointer lies over the chosen seventh of the strip.
        const float seventh = (strip.maxX - strip.minX) / 7;
        const float x = strip.PointRectTrans.Get()->Transform().LocalPosition().x;
        EXPECT_GE(x, strip.minX + seventh * static_cast<float>(c.cell) - 0.01f);
        EXPECT_LE(x, strip.minX + seventh * static_cast<float>(c.cell + 1) + 0.01f);
        // Only the chosen cell is highlighted.
        for (std::size_t i = 0; i < strip.CellList.size(); ++i) {
            const Model_Lottery::LotteryInfo& cell = Controller_LevelWinPanel_Large::LOTTERY_INFO_LIST[i];
            const Color wanted =
                static_cast<int>(i) == c.cell ? cell.GetHighlightColor() : cell.GetNormalColor();
            EXPECT_EQ(strip.CellList[i].Image.Get()->GetColor(), wanted) << "cell " << i;
        }
    }
    // Shown again: from the left end, x2 before the first frame.
    Close();
    Frames(5);
    Open();
    EXPECT_FLOAT_EQ(lottery->LotteryProgress(), 0);
    EXPECT_EQ(popup->MultiCoinCoeff(), 2);
    EXPECT_FLOAT_EQ(strip.PointRectTrans.Get()->Transform().LocalPosition().x, strip.minX);
    Frames(22);
    EXPECT_EQ(popup->MultiCoinCoeff(), 5);
}

TEST_F(LevelWinPanelTest, NextPaysTheBaseRewardOnceAndTheCountedCoinsCloseThePopup) {
    int& shown = Count(Msg::UI::ON_POPUP_LEVEL_WIN_SHOW);
    int& closed = Count(Msg::UI::ON_POPUP_LEVEL_WIN_CLOSE);
    int& collected = Count(Msg::UI::ON_ANIM_COIN_COLLECTED_FINISHED);
    Controller_LevelWinPanel_Large* popup = Open();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(shown, 1);
    Frames(22);
    const float frozen = popup->LotteryCtrl()->LotteryProgress();
    Click(popup->ViewCtrl()->NextButtonTrans());
    EXPECT_EQ(DataMgr::Instance()->CoinNum(), 125);
    EXPECT_TRUE(popup->IsRewardPaid());
    EXPECT_FALSE(ButtonOf(popup->ViewCtrl()->NextButtonTrans())->Interactable());
    EXPECT_FALSE(ButtonOf(popup->ViewCtrl()->MultiCoinButtonTrans())->Interactable());
    // Another next, however it comes, pays nothing more.
    MsgMgr::Instance()->Send(Msg::UI::ON_BTN_COIN_REWARD_NORMAL_CLICKED);
    EXPECT_EQ(DataMgr::Instance()->CoinNum(), 125);
    // Another screen's box finishing a count is not this reward.
    MsgMgr::Instance()->Send(Msg::UI::ON_ANIM_COIN_INC_FINISHED, CoinBoxCtrl::CarryPanel::MAIN_PLAY_PANEL);
    EXPECT_EQ(collected, 0);

    // The popup's own box: the claim flies for 0.75 s, then about 25 steps of 0.02 s.
    CoinBoxCtrl* box = popup->CoinBox();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->GetCarryPanel(), CoinBoxCtrl::CarryPanel::LEVEL_WIN_POPUP_PANEL);
    EXPECT_EQ(box->ClaimAnimCount(), 1u);
    engine.StepSeconds(0.7);
    EXPECT_EQ(box->ShownCoinNum(), 100);
    EXPECT_EQ(collected, 0);
    EXPECT_FLOAT_EQ(popup->LotteryCtrl()->LotteryProgress(), frozen);  // stopped on next
    engine.StepSeconds(1.0);
    EXPECT_EQ(box->ShownCoinNum(), 125);
    EXPECT_EQ(collected, 1);
    // The flow hides the popup then; it is kept for the next win.
    EXPECT_FALSE(popup->GetGameObject()->ActiveSelf());
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(DataMgr::Instance()->CoinNum(), 125);

    // Hidden, it hears no buttons.
    MsgMgr::Instance()->Send(Msg::UI::ON_BTN_COIN_REWARD_NORMAL_CLICKED);
    EXPECT_EQ(DataMgr::Instance()->CoinNum(), 125);
    // Shown again for the next win: usable, unpaid, a fresh reward.
    Open();
    EXPECT_EQ(shown, 2);
    EXPECT_FALSE(popup->IsRewardPaid());
    EXPECT_TRUE(ButtonOf(popup->ViewCtrl()->NextButtonTrans())->Interactable());
    EXPECT_TRUE(popup->LotteryCtrl()->IsLotteryRunning());
    Click(popup->ViewCtrl()->NextButtonTrans());
    EXPECT_EQ(DataMgr::Instance()->CoinNum(), 150);
}

TEST_F(LevelWinPanelTest, MultiplyWithoutAReadyAdFreezesTheMultiplierPaysNothingAndKeepsBothButtons) {
    int& notReady = Count(Msg::Web::ON_ADS_NOT_READY);
    int& multiplied = Count(Msg::UI::ON_ANIM_COIN_REWARD_MULTI_FINISHED);
    int& collected = Count(Msg::UI::ON_ANIM_COIN_COLLECTED_FINISHED);
    Controller_LevelWinPanel_Large* popup = Open();
    ASSERT_NE(popup, nullptr);
    Frames(22);  // the pointer in the middle seventh
    ASSERT_EQ(popup->MultiCoinCoeff(), 5);
    Click(popup->ViewCtrl()->MultiCoinButtonTrans());
    EXPECT_EQ(notReady, 1);
    EXPECT_FALSE(popup->LotteryCtrl()->IsLotteryRunning());
    EXPECT_FALSE(popup->ViewCtrl()->IsTextValueChangeAnimPlaying());
    engine.StepSeconds(2.0);
    EXPECT_EQ(popup->MultiCoinCoeff(), 5);
    EXPECT_EQ(popup->LotteryCtrl()->LotteryChosenIndex(), 3);
    EXPECT_EQ(TextOf(popup->ViewCtrl()->CoinText()), "+25");
    EXPECT_EQ(DataMgr::Instance()->CoinNum(), 100);
    EXPECT_EQ(multiplied, 0);
    EXPECT_EQ(collected, 0);
    EXPECT_TRUE(ButtonOf(popup->ViewCtrl()->NextButtonTrans())->Interactable());
    EXPECT_TRUE(ButtonOf(popup->ViewCtrl()->MultiCoinButtonTrans())->Interactable());
    EXPECT_TRUE(popup->NextButtonStateCtrl()->IsEnable());
    EXPECT_TRUE(popup->MultiCoinButtonStateCtrl()->IsEnable());

    // Asked again, the same answer; next then pays the base reward alone.
    Click(popup->ViewCtrl()->MultiCoinButtonTrans());
    EXPECT_EQ(notReady, 2);
    Click(popup->ViewCtrl()->NextButtonTrans());
    EXPECT_EQ(DataMgr::Instance()->CoinNum(), 125);
    engine.StepSeconds(2.0);
    EXPECT_EQ(popup->CoinBox()->ShownCoinNum(), 125);
    EXPECT_EQ(multiplied, 0);
    EXPECT_EQ(collected, 1);
}

TEST_F(LevelWinPanelTest, TheAmountCountsUpLinearlyThenWaitsAndANewCountReplacesARunningOne) {
    Controller_LevelWinPanel_Large* popup = Open();
    ASSERT_NE(popup, nullptr);
    UICtrl_LevelWinPanel_Large* view = popup->ViewCtrl();
    int firstDone = 0;
    view->PlayTextValueChangeAnim(25, 125, 0.3f, 0.2f, [&] { ++firstDone; });
    view->PlayTextValueChangeAnim(25, 125, 0.3f, 0.2f, nullptr);  // the first one never completes
    int secondDone = 0;
    view->PlayTextValueChangeAnim(25, 125, 0.3f, 0.2f, [&] { ++secondDone; });
    std::vector<int> shown;
    for (int frame = 0; frame < 40; ++frame) {
        engine.Step();
        const std::string text = TextOf(view->CoinText());
        ASSERT_EQ(text.front(), '+');
        const int value = std::stoi(text.substr(1));
        if (shown.empty() || shown.back() != value) {
            shown.push_back(value);
        }
        if (frame == 8) {  // 0.15 s: half way
            EXPECT_NEAR(value, 75, 4);
        }
        if (frame == 24) {  // 0.42 s: counted, still waiting
            EXPECT_EQ(secondDone, 0);
        }
    }
    EXPECT_EQ(shown.back(), 125);
    for (std::size_t i = 1; i < shown.size(); ++i) {
        EXPECT_GT(shown[i], shown[i - 1]);
    }
    EXPECT_EQ(secondDone, 1);
    EXPECT_EQ(firstDone, 0);
    // Hiding the popup kills a running count.
    view->PlayTextValueChangeAnim(25, 50, 0.3f, 0.2f, [&] { ++secondDone; });
    Close();
    engine.StepSeconds(1.0);
    EXPECT_EQ(secondDone, 1);
}

TEST_F(ScreenTest, LotteryCellsAreTheAreaImagesUnderTheStripAndTakeDataOnlyWhenTheCountsAgree) {
    GameObject* node = GameObject::Create("Lottery", Canvas());
    GameObject* mask = GameObject::Create("IMG_Mask", node);
    mask->Transform().SetSizeDelta({700, 80});
    mask->AddComponent<Image>();
    const auto cell = [mask](const char* name, bool active) {
        GameObject* area = GameObject::Create(name, mask);
        area->AddComponent<Image>()->SetColor({0.1f, 0.2f, 0.3f, 1});
        GameObject::Create("TEXT_Coeff", area)->AddComponent<Text>()->SetText("?");
        area->SetActive(active);
        return area;
    };
    cell("IMG_Area_Left", true);
    GameObject::Create("IMG_Frame", mask)->AddComponent<Image>();
    cell("IMG_Area_Right", false);  // inactive cells count too
    GameObject::Create("IMG_Pointer", node)->Transform().SetLocalPosition({0, 50, 0});
    auto* lottery = node->AddComponent<Controller_Lottery>();
    const UICtrl_Lottery::Lottery& strip = lottery->ViewCtrl()->GetLottery();
    ASSERT_EQ(strip.CellList.size(), 2u);
    EXPECT_EQ(strip.CellList[0].Image.Get()->GetGameObject()->GetName(), "IMG_Area_Left");
    EXPECT_EQ(strip.CellList[1].Image.Get()->GetGameObject()->GetName(), "IMG_Area_Right");
    EXPECT_FLOAT_EQ(strip.minX, -350);
    EXPECT_FLOAT_EQ(strip.maxX, 350);

    // Seven entries for two cells: the template's look stays, the multipliers still count.
    std::vector<int> reported;
    lottery->Init(Controller_LevelWinPanel_Large::LOTTERY_INFO_LIST,
                  [&](int coeff) { reported.push_back(coeff); });
    EXPECT_EQ(strip.CellList[0].Text.Get()->GetText(), "?");
    EXPECT_EQ(strip.CellList[0].Image.Get()->GetColor(), Color(0.1f, 0.2f, 0.3f, 1));
    EXPECT_EQ(reported, std::vector<int>{2});
    lottery->SetLotteryProgress(1.4f);  // clamped to the right end, height kept
    EXPECT_FLOAT_EQ(strip.PointRectTrans.Get()->Transform().LocalPosition().x, 350);
    EXPECT_FLOAT_EQ(strip.PointRectTrans.Get()->Transform().LocalPosition().y, 50);
    EXPECT_EQ(lottery->GetLotteryChosenIndex(1.0f), 6);  // counted over the entries, not the cells
    EXPECT_EQ(lottery->GetLotteryChosenIndex(-0.2f), 0);

    lottery->Init({{3, "#E98841", "#FFAB6E"}, {5, "#23BC58", "not a colour"}},
                  [&](int coeff) { reported.push_back(coeff); });
    EXPECT_EQ(strip.CellList[0].Text.Get()->GetText(), "X3");
    EXPECT_EQ(strip.CellList[1].Text.Get()->GetText(), "X5");
    EXPECT_EQ(strip.CellList[0].Image.Get()->GetColor(), Color::FromHex(0xFFAB6E));  // cell 0 chosen
    lottery->SetLotteryChosenIndex(1);
    EXPECT_EQ(strip.CellList[0].Image.Get()->GetColor(), Color::FromHex(0xE98841));
    EXPECT_EQ(strip.CellList[1].Image.Get()->GetColor(), Color::White());  // an unreadable colour: untinted
    EXPECT_EQ(reported, (std::vector<int>{2, 3, 5}));
}

}  // namespace
