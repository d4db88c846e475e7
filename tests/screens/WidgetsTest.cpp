// The shared widgets on the fixed clock: the coin box's claims and counts, the button state fade
// and the line bar.
#include <gtest/gtest.h>

#include "engine/tween/TweenMgr.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "framework/Model_Message.h"
#include "game/DataMgr.h"
#include "screens/widgets/CoinBoxCtrl.h"
#include "screens/widgets/CoinClaimAnim.h"
#include "screens/widgets/LineProgressBarCtrl.h"
#include "screens/widgets/NormalButtonStateCtrl.h"
#include "tests/screens/ScreenFixture.h"

namespace {

// Checks three UI widgets by changing their input, stepping the fixed clock and reading back text,
// colours and messages. For the coin box, the tests write a coin count into DataMgr, and the box
// answers with a claim child, a delay and a running count that ends in a finish message. The
// button tests compare a faded child image with the button's own image, and the last test drives a
// progress bar directly. Each fixture builds its node tree before adding the controller under
// test, and time moves only through the engine's step calls.
class CoinBoxTest : public ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        // Stored before the box exists, so the box opens on 100 and the tests see only their own
        // changes.
        DataMgr::Instance()->SetCoinNum(100);
        // This is the limit between the two claim kinds: a gain of 25 still gets the normal claim,
        // 26 the multi one.
        DataMgr::Instance()->SetLevelPassBaseCoin(25);
        GameObject* node = GameObject::Create("CoinBox", Canvas());
        GameObject* background = GameObject::Create("IMG_Background", node);
        GameObject::Create("TEXT_Value", background)->AddComponent<Text>();
        box = node->AddComponent<CoinBoxCtrl>();
        // The panel given here is the value that comes back in the finish message.
        box->Init(CoinBoxCtrl::CarryPanel::LEVEL_WIN_POPUP_PANEL, "UI", 15);
        text = background->FindChild("TEXT_Value")->GetComponent<Text>();
    }
    // Returns the first child whose name starts with CoinClaim, whichever kind it is, or an empty
    // string when there is none. Because it stops at the first match, a claim left over from an
    // earlier gain could answer for a newer one.
    std::string ClaimName() const {
        for (GameObject* child : box->GetGameObject()->GetChildren()) {
            if (child->GetName().rfind("CoinClaim", 0) == 0) {
                return child->GetName();
            }
        }
        return "";
    }
    CoinBoxCtrl* box = nullptr;
    Text* text = nullptr;
};

// Both sides of the limit run on the same box, so the second case starts from 125 and ends on 151.
TEST_F(CoinBoxTest, TheClaimAndItsDelayFollowTheSizeOfTheGain) {
    struct Case {
        int gain;
        const char* claim;
        float delay;
    };
    for (const Case& c : {Case{25, "CoinClaimNormal", 0.75f}, Case{26, "CoinClaimMulti", 1.5f}}) {
        SCOPED_TRACE(c.gain);
        int& started = Count(Model_Message::UI::ON_ANIM_COIN_INC_START);
        const int before = DataMgr::Instance()->CoinNum();
        DataMgr::Instance()->SetCoinNum(before + c.gain);
        // No frame has passed yet: the claim has to appear within the SetCoinNum call itself.
        EXPECT_EQ(ClaimName(), c.claim);
        // Stops 0.05 s short of the delay, at 0.70 s or 1.45 s. The step of 0.1 s below then
        // crosses it, which pins the start to a narrow window.
        engine.StepSeconds(c.delay - 0.05);
        EXPECT_EQ(started, 0);
        EXPECT_EQ(text->GetText(), std::to_string(before));
        engine.StepSeconds(0.1);
        EXPECT_EQ(started, 1);
        engine.StepSeconds(1.5);
        EXPECT_EQ(text->GetText(), std::to_string(before + c.gain));
        // Hidden and shown again: the claims go, the box shows the stored count at once.
        box->GetGameObject()->SetActive(false);
        EXPECT_EQ(box->ClaimAnimCount(), 0u);
        engine.Step();
        box->GetGameObject()->SetActive(true);
    }
}

