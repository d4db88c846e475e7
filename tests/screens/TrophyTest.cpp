// Trophies on the fixed clock: star levels and their layout, the info text and the looks, the
// widget's states and animations, the trophy-get popup's timeline and flight, and the trophy
// room's cards, pages, drags and share.
#include <gtest/gtest.h>

#include <chrono>
#include <set>

#include "collections/trophy/Controller_TrophyArea.h"
#include "collections/trophy/Controller_TrophyCard.h"
#include "collections/trophy/Model_TrophyArea.h"
#include "engine/core/LocalClock.h"
#include "engine/ui/Image.h"
#include "framework/Model_Message.h"
#include "framework/MsgTrace.h"
#include "framework/ObjectPoolMgr.h"
#include "framework/UIMgr.h"
#include "game/DataMgr.h"
#include "screens/trophy/Controller_TrophyGetPanel.h"
#include "screens/trophy/Controller_TrophyRoomPanel.h"
#include "screens/trophy/Model_TrophyGetPanel.h"
#include "screens/trophy/Model_TrophyRoomPanel.h"
#include "tests/screens/ScreenFixture.h"

namespace {

using namespace std::chrono_literals;
using UIType = Model_UI::UIType;
using Msg = Model_Message;
using Type = Model_Trophy::Type;
using State = Model_Trophy::State;
using TrophyInfo = Model_Trophy::TrophyInfo;

// Trophy dates in OwnTrophies count from this moment, so the room test's second card, one day
// later, must read 2026/12/26. Moving it means changing that text too.
const CustomDateTime::DateTime START = CustomDateTime::Make(2026, 12, 25, 9, 0, 0);

// The tolerance of 0.001 per channel absorbs float rounding but stays below one 8-bit step (1/255,
// about 0.0039), so two different hex colours can't pass as equal.
bool SameColor(Color a, Color b) {
    return std::abs(a.r - b.r) < 1e-3f && std::abs(a.g - b.g) < 1e-3f && std::abs(a.b - b.b) < 1e-3f &&
           std::abs(a.a - b.a) < 1e-3f;
}

// The parse result isn't checked here, so pass well-formed literals; a mistyped one would show up
// as a colour mismatch in the caller.
Color Hex(const char* html) {
    Color color;
    Color::TryParseHex(html, color);
    return color;
}

// The table fits level / 3 for the colour and level % 3 + 1 for the count: level 5 gives the
// second colour and 3 stars, level 9 the fourth colour and 1 star. From 12 on there is no further
// colour, so the result stays at three of the last, and a negative level counts as 0.
TEST(TrophyStars, StarLevelsGiveOneToThreeStarsPerColourThenThreeOfTheLast) {
    struct Case {
        int level;
        int num;
        const char* color;
    };
    const Case cases[] = {
        {0, 1, "#2FEF39"},  {1, 2, "#2FEF39"},  {2, 3, "#2FEF39"},  {3, 1, "#09E6FB"},
        {5, 3, "#09E6FB"},  {6, 1, "#B17BFF"},  {9, 1, "#FF8747"},  {11, 3, "#FF8747"},
        {12, 3, "#FF8747"}, {40, 3, "#FF8747"}, {-1, 1, "#2FEF39"},
    };
    for (const Case& c : cases) {
        const Model_Trophy::StarInfo info = UICtrl_Trophy::GetStarInfo(c.level);
        EXPECT_EQ(info.Num, c.num) << c.level;
        EXPECT_TRUE(SameColor(info.Color, Hex(c.color))) << c.level;
    }
}

// The expected x is (index - (count - 1) / 2) * 28, so a row is centred whatever its length: star
// 0 of 2 sits at -0.5 * 28 = -14, star 2 of 3 at 1 * 28.
TEST(TrophyStars, StarsAre28ApartAroundTheMiddle) {
    EXPECT_FLOAT_EQ(UICtrl_Trophy::GetStarLocalPosition(0, 1).x, 0);
    EXPECT_FLOAT_EQ(UICtrl_Trophy::GetStarLocalPosition(0, 2).x, -14);
    EXPECT_FLOAT_EQ(UICtrl_Trophy::GetStarLocalPosition(1, 2).x, 14);
    EXPECT_FLOAT_EQ(UICtrl_Trophy::GetStarLocalPosition(0, 3).x, -28);
    EXPECT_FLOAT_EQ(UICtrl_Trophy::GetStarLocalPosition(1, 3).x, 0);
    EXPECT_FLOAT_EQ(UICtrl_Trophy::GetStarLocalPosition(2, 3).x, 28);
    EXPECT_FLOAT_EQ(UICtrl_Trophy::GetStarLocalPosition(2, 3).y, 0);
}

TEST(TrophyText, TheInfoTextIsTheSeasonOrTheMilestone) {
    EXPECT_EQ(Controller_Trophy::GetInfoText(Type::CHALLENGE, 3), "S3");
    EXPECT_EQ(Controller_Trophy::GetInfoText(Type::CLASSIC, 500), "Lv500");
    // A value outside the enum must give an empty text, not one of the two prefixes.
    EXPECT_EQ(Controller_Trophy::GetInfoText(static_cast<Type>(7), 1), "");
}

// March 5 checks the zero padding, and its time one second before midnight checks that the time of
// day neither shows nor rolls the date over; December 25 at 0:00 covers the other end of a day.
TEST(TrophyText, TheCollectionDateHasTwoDigitMonthsAndDays) {
    EXPECT_EQ(UICtrl_TrophyCard::FormatCollectedDate(CustomDateTime::Make(2027, 3, 5, 23, 59, 59)),
              "2027/03/05");
    EXPECT_EQ(UICtrl_TrophyCard::FormatCollectedDate(CustomDateTime::Make(2026, 12, 25, 0, 0, 0)),
              "2026/12/25");
}

// Seasons cycle by (season - 1) % 4, so 1, 5 and 9 share a look. Milestones go by tiers that start
// at 50, 200, 1000 and 5000, and a level takes the look of the highest start it has reached: 500
// looks like 200, 2000 like 1000.
TEST(TrophyLooks, SeasonsRepeatTheFourLooksAndMilestonesRiseThroughTheirTiers) {
    const auto look = [](Type type, int key) { return Model_Trophy::TrophySpritePath(type, key); };
    EXPECT_EQ(look(Type::CHALLENGE, 1), "GUI/Sprite/Trophy/TrophyChallenge.png");
    // The equalities in the loop would also hold if all seasons looked alike; collecting the paths
    // in a set and expecting four proves that they differ.
    std::set<std::string> seasons;
    for (int season = 1; season <= 4; ++season) {
        seasons.insert(look(Type::CHALLENGE, season));
        EXPECT_EQ(look(Type::CHALLENGE, season + 4), look(Type::CHALLENGE, season)) << season;
        EXPECT_EQ(look(Type::CHALLENGE, season + 8), look(Type::CHALLENGE, season)) << season;
    }
    EXPECT_EQ(seasons.size(), 4u);
    // Season 0 lies below the cycle and must fall back to the first look.
    EXPECT_EQ(look(Type::CHALLENGE, 0), look(Type::CHALLENGE, 1));
    EXPECT_EQ(look(Type::CLASSIC, 50), "GUI/Sprite/Trophy/TrophyClassic.png");
    EXPECT_EQ(look(Type::CLASSIC, 100), look(Type::CLASSIC, 50));
    EXPECT_EQ(look(Type::CLASSIC, 500), look(Type::CLASSIC, 200));
    EXPECT_NE(look(Type::CLASSIC, 200), look(Type::CLASSIC, 100));
    EXPECT_EQ(look(Type::CLASSIC, 2000), look(Type::CLASSIC, 1000));
    EXPECT_NE(look(Type::CLASSIC, 1000), look(Type::CLASSIC, 500));
    EXPECT_EQ(look(Type::CLASSIC, 15000), look(Type::CLASSIC, 5000));
    EXPECT_NE(look(Type::CLASSIC, 5000), look(Type::CLASSIC, 2000));
}

// Runs each test on a fixed clock with a message recorder attached. The helpers build single
// trophies, fill the player's collection and open the two screens; the tests then step the engine
// by hand, so every animation time they expect is counted from the call that started it.
class TrophyTest : public ScreenTest {
protected:
    void SetUp() override {
        // Fixed before the base set-up, so that whatever reads the clock while the game starts
        // already sees START.
        LocalClock::SetFixed(START);
        ScreenTest::SetUp();
        engine.Step();  // the canvases take their size in a frame, as before any screen of a run
        // Keeps just the message name of a trace line: it skips the first four characters and
        // reads up to the next space, so "abc NAME rest" yields "NAME". Attached last, so messages
        // from the set-up don't get into the counts.
        MsgTrace::SetSink(
            [this](const std::string& line) { sent.push_back(line.substr(4, line.find(' ', 4) - 4)); });
    }
    void TearDown() override {
        // The sink captures this fixture, so it has to be detached before the fixture goes away.
        // The clock is released last, which lets the base tear-down still run on the fixed time.
        MsgTrace::SetSink(nullptr);
        ScreenTest::TearDown();
        LocalClock::ResetToDevice();
    }
    int SentCount(const std::string& name) const {
        return static_cast<int>(std::count(sent.begin(), sent.end(), name));
    }
    // A failed ASSERT leaves this helper but not the test that called it, so a test goes on after
    // a click on a missing node. The frame afterwards lets the click take effect before the caller
    // checks anything.
    void Click(GameObject* node) {
        ASSERT_NE(node, nullptr);
        engine.Events().Click(EventSystem::ScreenCenterOf(*node, engine.Width(), engine.Height()));
        engine.Step();
    }
    // A trophy of a pooled area, shown on the canvas.
    Controller_Trophy* NewTrophy(Type type, const TrophyInfo& info) {
        UICtrl_TrophyArea* view = nullptr;
        Controller_TrophyArea* area = nullptr;
        ObjectPoolMgr::Instance()->GetObjWithComponent(Model_TrophyArea::PATH, Model_TrophyArea::NAME,
                                                       Canvas(), view, area);
        // ASSERT macros need a void function, so the failure is passed on as null and each caller
        // asserts on it.
        if (area == nullptr) {
            return nullptr;
        }
        // The type goes in before the info, because the info holds just the place among its kind
        // and a number; whether 2 reads as season "S2" or as a level depends on the type.
        area->Init(type, false, false, 1.0f);
        area->SetTrophyInfo(info);
        return area->TrophyCtrl();
    }
    // Shown stars: visible star images.
    static int ShownStars(const Controller_Trophy* trophy) {
        int shown = 0;
        for (const Ref<Image>& star : trophy->ViewCtrl()->TrophyStarImageArray()) {
            // Unused or hidden stars stay in the array with zero alpha, so visibility is read from
            // the alpha and not from the array's size.
            shown += star && star->GetColor().a > 0 ? 1 : 0;
        }
        return shown;
    }
    static float Scale(const Controller_Trophy* trophy) {
        return trophy->GetGameObject()->Transform().LocalScale().x;
    }
    // Gives the player the first seasons and the first milestones. With (6, 4) the seasons fall on
    // days 0, 2, 4, 6, 8, 10 and the milestones on days 1, 3, 5, 7, so by date the tenth trophy is
    // season 6.
    void OwnTrophies(int challenge, int classic) {
        std::map<int, CustomDateTime::DateTime> seasons;
        std::map<int, CustomDateTime::DateTime> milestones;
        // Interleaved in time: season s on day 2s, milestone m on day 2m + 1.
        for (int i = 0; i < challenge; ++i) {
            seasons[i + 1] = START + std::chrono::days(2 * i);
        }
        for (int i = 0; i < classic; ++i) {
            milestones[DataMgr::GetClassicTrophyLevel(i)] = START + std::chrono::days(2 * i + 1);
        }
        // Both maps are handed over even when a count is 0, so a kind that isn't wanted is set to
        // empty instead of being left as it was.
        DataMgr::Instance()->SetChallengeTrophyDict(seasons);
        DataMgr::Instance()->SetClassicTrophyDict(milestones);
    }
    Controller_TrophyRoomPanel* OpenRoom() {
        GameObject* screen =
            UIMgr::Instance()->CreatUI(UIType::PANEL_TROPHY_ROOM, Model_UI::CanvasType::EXPAND);
        // The room gets one frame before it is returned. OpenPopup steps none, so that popup tests
        // can count their seconds from the moment of creation.
        engine.Step();
        return screen != nullptr ? screen->GetComponent<Controller_TrophyRoomPanel>() : nullptr;
    }
    Controller_TrophyGetPanel* OpenPopup(Type type, std::vector<TrophyInfo> infos) {
        // The hand-over has to be filled before the screen is created, since the popup builds its
        // first trophy from it at once.
        Model_TrophyGetPanel* handOver = Model_TrophyGetPanel::Instance();
        handOver->TrophyType = type;
        handOver->TrophyInfoList = std::move(infos);
        handOver->TrophyTargetPosition = {-300, 700, 0};
        // Stores how many messages had been sent when the callback ran, which is also the index
        // the next message will get in the record. The three-trophy test uses this to check the
        // order.
        handOver->OnCollectFinished = [this] { finishedAt = static_cast<int>(sent.size()); };
        GameObject* screen =
            UIMgr::Instance()->CreatUI(UIType::POPUP_TROPHY_GET, Model_UI::CanvasType::EXPAND);
        return screen != nullptr ? screen->GetComponent<Controller_TrophyGetPanel>() : nullptr;
    }

    // Message names in sending order, from the end of SetUp on.
    std::vector<std::string> sent;
    // -1 means the callback hasn't run; 0 would already be a valid index.
    int finishedAt = -1;
};

TEST_F(TrophyTest, EachStateHasItsDirectLook) {
    // Place 4 decides the stars and season 2 the text: 4 / 3 picks the second colour, 4 % 3 + 1
    // makes two stars, which sit at -14 and 14.
    Controller_Trophy* trophy = NewTrophy(Type::CHALLENGE, {4, 2});
    ASSERT_NE(trophy, nullptr);
    const UICtrl_Trophy* view = trophy->ViewCtrl();
    EXPECT_EQ(view->InfoText()->GetText(), "S2");
    // Asserted because the checks below index into the array.
    ASSERT_EQ(view->TrophyStarImageArray().size(), 3u);

    trophy->SetStateDirect(State::COLLECTED);
    EXPECT_TRUE(SameColor(view->TrophyImage()->GetColor(), Model_Trophy::TROPHY_NORMAL_COLOR));
    EXPECT_TRUE(SameColor(view->TrophyBannerImage()->GetColor(), Model_Trophy::TAG_NORMAL_COLOR));
    EXPECT_EQ(ShownStars(trophy), 2);  // the fifth of its kind: two cyan stars
    EXPECT_TRUE(SameColor(view->TrophyStarImageArray()[1]->GetColor(), Hex("#09E6FB")));
    EXPECT_FLOAT_EQ(view->TrophyStarImageArray()[1]->GetGameObject()->Transform().LocalPosition().x, 14);
    EXPECT_FALSE(view->IsPulsing());

    trophy->SetStateDirect(State::READY);
    EXPECT_TRUE(SameColor(view->TrophyImage()->GetColor(), Model_Trophy::TROPHY_NORMAL_COLOR));
    EXPECT_EQ(ShownStars(trophy), 0);
    EXPECT_TRUE(view->IsPulsing());

    // Comes straight after READY so that there is a running pulse to stop.
    trophy->SetStateDirect(State::DISABLE);
    EXPECT_TRUE(SameColor(view->TrophyImage()->GetColor(), Model_Trophy::TROPHY_DISABLE_COLOR));
    EXPECT_TRUE(SameColor(view->InfoText()->GetColor(), Model_Trophy::TROPHY_DISABLE_COLOR));
    EXPECT_EQ(ShownStars(trophy), 0);
    EXPECT_FALSE(view->IsPulsing()) << "a direct state stops every animation";
    EXPECT_FLOAT_EQ(Scale(trophy), 1.0f);
}

// The allowed changes are DISABLE to READY, READY to COLLECTED, and either of these last two back
// to DISABLE. Staying in place, skipping READY or stepping back from COLLECTED to READY is
// refused, which leaves the state as it was and doesn't run the callback.
TEST_F(TrophyTest, AnimatedChangesFollowTheirPathAndRefuseTheOthers) {
    struct Case {
        State from;
        State to;
        State result;
        bool completes;
    };
    const Case cases[] = {
        {State::DISABLE, State::READY, State::READY, true},
        {State::READY, State::COLLECTED, State::COLLECTED, true},
        {State::COLLECTED, State::DISABLE, State::DISABLE, true},
        {State::READY, State::DISABLE, State::DISABLE, true},
        {State::DISABLE, State::DISABLE, State::DISABLE, false},
        {State::COLLECTED, State::COLLECTED, State::COLLECTED, false},
        {State::DISABLE, State::COLLECTED, State::DISABLE, false},
        {State::COLLECTED, State::READY, State::COLLECTED, false},
    };
    Controller_Trophy* trophy = NewTrophy(Type::CLASSIC, {0, 50});
    ASSERT_NE(trophy, nullptr);
    for (const Case& c : cases) {
        trophy->SetStateDirect(c.from);
        int completed = 0;
        trophy->SetStateWithAnim(c.to, 1.0f, [&] { ++completed; });
        // Checked before any time passes: the logical state changes at the call, and the animation
        // merely catches up with it.
        EXPECT_EQ(trophy->GetState(), c.result)
            << static_cast<int>(c.from) << " -> " << static_cast<int>(c.to);
        // Longer than the one-second animation, so a callback that is due has run, and the counter
        // it captures by reference is still alive.
        engine.StepSeconds(1.1);
        EXPECT_EQ(completed, c.completes ? 1 : 0)
            << static_cast<int>(c.from) << " -> " << static_cast<int>(c.to);
    }
}

TEST_F(TrophyTest, ReadyColoursInThenPulsesAndPulsesAgainWhenShownAgain) {
    Controller_Trophy* trophy = NewTrophy(Type::CHALLENGE, {0, 1});
    ASSERT_NE(trophy, nullptr);
    trophy->SetStateDirect(State::DISABLE);
    // Starts as true, so that reading false later proves that the callback ran and found no pulse.
    bool pulsingAtEnd = true;
    trophy->SetStateWithAnim(State::READY, 1.0f, [&] { pulsingAtEnd = trophy->ViewCtrl()->IsPulsing(); });
    engine.StepSeconds(0.5);
    const Color half = trophy->ViewCtrl()->TrophyImage()->GetColor();
    // Halfway from 0.5 to 1 is 0.75. The colour moves by 0.5 a second, so the tolerance of 0.03
    // allows for about 0.06 s of frame timing.
    EXPECT_NEAR(half.r, 0.75f, 0.03f) << "grey to white, linearly";
    EXPECT_FALSE(trophy->ViewCtrl()->IsPulsing());
    // Brings the total to 1.05 s, just past the end of the colour change.
    engine.StepSeconds(0.55);
    EXPECT_FALSE(pulsingAtEnd) << "the pulse starts after the callback";
    EXPECT_TRUE(trophy->ViewCtrl()->IsPulsing());
    engine.StepSeconds(0.5);
    // The lower bound shows that the pulse has really moved the scale; the upper one is its peak
    // of 1.15 plus float slack.
    EXPECT_GT(Scale(trophy), 1.02f);
    EXPECT_LE(Scale(trophy), 1.15f + 1e-4f);

    GameObject* node = trophy->GetGameObject();
    // Hiding the node ends the pulse, and the state stays READY, so showing the node has to start
    // the pulse again without another state change.
    node->SetActive(false);
    EXPECT_FALSE(trophy->ViewCtrl()->IsPulsing());
    EXPECT_FLOAT_EQ(Scale(trophy), 1.0f) << "stopping the pulse restores the rest scale";
    node->SetActive(true);
    EXPECT_TRUE(trophy->ViewCtrl()->IsPulsing());
}

TEST_F(TrophyTest, CollectedStarsDropInBetweenSixAndEightTenthsOfTheDuration) {
    Controller_Trophy* trophy = NewTrophy(Type::CHALLENGE, {1, 2});  // two green stars
    ASSERT_NE(trophy, nullptr);
    trophy->SetStateDirect(State::READY);
    // Lets the pulse move the scale off its rest value, so that the check for 1.0 after the next
    // call shows that leaving READY resets it.
    engine.StepSeconds(0.3);
    bool done = false;
    trophy->SetStateWithAnim(State::COLLECTED, 1.0f, [&] { done = true; });
    EXPECT_FLOAT_EQ(Scale(trophy), 1.0f);
    const auto& stars = trophy->ViewCtrl()->TrophyStarImageArray();
    const auto starScale = [&](int i) { return stars[i]->GetGameObject()->Transform().LocalScale().x; };
    EXPECT_FLOAT_EQ(starScale(0), UICtrl_Trophy::STAR_COLLECTED_START_SCALE);
    EXPECT_FLOAT_EQ(starScale(2), 1.0f) << "an unused star stays at the origin, unseen";
    EXPECT_FLOAT_EQ(stars[2]->GetGameObject()->Transform().LocalPosition().x, 0);
    // At 0.55 s, shortly before the drop begins at 0.6 s, the stars must still be unseen and at
    // their start scale.
    engine.StepSeconds(0.55);
    EXPECT_EQ(ShownStars(trophy), 0);
    EXPECT_FLOAT_EQ(starScale(0), UICtrl_Trophy::STAR_COLLECTED_START_SCALE);
    // At 0.85 s the stars have landed, but the callback belongs to the full duration and must wait
    // for 1.0 s.
    engine.StepSeconds(0.3);
    EXPECT_EQ(ShownStars(trophy), 2);
    EXPECT_FLOAT_EQ(starScale(1), 1.0f);
    EXPECT_TRUE(SameColor(stars[1]->GetColor(), Hex("#2FEF39")));
    EXPECT_FALSE(done);
    engine.StepSeconds(0.2);
    EXPECT_TRUE(done);
    EXPECT_EQ(ShownStars(trophy), 2);
}

TEST_F(TrophyTest, GoingBackToDisabledBouncesInFromNothing) {
    Controller_Trophy* trophy = NewTrophy(Type::CLASSIC, {0, 50});
    ASSERT_NE(trophy, nullptr);
    trophy->SetStateDirect(State::COLLECTED);
    trophy->SetStateWithAnim(State::DISABLE, 1.0f, {});
    // One frame in, the trophy is already grey and nearly at scale zero: the colour switches at
    // once, and only the scale is animated.
    engine.Step();
    EXPECT_LT(Scale(trophy), 0.1f);
    EXPECT_TRUE(SameColor(trophy->ViewCtrl()->TrophyImage()->GetColor(), Model_Trophy::TROPHY_DISABLE_COLOR));
    engine.StepSeconds(1.05);
    EXPECT_FLOAT_EQ(Scale(trophy), 1.0f);
}

TEST_F(TrophyTest, APopupAreaPopsToItsScaleWithItsGlowTurningBeforeItsCallback) {
    UICtrl_TrophyArea* view = nullptr;
    Controller_TrophyArea* area = nullptr;
    ObjectPoolMgr::Instance()->GetObjWithComponent(Model_TrophyArea::PATH, Model_TrophyArea::NAME, Canvas(),
                                                   view, area);
    ASSERT_NE(area, nullptr);
    area->Init(Type::CHALLENGE, false, true, 2.0f);
    EXPECT_FLOAT_EQ(area->GetGameObject()->Transform().LocalScale().x, 0.0f);
    EXPECT_FLOAT_EQ(view->GlowImage()->GetColor().a, 0.0f);
    int trophyDone = 0;
    int areaDone = 0;
    // COLLECTED can be reached with an animation from READY alone, so the trophy has to be put
    // there first.
    area->TrophyCtrl()->SetStateDirect(State::READY);
    // The first callback belongs to the trophy's own change, the second to the pop of the area
    // around it. The checks below place the pop's end between 0.45 and 0.55 s and the trophy's
    // between 0.55 and 1.05 s.
    area->RefreshState(
        State::COLLECTED, [&] { ++trophyDone; }, [&] { ++areaDone; });
    engine.StepSeconds(0.45);
    EXPECT_EQ(areaDone, 0);
    EXPECT_TRUE(view->IsGlowTurning());
    engine.StepSeconds(0.1);
    EXPECT_EQ(areaDone, 1);
    EXPECT_EQ(trophyDone, 0);
    EXPECT_NEAR(area->GetGameObject()->Transform().LocalScale().x, 2.0f, 1e-3f);
    EXPECT_FLOAT_EQ(view->GlowImage()->GetColor().a, 1.0f);
    // The star image has faded out again by the time the pop is over, while the glow stays and
    // goes on turning.
    EXPECT_FLOAT_EQ(view->StarImage()->GetColor().a, 0.0f);
    engine.StepSeconds(0.5);
    EXPECT_EQ(trophyDone, 1);
    EXPECT_NE(view->GlowImage()->GetGameObject()->Transform().LocalRotation(), 0.0f);
}

TEST_F(TrophyTest, ThreeTrophiesStackUpwardsAppearApartPopTheirEffectsAndFlyTogether) {
    // A single trophy sits at 110. More of them spread around that height 300 apart, giving 110 +
    // 300 * (i - (n - 1) / 2), so three stand at -190, 110 and 410.
    EXPECT_FLOAT_EQ(Model_TrophyGetPanel::GetTrophyAreaLocalPosition(0, 1).y, 110);
    Controller_TrophyGetPanel* popup = OpenPopup(Type::CLASSIC, {{0, 50}, {1, 100}, {2, 200}});
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->TrophyAreaList().size(), 1u) << "the first at once";
    // Trophies appear 0.2 s apart, so the second is there at 0.21 s and the third at 0.41 s.
    engine.StepSeconds(0.21);
    EXPECT_EQ(popup->TrophyAreaList().size(), 2u);
    engine.StepSeconds(0.2);
    ASSERT_EQ(popup->TrophyAreaList().size(), 3u);
    const float ys[] = {-190, 110, 410};
    for (int i = 0; i < 3; ++i) {
        EXPECT_FLOAT_EQ(popup->TrophyAreaList()[i]->GetGameObject()->Transform().LocalPosition().y, ys[i])
            << i;
        // The expression rebuilds the list passed to OpenPopup: 50 * 1, 50 * 2 and, for the last,
        // 50 * 4 = 200.
        EXPECT_EQ(popup->TrophyAreaList()[i]->TrophyCtrl()->GetTrophyInfo(),
                  (TrophyInfo{i, 50 * (i == 2 ? 4 : i + 1)}));
    }
    // Now 0.96 s in. All three trophies have announced their effects, with two effect objects
    // each.
    engine.StepSeconds(0.55);
    EXPECT_EQ(SentCount(Msg::UI::ON_EFFECT_POPUP_PLAY), 3);
    EXPECT_EQ(popup->EffectList().size(), 6u) << "confetti and the star burst for each";
    // Waiting: nothing moves before 0.6 + 1.5 s.
    engine.StepSeconds(1.1);
    // References to the live transforms, so later reads see the movement. They aren't used once
    // the flight is over, when the areas are back in the pool.
    const RectTransform& first = popup->TrophyAreaList()[0]->GetGameObject()->Transform();
    const RectTransform& last = popup->TrophyAreaList()[2]->GetGameObject()->Transform();
    EXPECT_NEAR(first.LocalScale().x, 2.0f, 1e-3f);
    // A copy, because the reference above would move along with the trophy and leave nothing to
    // compare against.
    const Vector2 firstStart = first.WorldPosition();
    // At 2.21 s, shortly after the shared start at 2.1 s, the first and the last trophy must both
    // be shrinking already.
    engine.StepSeconds(0.15);
    EXPECT_LT(first.LocalScale().x, 2.0f);
    EXPECT_LT(last.LocalScale().x, 2.0f) << "all fly at once";
    EXPECT_LT(first.WorldPosition().x, firstStart.x) << "towards the target, left and up";
    EXPECT_GT(first.WorldPosition().y, firstStart.y);
    EXPECT_EQ(finishedAt, -1);
    // At 2.71 s the half-second flight, due to end at 2.6 s, is over.
    engine.StepSeconds(0.5);
    EXPECT_EQ(SentCount(Msg::UI::ON_ANIM_TROPHY_COLLECT_FINISHED), 1);
    ASSERT_GE(finishedAt, 0);
    // If seven messages were out when the callback ran, finishedAt is 7 and the finish message has
    // to be at index 7, with nothing sent in between.
    EXPECT_EQ(std::find(sent.begin(), sent.end(), Msg::UI::ON_ANIM_TROPHY_COLLECT_FINISHED) - sent.begin(),
              finishedAt)
        << "OnCollectFinished runs right before the finish message";
    EXPECT_TRUE(popup->TrophyAreaList().empty());
    EXPECT_TRUE(popup->EffectList().empty());
    // All three areas are idle in the pool again, so none was lost or left on the canvas.
    EXPECT_EQ(ObjectPoolMgr::Instance()->IdleCount(Model_TrophyArea::NAME), 3u);
    EXPECT_FALSE(popup->IsCollecting());
}