// A gain of 25 from 100 gives the normal claim, whose coins 0 and 5 stand for the first and last
// to fly. Local position zero is the target, so distance from the start and arrival are both read
// from the local position.
TEST_F(CoinBoxTest, TheClaimsCoinsFlyIntoTheBoxAndVanishThere) {
    DataMgr::Instance()->SetCoinNum(125);
    GameObject* claim = box->GetGameObject()->FindChild("CoinClaimNormal");
    ASSERT_NE(claim, nullptr);
    GameObject* first = claim->FindChild("IMG_Coin_0");
    GameObject* last = claim->FindChild("IMG_Coin_5");
    ASSERT_NE(first, nullptr);
    ASSERT_NE(last, nullptr);
    const Vector3 start = last->Transform().LocalPosition();
    EXPECT_GT(std::abs(start.x) + std::abs(start.y), 100.0f);
    EXPECT_FLOAT_EQ(first->GetComponent<Image>()->GetColor().a, 0.0f);  // unseen until it fades in
    engine.StepSeconds(0.2);
    EXPECT_GT(first->GetComponent<Image>()->GetColor().a, 0.5f);
    const float duration = claim->GetComponent<CoinClaimAnim>()->Duration();
    EXPECT_LT(duration, 1.1f);
    // 0.2 s have already passed, so this ends 0.2 s after the animation. The coins are read
    // afterwards, so the claim must still exist then.
    engine.StepSeconds(duration);
    for (GameObject* coin : {first, last}) {
        EXPECT_NEAR(coin->Transform().LocalPosition().x, 0.0f, 1e-3);
        EXPECT_NEAR(coin->Transform().LocalPosition().y, 0.0f, 1e-3);
        EXPECT_FLOAT_EQ(coin->GetComponent<Image>()->GetColor().a, 0.0f);
    }
}

// The shown number is sampled after every frame. Ten coins in steps of 0.4 take 25 steps, and as a
// step is smaller than one, no whole number can be skipped.
TEST_F(CoinBoxTest, TenCoinsCountInStepsOfFourTenthsAndEndOnTheTotal) {
    auto& finished = Record<CoinBoxCtrl::CarryPanel>(Model_Message::UI::ON_ANIM_COIN_INC_FINISHED);
    DataMgr::Instance()->SetCoinNum(110);
    std::vector<int> shown;
    for (int frame = 0; frame < 180; ++frame) {
        engine.Step();
        // Repeats in a row are dropped, so the waiting time adds a single 100, while a jump back
        // would show up as an extra entry.
        if (shown.empty() || shown.back() != box->ShownCoinNum()) {
            shown.push_back(box->ShownCoinNum());
        }
    }
    // 100.4, 100.8, 101.2 ... shown truncated; every whole number once, 110 last.
    EXPECT_EQ(shown, (std::vector<int>{100, 101, 102, 103, 104, 105, 106, 107, 108, 109, 110}));
    ASSERT_EQ(finished.size(), 1u);
    EXPECT_EQ(finished[0], CoinBoxCtrl::CarryPanel::LEVEL_WIN_POPUP_PANEL);
}

// A loss takes another path than a gain: no claim child, no delay and neither of the two messages,
// only the number running from 100 down to 40.
TEST_F(CoinBoxTest, SpendingCountsDownAtOnceWithoutClaimOrMessages) {
    int& started = Count(Model_Message::UI::ON_ANIM_COIN_INC_START);
    auto& finished = Record<CoinBoxCtrl::CarryPanel>(Model_Message::UI::ON_ANIM_COIN_INC_FINISHED);
    DataMgr::Instance()->SetCoinNum(40);
    EXPECT_EQ(ClaimName(), "");
    engine.StepSeconds(0.1);
    EXPECT_LT(box->ShownCoinNum(), 100);  // moving already, no delay
    engine.StepSeconds(1.0);
    EXPECT_EQ(text->GetText(), "40");
    EXPECT_EQ(started, 0);
    EXPECT_TRUE(finished.empty());
}

// Covers two ways a count can end early: a newer gain takes over, or the box is hidden. Neither
// may send a finish message for the count that was dropped.
TEST_F(CoinBoxTest, ANewGainReplacesACountStillRunningAndAHiddenBoxNeitherCountsNorReports) {
    auto& finished = Record<CoinBoxCtrl::CarryPanel>(Model_Message::UI::ON_ANIM_COIN_INC_FINISHED);
    DataMgr::Instance()->SetCoinNum(120);
    // The gain of 20 waits 0.75 s, so at 0.9 s its count is under way and not merely pending.
    engine.StepSeconds(0.9);
    DataMgr::Instance()->SetCoinNum(130);  // the second count starts from 120
    // The gain of 10 has a 0.75 s delay of its own, so 0.8 s is just past its start.
    engine.StepSeconds(0.8);
    EXPECT_GE(box->ShownCoinNum(), 120);
    engine.StepSeconds(1.0);
    EXPECT_EQ(box->ShownCoinNum(), 130);
    EXPECT_EQ(finished.size(), 1u);  // the count cut short never reported

    box->GetGameObject()->SetActive(false);
    DataMgr::Instance()->SetCoinNum(200);
    engine.StepSeconds(3.0);
    EXPECT_EQ(finished.size(), 1u);
    box->GetGameObject()->SetActive(true);
    // Read without a frame in between: showing the box must take over the stored 200 at once, with
    // no count from 130.
    EXPECT_EQ(box->ShownCoinNum(), 200);
}