TEST_F(TrophyTest, TheFlightEndsOnTheTargetAtNothingAndTheBackdropClears) {
    Controller_TrophyGetPanel* popup = OpenPopup(Type::CHALLENGE, {{0, 1}});
    ASSERT_NE(popup, nullptr);
    const Ref<Controller_TrophyArea> area = popup->TrophyAreaList().at(0);
    // Just before the end of the flight (0.2 + 1.5 + 0.5 s).
    engine.StepSeconds(2.18);
    ASSERT_TRUE(popup->IsCollecting());
    const Vector2 world = area->GetGameObject()->Transform().WorldPosition();
    EXPECT_NEAR(world.x, -300, 15);
    EXPECT_NEAR(world.y, 700, 15);
    EXPECT_LT(area->GetGameObject()->Transform().LocalScale().x, 0.05f);
    EXPECT_LT(popup->ViewCtrl()->BackgroundImage()->GetColor().a, 0.1f);
    engine.StepSeconds(0.1);
    EXPECT_FALSE(popup->IsCollecting());
    EXPECT_FLOAT_EQ(popup->ViewCtrl()->BackgroundImage()->GetColor().a, 0.0f);
    // Existence is tested first, so the lookup is followed only for a screen that is there. A
    // removed popup and a merely hidden one both pass.
    EXPECT_FALSE(UIMgr::Instance()->GetUIExistState(UIType::POPUP_TROPHY_GET) &&
                 Model_UI::Instance()->existUIObjDict[UIType::POPUP_TROPHY_GET]->ActiveInHierarchy())
        << "the flow hides it on its finish message";
}

TEST_F(TrophyTest, APopupHiddenBeforeItsEndReturnsItsAreasAndStartsAfreshWhenShown) {
    Controller_TrophyGetPanel* popup = OpenPopup(Type::CHALLENGE, {{0, 1}});
    ASSERT_NE(popup, nullptr);
    engine.StepSeconds(0.6);
    // Passing false hides the popup without destroying it, which is why it can still be inspected
    // below.
    UIMgr::Instance()->RemoveUI(UIType::POPUP_TROPHY_GET, false);
    EXPECT_TRUE(popup->TrophyAreaList().empty());
    EXPECT_TRUE(popup->EffectList().empty());
    EXPECT_EQ(finishedAt, -1) << "no finish for a popup cut short";
    OpenPopup(Type::CLASSIC, {{0, 50}, {1, 100}});
    engine.StepSeconds(0.25);
    // Two areas after 0.25 s are just those of the new list, one at once and one after 0.2 s; a
    // leftover from the first showing would make it three.
    EXPECT_EQ(popup->TrophyAreaList().size(), 2u);
}

TEST_F(TrophyTest, TenTrophiesFillOnePageOfNineAndPutTheTenthTopLeftOnTheSecond) {
    OwnTrophies(6, 4);
    Controller_TrophyRoomPanel* room = OpenRoom();
    ASSERT_NE(room, nullptr);
    const Model_TrophyRoomPanel* model = Model_TrophyRoomPanel::Instance();
    ASSERT_EQ(model->CardList.size(), 10u);
    EXPECT_EQ(model->ShowPageNum, 2);
    const float width = room->ViewCtrl()->ScrollViewWidth();
    EXPECT_FLOAT_EQ(room->ViewCtrl()->CardContentTrans()->Transform().RectSize().x, 2 * width);
    for (int i = 0; i < 10; ++i) {
        const Vector3 at = model->CardList[i]->Transform().LocalPosition();
        const int slot = i % 9;
        // Three columns 230 apart span 460, centred in the page, and i / 9 shifts by whole pages.
        // Card 4 lands at width / 2 and y -519; card 9 is slot 0 of the second page, at y -173.
        EXPECT_FLOAT_EQ(at.x, width * (i / 9) + (width - 460) * 0.5f + 230 * (slot % 3)) << i;
        EXPECT_FLOAT_EQ(at.y, -173 - 346 * (slot / 3)) << i;
    }
    // Oldest first, both kinds interleaved, each with its place among its kind.
    const auto* first = model->CardList[0]->GetComponent<Controller_TrophyCard>();
    const auto* second = model->CardList[1]->GetComponent<Controller_TrophyCard>();
    const auto* tenth = model->CardList[9]->GetComponent<Controller_TrophyCard>();
    EXPECT_EQ(first->GetInfo().Type, Type::CHALLENGE);
    EXPECT_EQ(second->GetInfo().Type, Type::CLASSIC);
    EXPECT_EQ(second->GetInfo().TrophyInfo, (TrophyInfo{0, 50}));
    // Place 5 is the sixth season, dated day 10 and so the latest of all.
    EXPECT_EQ(tenth->GetInfo().TrophyInfo, (TrophyInfo{5, 6}));
    EXPECT_EQ(first->ViewCtrl()->ModeText()->GetText(), "Challenge");
    EXPECT_EQ(second->ViewCtrl()->ModeText()->GetText(), "Classic");
    EXPECT_EQ(second->ViewCtrl()->CollectedTimeText()->GetText(), "2026/12/26");
    EXPECT_EQ(first->TrophyCtrl()->GetState(), State::COLLECTED);
    EXPECT_FLOAT_EQ(first->TrophyCtrl()->GetGameObject()->Transform().LocalScale().x,
                    Model_TrophyCard::TROPHY_SIZE);
    EXPECT_FALSE(first->TrophyCtrl()->ViewCtrl()->TrophyImage()->RaycastTarget());
}