// Builds a button with an image of its own plus a child image and a child label, so a test can
// tell which graphics the state change touches.
class ButtonStateTest : public ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        GameObject* node = GameObject::Create("BUT_Next", Canvas());
        // A disabled tint would turn 0.2 into 0.16, so a change to this image would be noticed.
        node->AddComponent<Image>()->SetColor({0.2f, 0.2f, 0.2f, 1});
        node->AddComponent<Button>();
        face = GameObject::Create("IMG_Face", node)->AddComponent<Image>();
        // Three different channels and an alpha below 1 keep the results apart: a scaled alpha
        // would give 0.4, a set one 0.5.
        face->SetColor({1.0f, 0.5f, 0.25f, 0.8f});
        label = GameObject::Create("TEXT_Name", node)->AddComponent<Text>();
        state = node->AddComponent<NormalButtonStateCtrl>();
        own = node->GetComponent<Image>();
    }
    NormalButtonStateCtrl* state = nullptr;
    Image* face = nullptr;
    Image* own = nullptr;
    Text* label = nullptr;
};

// InitState is left out on purpose of the case: without it the fade has no earlier look to start
// from, although the face was given a colour.
TEST_F(ButtonStateTest, AFreshButtonsFirstChangeFadesFromBlackAndTransparent) {
    state->ChangeState(false);
    engine.Step();
    EXPECT_FALSE(state->GetGameObject()->GetComponent<Button>()->Interactable());
    // One frame in: close to the start, which is black and alpha 0, not the normal look.
    EXPECT_LT(face->GetColor().r, 0.2f);
    EXPECT_LT(face->GetColor().a, 0.2f);
    engine.StepSeconds(0.6);
    EXPECT_NEAR(face->GetColor().r, 0.8f, 1e-4);   // 1.0 x 0.8
    EXPECT_NEAR(face->GetColor().g, 0.4f, 1e-4);   // 0.5 x 0.8
    EXPECT_NEAR(face->GetColor().a, 0.5f, 1e-4);   // the alpha itself, not 0.8 x 0.5
    EXPECT_NEAR(label->GetColor().a, 0.5f, 1e-4);
    EXPECT_FLOAT_EQ(own->GetColor().r, 0.2f);      // the button's own image is left alone
}

TEST_F(ButtonStateTest, ChangingToTheSameStateDoesNothing) {
    state->InitState(true);
    // Checked before any frame: InitState applies the normal look directly and sets the alpha to
    // 1, replacing the face's 0.8.
    EXPECT_NEAR(face->GetColor().a, 1.0f, 1e-6);
    state->ChangeState(true);
    engine.StepSeconds(0.6);
    EXPECT_TRUE(state->GetGameObject()->GetComponent<Button>()->Interactable());
    EXPECT_NEAR(face->GetColor().r, 1.0f, 1e-6);
    EXPECT_EQ(TweenMgr::ActiveTweenCount(), 0);
}

// The fill's width follows the value across the bar's 760 units, and the number passed to Init is
// the smallest value that is still shown. The first half uses a minimum of 0, the second 0.1.
TEST_F(ScreenTest, LineBarShowsZeroWithItsHandleAndClampsAboveOne) {
    GameObject* bar = GameObject::Create("LineProgressBar", Canvas());
    bar->Transform().SetSizeDelta({760, 44});
    GameObject* fill = GameObject::Create("IMG_Fill", bar);
    GameObject* handle = GameObject::Create("IMG_Handler", fill);
    Text* percent = GameObject::Create("TEXT_Handler", handle)->AddComponent<Text>();
    auto* ctrl = bar->AddComponent<LineProgressBarCtrl>();
    ctrl->Init(0);
    // Zero is not below a minimum of zero, so the handle stays although the fill has no width.
    EXPECT_TRUE(ctrl->IsHandleShown());
    EXPECT_EQ(percent->GetText(), "0%");
    EXPECT_FLOAT_EQ(fill->Transform().SizeDelta().x, 0);
    ctrl->SetProgressBar(0.537f);
    // 53.7 is cut to 53, not rounded to 54.
    EXPECT_EQ(percent->GetText(), "53%");
    ctrl->SetProgressBar(1.2f);
    EXPECT_EQ(percent->GetText(), "100%");
    EXPECT_FLOAT_EQ(fill->Transform().SizeDelta().x, 760);

    ctrl->Init(0.1f);
    ctrl->SetProgressBar(0.05f);  // below the shown minimum: empty, no handle
    EXPECT_FALSE(ctrl->IsHandleShown());
    EXPECT_FLOAT_EQ(ctrl->PercentValue(), 0);
    bool done = false;
    // The callback writes to a local by reference, so done has to live until the change has ended.
    ctrl->SetProgressBarChangeTo(0.5f, [&] { done = true; });
    engine.StepSeconds(0.25);
    // The bar starts from 0, so half way to 0.5 is 0.25. At 60 frames a second one frame moves it
    // by about 0.017, which the tolerance covers.
    EXPECT_NEAR(ctrl->PercentValue(), 0.25f, 0.02f);
    engine.StepSeconds(0.3);
    EXPECT_TRUE(done);
    EXPECT_FLOAT_EQ(ctrl->PercentValue(), 0.5f);
}

}  // namespace