TEST_F(TrophyTest, PageButtonsTurnThePagesAndAreOnlyPressableWhereThereIsAPageToGoTo) {
    OwnTrophies(6, 4);
    Controller_TrophyRoomPanel* room = OpenRoom();
    ASSERT_NE(room, nullptr);
    const UICtrl_TrophyRoomPanel* view = room->ViewCtrl();
    GameObject* previous = room->GetGameObject()->FindChild("SCROLL_Trophys/PageButtons/BUT_PreviousPage");
    GameObject* next = room->GetGameObject()->FindChild("SCROLL_Trophys/PageButtons/BUT_NextPage");
    EXPECT_FALSE(view->IsPreviousPageEnabled());
    EXPECT_TRUE(view->IsNextPageEnabled());
    EXPECT_EQ(view->PageText(), "1");
    // There is no page before the first, so this click must change nothing.
    Click(previous);
    EXPECT_EQ(Model_TrophyRoomPanel::Instance()->ShowPageIndex, 0);
    Click(next);
    // The label shows the index plus one and changes with the click, while the scroll is still on
    // its way.
    EXPECT_EQ(view->PageText(), "2");
    EXPECT_TRUE(view->IsPreviousPageEnabled());
    EXPECT_FALSE(view->IsNextPageEnabled());
    EXPECT_TRUE(view->IsPageChanging());
    engine.StepSeconds(0.55);
    // With two pages, position 0 is the first page and 1 the second; the wait is long enough for
    // the scroll to settle there.
    EXPECT_FLOAT_EQ(view->HorizontalNormalizedPosition(), 1.0f);
    Click(next);
    EXPECT_EQ(Model_TrophyRoomPanel::Instance()->ShowPageIndex, 1);
    EXPECT_FALSE(view->IsPageChanging()) << "already there";
    Click(previous);
    engine.StepSeconds(0.55);
    EXPECT_EQ(view->PageText(), "1");
    EXPECT_FLOAT_EQ(view->HorizontalNormalizedPosition(), 0.0f);
}

TEST_F(TrophyTest, ADragTurnsThePageOnlyWhenItCoversATenthOfAPage) {
    OwnTrophies(6, 4);
    Controller_TrophyRoomPanel* room = OpenRoom();
    ASSERT_NE(room, nullptr);
    GameObject* scroll = room->GetGameObject()->FindChild("SCROLL_Trophys");
    const Vector2 centre = EventSystem::ScreenCenterOf(*scroll, engine.Width(), engine.Height());
    const float page = static_cast<float>(engine.Width());  // the view spans the screen
    // A short drag to the left snaps back.
    engine.Events().Drag(centre, centre + Vector2(-0.05f * page, 0));
    engine.StepSeconds(0.6);
    EXPECT_EQ(Model_TrophyRoomPanel::Instance()->ShowPageIndex, 0);
    EXPECT_FLOAT_EQ(room->ViewCtrl()->HorizontalNormalizedPosition(), 0.0f);
    // A longer one turns to the next page, even when it starts on a card.
    const Vector2 onCard = EventSystem::ScreenCenterOf(*Model_TrophyRoomPanel::Instance()->CardList[4].Get(),
                                                       engine.Width(), engine.Height());
    engine.Events().Drag(onCard, onCard + Vector2(-0.2f * page, 0));
    engine.StepSeconds(0.6);
    EXPECT_EQ(Model_TrophyRoomPanel::Instance()->ShowPageIndex, 1);
    EXPECT_FLOAT_EQ(room->ViewCtrl()->HorizontalNormalizedPosition(), 1.0f);
    // Back to the right.
    engine.Events().Drag(centre, centre + Vector2(0.2f * page, 0));
    engine.StepSeconds(0.6);
    EXPECT_EQ(Model_TrophyRoomPanel::Instance()->ShowPageIndex, 0);
}

TEST_F(TrophyTest, OneToNineTrophiesMakeOnePageThatNoDragOrButtonTurns) {
    // The smallest and the largest collection that fit on one page.
    for (const int count : {1, 9}) {
        OwnTrophies(count, 0);
        Controller_TrophyRoomPanel* room = OpenRoom();
        ASSERT_NE(room, nullptr);
        EXPECT_EQ(Model_TrophyRoomPanel::Instance()->ShowPageNum, 1) << count;
        EXPECT_FALSE(room->ViewCtrl()->IsPreviousPageEnabled()) << count;
        EXPECT_FALSE(room->ViewCtrl()->IsNextPageEnabled()) << count;
        GameObject* scroll = room->GetGameObject()->FindChild("SCROLL_Trophys");
        const Vector2 centre = EventSystem::ScreenCenterOf(*scroll, engine.Width(), engine.Height());
        engine.Events().Drag(centre, centre + Vector2(-300, 0));
        engine.StepSeconds(0.6);
        EXPECT_EQ(Model_TrophyRoomPanel::Instance()->ShowPageIndex, 0) << count;
        // Sent directly, since the button is disabled: the handler itself has to stay on the last
        // page and can't rely on the button's state.
        MsgMgr::Instance()->Send(Msg::UI::ON_BTN_TROPHY_ROOM_NEXT_PAGE_CLICKED);
        EXPECT_EQ(Model_TrophyRoomPanel::Instance()->ShowPageIndex, 0) << count;
        UIMgr::Instance()->RemoveUI(UIType::PANEL_TROPHY_ROOM, false);
    }
}

TEST_F(TrophyTest, ReopeningTheRoomShowsEachTrophyExactlyOnce) {
    OwnTrophies(3, 2);
    for (int round = 0; round < 3; ++round) {
        Controller_TrophyRoomPanel* room = OpenRoom();
        ASSERT_NE(room, nullptr);
        EXPECT_EQ(Model_TrophyRoomPanel::Instance()->CardList.size(), 5u) << round;
        // Counts the nodes under the content as well as the list, because a card left over from an
        // earlier round could be visible without being listed.
        EXPECT_EQ(room->ViewCtrl()->CardContentTrans()->GetChildCount(), 5) << round;
        EXPECT_EQ(Model_TrophyRoomPanel::Instance()->ShowPageIndex, 0);
        MsgMgr::Instance()->Send(Msg::UI::ON_BTN_TROPHY_ROOM_EXIT_CLICKED);
        engine.Step();
        EXPECT_TRUE(Model_TrophyRoomPanel::Instance()->CardList.empty());
        // Staying at 5 in each round shows that the cards are reused; creating new ones on every
        // opening would make the number grow.
        EXPECT_EQ(ObjectPoolMgr::Instance()->IdleCount(Model_TrophyCard::NAME), 5u) << round;
    }
}

TEST_F(TrophyTest, ShareAnnouncesTheRoomAndSharesTheNumberOfTrophies) {
    OwnTrophies(6, 4);
    std::vector<std::string> shared;
    // The hook is static and captures a local by reference, so it is cleared right after the tap,
    // before this test can end and leave it dangling.
    Controller_TrophyRoomPanel::ShareGameHook() = [&](const std::string& text) { shared.push_back(text); };
    // A reference to the live record: it grows with each message, which is how the second tap
    // shows up in it further down.
    const std::vector<std::string>& from = Record<std::string>(Msg::Game::ON_GAME_SHARED);
    Controller_TrophyRoomPanel* room = OpenRoom();
    ASSERT_NE(room, nullptr);
    Click(room->GetGameObject()->FindChild("BUT_Share"));
    Controller_TrophyRoomPanel::ShareGameHook() = nullptr;
    EXPECT_EQ(from, std::vector<std::string>{"TrophyRoom"});
    ASSERT_EQ(shared.size(), 1u);
    // Both kinds count together: 6 seasons and 4 milestones make 10.
    EXPECT_EQ(shared[0], "My trophy collection keeps growing: 10 so far!");
    // Without a share service the tap only announces itself.
    Click(room->GetGameObject()->FindChild("BUT_Share"));
    EXPECT_EQ(from.size(), 2u);
    EXPECT_EQ(shared.size(), 1u);
}

// One key for each distinct look is enough: seasons 1 to 4 cover the cycle, and the four levels
// are the starts of the milestone tiers.
TEST_F(TrophyTest, EveryTrophyLookLoads) {
    for (int key = 1; key <= 4; ++key) {
        EXPECT_NE(Model_Trophy::Instance()->GetTrophySprite(Type::CHALLENGE, key), nullptr) << key;
    }
    for (int level : {50, 200, 1000, 5000}) {
        EXPECT_NE(Model_Trophy::Instance()->GetTrophySprite(Type::CLASSIC, level), nullptr) << level;
    }
}

}  // namespace
