// One tube: layers from a map, hidden layers and their markers, the pourable run, sorting,
// transfer messages, closing and opening, and the geometry and timing of its motion.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/particles/ParticleSystemRenderer.h"
#include "framework/ObjectPoolMgr.h"
#include "puzzle/Controller_Container.h"
#include "puzzle/Controller_ContainerEffect.h"
#include "puzzle/Controller_Content.h"
#include "puzzle/Controller_GameEffect.h"
#include "puzzle/Model_ContainerEffect.h"
#include "puzzle/Model_ContainerUnknownHint.h"
#include "puzzle/Model_GameEffect.h"
#include "tests/puzzle/PuzzleFixture.h"

namespace {

using DataState = Model_Container::DataState;
using AnimState = Model_Container::AnimState;
using TrasnferState = Model_Container::TrasnferState;
using MapArrange = Model_MapInfo::MapArrange;

// GoogleTest builds a new fixture object for each test, so `parent` starts null, is created with
// the first tube and is then shared by the later tubes of that test. That keeps their local
// positions in one coordinate space, which the pouring test relies on. Codes and Hidden flatten a
// tube's layers into plain vectors, bottom layer first, so one comparison covers count, order and
// content.
class ContainerTest : public PuzzleFixture {
protected:
    // A tube of `level` (whose colour totals count for sorting), at `position` in a plain parent.
    Controller_Container* MakeTube(const std::vector<ContainerMap>& level, std::size_t index,
                                   bool peek = false, float delay = 0, Vector3 position = {}) {
        // The level goes in before the tube is built because the sorted check weighs a tube
        // against the total of its colour in the whole level. Tubes that belong together are
        // therefore made from the same `level` with different indices.
        Model_MapInfo::Instance()->SetMapArrangeData(MapArrange(level));
        if (parent == nullptr) {
            parent = GameObject::Create("PH_Map");
        }
        Controller_Container* tube = nullptr;
        UICtrl_Container* view = nullptr;
        ObjectPoolMgr::Instance()->GetObjWithComponent(Model_Container::PATH, Model_Container::NAME, parent,
                                                       tube, view);
        // ASSERT_NE returns without a value and so compiles only in void functions; this one has
        // to return the tube.
        EXPECT_NE(tube, nullptr);
        tube->Init(position, level[index], Model_Content::ThemeType::TYPE_1, peek, delay);
        return tube;
    }
    // The enum values become ints so that expectations can be written with the same numbers as the
    // maps. Hidden layers appear with their true colour.
    static std::vector<int> Codes(const Controller_Container* tube) {
        std::vector<int> codes;
        for (ColorType c : tube->GetContentColorStack()) {
            codes.push_back(static_cast<int>(c));
        }
        return codes;
    }
    // True stands for a hidden layer, in the same bottom-first order as Codes, so index 0 in both
    // vectors is the lowest layer.
    static std::vector<bool> Hidden(const Controller_Container* tube) {
        std::vector<bool> hidden;
        for (const auto& layer : tube->ColorDataStack()) {
            hidden.push_back(layer.IsUnknownState());
        }
        return hidden;
    }
    GameObject* parent = nullptr;
};

// A map lists its slots from the top down, so reading starts at its last entry and stops at the
// first 0. {0, 0, 3, 5} gives 5, then 3, and leaves 4 - 2 = 2 slots free. In {3, 0, 5} the 3 lies
// above a gap and is dropped, which leaves one layer and 3 free slots. A list without entries
// gives an empty tube.
TEST_F(ContainerTest, LayersComeFromTheMapBottomUpToTheFirstEmptySlot) {
    const struct {
        ContainerMap map;
        std::vector<int> bottomFirst;
        int freeSpace;
        DataState state;
    } cases[] = {
        {Tube(4, {0, 0, 3, 5}), {5, 3}, 2, DataState::UNSORTED},
        {Tube(4, {3, 0, 5}), {5}, 3, DataState::UNSORTED},
        {Tube(4, {0, 0, 0, 0}), {}, 4, DataState::SORTED_EMPTY},
        {Tube(3, {}), {}, 3, DataState::SORTED_EMPTY},
    };
    for (const auto& c : cases) {
        // Each map becomes a level of its own, so the colour totals of one case can't influence
        // the next.
        Controller_Container* tube = MakeTube({c.map}, 0);
        EXPECT_EQ(Codes(tube), c.bottomFirst);
        EXPECT_EQ(tube->GetFreeSpace(), c.freeSpace);
        EXPECT_EQ(tube->IsEmpty(), c.bottomFirst.empty());
        EXPECT_EQ(tube->DataState(), c.state);
        EXPECT_EQ(tube->AnimState(), AnimState::UNFIXED);
        EXPECT_EQ(tube->TransferState(), TrasnferState::IDLE);
    }
}

TEST_F(ContainerTest, BrokenTubesAreBuiltWithinTheirCapacity) {
    // Stderr logging is off while the two malformed maps are built. The checks in between are
    // EXPECTs, which don't leave the test on failure, so the last line is reached and turns
    // logging on again.
    Log::SetStderrEnabled(false);
    Controller_Container* tube = MakeTube({Tube(2, {1, 2, 3, 4})}, 0);
    // With four colours for two slots the lowest two win: reading from the end takes 4, then 3,
    // and the tube is full.
    EXPECT_EQ(Codes(tube), (std::vector<int>{4, 3}));
    Controller_Container* tall = MakeTube({Tube(12, {1})}, 0);
    // A requested capacity of 12 is cut to 8, the largest size for which the palette test finds a
    // shape sprite.
    EXPECT_EQ(tall->Capacity(), 8);
    Log::SetStderrEnabled(true);
}

// With peek on, the map {0, 1, 2, 3} is stacked as 3, 2, 1 and only the top layer, colour 1, is
// known. The two layers under it are flagged hidden, and each has a marker.
TEST_F(ContainerTest, OnlyThePeekIsShownAndEachHiddenLayerGetsAMarker) {
    Controller_Container* tube = MakeTube({Tube(4, {0, 1, 2, 3}), Tube(4, {0, 0, 0, 1})}, 0, true, 0.4f);
    EXPECT_EQ(Hidden(tube), (std::vector<bool>{true, true, false}));
    EXPECT_EQ(tube->UnknownHintCount(), 2);
    EXPECT_EQ(tube->GetTopContentColor(), ColorType::TYPE_1);
    EXPECT_EQ(Codes(tube), (std::vector<int>{3, 2, 1}));  // true colours for the hint
    // Long enough for the 0.4 s delay and the fade-in after it, so the colours checked next are
    // those of a settled liquid.
    engine.StepSeconds(1.5);
    const auto& drawn = tube->ContentCtrl()->LiquidColorArray();
    EXPECT_EQ(drawn[0], Model_Content::COLOR_UNKNOWN);
    EXPECT_EQ(drawn[1], Model_Content::COLOR_UNKNOWN);
    EXPECT_EQ(drawn[2],
              Model_Content::Instance()->GetColor(Model_Content::ThemeType::TYPE_1, ColorType::TYPE_1));

    // Pouring the top away uncovers the next layer at once; its marker and grey go when asked.
    ColorType popped = ColorType::NULL_;
    // The colour comes back through the second argument. The data changes in this call, while the
    // markers wait for RefreshUnknownState.
    tube->PopContent(1, popped);
    EXPECT_EQ(popped, ColorType::TYPE_1);
    EXPECT_EQ(Hidden(tube), (std::vector<bool>{true, false}));
    // One layer has just been uncovered, so one of the two markers starts to fade. It still counts
    // until the fade is over, which is why the count reads 2 here and 1 after a further 0.25 s.
    tube->RefreshUnknownState();
    EXPECT_EQ(tube->UnknownHintCount(), 2);  // fading out
    engine.StepSeconds(0.25);
    EXPECT_EQ(tube->UnknownHintCount(), 1);
    EXPECT_EQ(tube->ContentCtrl()->LiquidColorArray()[1],
              Model_Content::Instance()->GetColor(Model_Content::ThemeType::TYPE_1, ColorType::TYPE_2));
    // Nothing more uncovered: nothing more fades.
    tube->RefreshUnknownState();
    // The same time as before is stepped, so a marker wrongly set fading by the second call would
    // be gone by now.
    engine.StepSeconds(0.25);
    EXPECT_EQ(tube->UnknownHintCount(), 1);
}

// Both layers of the first tube have colour 2, yet the run is 1 because the lower one is hidden.
// In the second tube, all visible, the run covers both 2s and ends at the 5. An empty tube has a
// run of 0.
TEST_F(ContainerTest, AHiddenLayerEndsThePourableRunEvenInTheTopColour) {
    Controller_Container* tube = MakeTube({Tube(4, {0, 0, 2, 2})}, 0, true);
    EXPECT_EQ(Hidden(tube), (std::vector<bool>{true, false}));
    EXPECT_EQ(tube->GetTopColorContentNum(), 1);
    Controller_Container* open = MakeTube({Tube(4, {0, 2, 2, 5})}, 0);
    EXPECT_EQ(open->GetTopColorContentNum(), 2);
    EXPECT_EQ(MakeTube({Tube(4, {})}, 0)->GetTopColorContentNum(), 0);
}

TEST_F(ContainerTest, SortedMeansEveryLayerOfTheColourInOneTube) {
    // Colour 5 has four layers in each level.
    const std::vector<ContainerMap> full{Tube(4, {5, 5, 5, 5}), Tube(4, {1, 1, 1, 1})};
    // GetDataState works the state out anew, whereas DataState returns the stored one. All four 5s
    // are here and no slot is free, hence SORTED_FILLED.
    EXPECT_EQ(MakeTube(full, 0)->GetDataState(), DataState::SORTED_FILLED);
    const std::vector<ContainerMap> roomy{Tube(5, {0, 5, 5, 5, 5}), Tube(5, {0, 1, 1, 1, 1})};
    // Five slots hold the same four layers. The colour is complete, but one slot stays free, so
    // the state is SORTED_UNFILLED.
    EXPECT_EQ(MakeTube(roomy, 0)->GetDataState(), DataState::SORTED_UNFILLED);
    const std::vector<ContainerMap> split{Tube(4, {0, 0, 5, 5}), Tube(4, {0, 0, 5, 5})};
    // A single colour in the tube isn't enough: it holds two of the level's four 5s, and the other
    // two are in its neighbour.
    EXPECT_EQ(MakeTube(split, 0)->GetDataState(), DataState::UNSORTED);
    // Init only tells empty from not; the full classification starts with the first pour.
    Controller_Container* tube = MakeTube(full, 0);
    // The tube is full and of one colour, but until something classifies it the stored state is
    // still the one from Init.
    EXPECT_EQ(tube->DataState(), DataState::UNSORTED);
    // A push into a full tube leaves the layers alone but still refreshes the stored state, which
    // turns from UNSORTED to SORTED_FILLED.
    tube->PushContent(ColorType::TYPE_5, 1);  // no room: nothing added
    EXPECT_EQ(tube->DataState(), DataState::SORTED_FILLED);
    ColorType popped = ColorType::NULL_;
    // Taking zero layers leaves the output colour at NULL_, even though the tube has a top colour.
    tube->PopContent(0, popped);
    EXPECT_EQ(popped, ColorType::NULL_);
}

TEST_F(ContainerTest, LeavingAndReachingIdleAreAnnounced) {
    Controller_Container* tube = MakeTube({Tube(4, {0, 0, 1, 1})}, 0);
    // Discards what building the tube has sent, so the count below covers only the four state
    // changes.
    TakeTrace();
    tube->SetTransferState(TrasnferState::TRANSFER_OUT_MOVE);
    // A change between two busy states sends nothing, and neither does setting IDLE while already
    // idle. Four calls therefore give two messages: one on leaving idle, one on returning to it.
    tube->SetTransferState(TrasnferState::TRANSFER_OUT_POUR);
    tube->SetTransferState(TrasnferState::IDLE);
    tube->SetTransferState(TrasnferState::IDLE);
    const auto sent = TakeTrace();
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0], "ON_CONTAINER_TRANSFER_START node Container#0");
    EXPECT_EQ(sent[1], "ON_CONTAINER_TRANSFER_COMPLETE node Container#0");
}

TEST_F(ContainerTest, ASortedTubeClosesAfterItsDelayAndOpensAgain) {
    Controller_Container* tube = MakeTube({Tube(4, {0, 3, 3, 3})}, 0);
    // Called for its side effect: it stores the classification that the next line reads. All three
    // layers of colour 3 are here with one slot free, hence SORTED_UNFILLED.
    tube->GetDataState();
    ASSERT_EQ(tube->DataState(), DataState::SORTED_UNFILLED);
    tube->TryPlayFixAnim();  // only a full tube closes at once
    EXPECT_EQ(tube->AnimState(), AnimState::UNFIXED);
    // Unlike TryPlayFixAnim, this call also closes a sorted tube with a free slot. The state is
    // FIXING from here on, although the motion waits out its delay first.
    tube->SetContainerFixed();
    EXPECT_EQ(tube->AnimState(), AnimState::FIXING);
    const double start = Time::time();
    UICtrl_Container* view = tube->ViewCtrl();
    // Stops just short of the 0.5 s delay. The next step crosses it, and the start message may be
    // up to 0.02 s off, a little more than one frame.
    engine.StepSeconds(0.45);
    EXPECT_FALSE(Has(trace, "ON_CONTAINER_FIX_ANIM_START"));
    engine.StepSeconds(0.1);
    EXPECT_NEAR(FirstSentAt("ON_CONTAINER_FIX_ANIM_START") - start, 0.5, 0.02);
    EXPECT_NE(tube->FixedEffectCtrl(), nullptr);
    EXPECT_TRUE(view->BubbleState());
    // About 0.55 s into a closing motion of 1 s, so the cap should be roughly half opaque; the
    // bounds 0.3 and 0.7 leave room for the frame steps.
    engine.StepSeconds(0.5);
    EXPECT_GT(view->CapImage()->GetColor().a, 0.3f);
    EXPECT_LT(view->CapImage()->GetColor().a, 0.7f);
    engine.StepSeconds(0.6);
    EXPECT_EQ(tube->AnimState(), AnimState::FIXED);
    // The 0.5 s delay plus 1 s of motion give 1.5 s, counted from the call to SetContainerFixed.
    EXPECT_NEAR(FirstSentAt("ON_CONTAINER_FIX_ANIM_COMPLETE") - start, 1.5, 0.03);
    EXPECT_FLOAT_EQ(view->CapImage()->GetColor().a, 1);
    EXPECT_EQ(view->CapTrans()->Transform().LocalPosition(), view->CapFixedLocalPosition());
    // The cap comes down 40 units, so the open position lies straight above the closed one.
    EXPECT_EQ(view->CapUnfixedLocalPosition() - view->CapFixedLocalPosition(), Vector3(0, 40, 0));

    // Opening switches the bubbles off in the call itself, while the cap needs about a second to
    // fade out and the state stays UNFIXING until then.
    tube->PlayUnfixAnim();
    EXPECT_EQ(tube->AnimState(), AnimState::UNFIXING);
    EXPECT_FALSE(view->BubbleState());
    engine.StepSeconds(1.05);
    EXPECT_EQ(tube->AnimState(), AnimState::UNFIXED);
    EXPECT_FLOAT_EQ(view->CapImage()->GetColor().a, 0);
    // A tube that is not idle does not start closing.
    tube->SetTransferState(TrasnferState::TRANSFER_IN_WAIT);
    tube->SetContainerFixed();
    EXPECT_EQ(tube->AnimState(), AnimState::UNFIXED);
}

TEST_F(ContainerTest, TheClosingBurstStartsAtTheTubesBottom) {
    // The three capacities give liquid areas of different heights, so a burst placed at a fixed
    // offset couldn't match the bottom of all of them.
    for (const int capacity : {2, 4, 8}) {
        SCOPED_TRACE(capacity);
        // The tube is filled with colour 3 and stands away from the parent's origin, so a burst
        // left at the origin would fail too.
        Controller_Container* tube =
            MakeTube({Tube(capacity, std::vector<int>(static_cast<std::size_t>(capacity), 3))}, 0, false, 0,
                     {-120, 60, 0});
        tube->GetDataState();
        // A delay of 0 skips the usual wait, so the burst is there to be measured after a single
        // frame.
        tube->PlayFixAnim(0);
        engine.Step();
        Controller_ContainerEffect* burst = tube->FixedEffectCtrl();
        ASSERT_NE(burst, nullptr);
        const Vector2 at = burst->GetGameObject()->Transform().WorldPosition();
        const Vector3 bottom = tube->GetBottomPosition();
        EXPECT_NEAR(at.x, bottom.x, 0.01f);
        EXPECT_NEAR(at.y, bottom.y, 0.01f);
        // Gives the burst back before the next capacity is tried, so the next tube doesn't compete
        // with one still in use.
        tube->RemoveFixedEffect();
    }
}

TEST_F(ContainerTest, TakingATubeApartReturnsItsPartsToThePool) {
    Controller_Container* tube = MakeTube({Tube(4, {0, 1, 2, 3}), Tube(4, {})}, 0, true);
    tube->GetDataState();
    // PlayFixAnim doesn't ask for a sorted tube: this one holds three colours, two of them hidden,
    // and still gets its burst in the call itself.
    tube->PlayFixAnim(0);
    ASSERT_NE(tube->FixedEffectCtrl(), nullptr);
    tube->RemoveAllContent();
    tube->RemoveAllUnknownHind();
    tube->RemoveFixedEffect();
    // The tube must also forget the parts it hands back, since the pool may lend them out again.
    EXPECT_EQ(tube->ContentCtrl(), nullptr);
    EXPECT_EQ(tube->UnknownHintCount(), 0);
    EXPECT_EQ(tube->FixedEffectCtrl(), nullptr);
    EXPECT_EQ(ObjectPoolMgr::Instance()->IdleCount(Model_Content::NAME), 1u);
    // Two markers, because three layers were placed and the top one was shown by the peek.
    EXPECT_EQ(ObjectPoolMgr::Instance()->IdleCount(Model_ContainerUnknownHint::NAME), 2u);
    EXPECT_EQ(ObjectPoolMgr::Instance()->IdleCount("ContainerFinishedEffect"), 1u);
}

// ---- Geometry

TEST(ContainerGeometry, UnitSquareTiltsStretchWithTheLiquidArea) {
    // The tilt is measured in a unit square and then stretched by the ratio in the second
    // argument: atan(2 * tan 45) = atan 2 = 63.4349 degrees. The sign is kept.
    EXPECT_NEAR(Controller_Container::GetContainerAngle(45, 2), 63.4349f, 1e-3);
    EXPECT_NEAR(Controller_Container::GetContainerAngle(-45, 2), -63.4349f, 1e-3);
    EXPECT_FLOAT_EQ(Controller_Container::GetContainerAngle(0, 4.5f), 0);
    // Close to a quarter turn the angle is returned as it is. The stretch would turn 89 into about
    // 89.78 here, and at 90 the tangent has no finite value.
    EXPECT_FLOAT_EQ(Controller_Container::GetContainerAngle(89, 4.5f), 89);
    EXPECT_FLOAT_EQ(Controller_Container::GetContainerAngle(-90, 4.5f), -90);
}

TEST(ContainerGeometry, TubesTipTowardsTheReceiver) {
    // A tube left of its receiver gets -1, a clockwise tilt, and one to the right gets 1. When
    // both have the same x, the tube's own side decides: 30 gives 1, while 0 and -30 give -1.
    const struct {
        float tube, receiver, coeff;
    } cases[] = {{-100, 50, -1}, {100, 50, 1}, {0, 0, -1}, {30, 30, 1}, {-30, -30, -1}};
    for (const auto& c : cases) {
        EXPECT_EQ(Controller_Container::GetRotateDirectionCoeff(c.tube, c.receiver), c.coeff) << c.tube;
    }
}

TEST(ContainerGeometry, TheChosenLipLandsOnTheReceiverPoint) {
    const Model_MapInfo::RectSize liquid{80, 360};
    const Vector3 mask{0, 194, 0};
    const Vector3 receiver{120, 300, 0};
    const float scale = 0.8f;
    // Both tilt directions and the upright case are tried. At angle 0 the right corner counts as
    // the lip, as it does for clockwise tilts.
    for (float angle : {-70.0f, -30.0f, 0.0f, 30.0f, 70.0f}) {
        const Vector3 placed = Controller_Container::GetLocalPositionAfterRotateAroundPoint(
            angle, receiver, mask, liquid, scale);
        // The top corner of the liquid area, turned with the tube about its pivot.
        const float side = angle > 0 ? -0.5f : 0.5f;
        // The mask is centred at y 194 and is 360 high, so its top lies 194 + 180 = 374 above the
        // pivot, or 299.2 at scale 0.8; the corner is 40 * 0.8 = 32 to the side. Upright, the tube
        // therefore has to stand at (120 - 32, 300 - 299.2) = (88, 0.8).
        const Vector3 corner{(mask.x + side * liquid.width) * scale, (mask.y + liquid.height / 2) * scale, 0};
        const Vector3 lip = Controller_Container::RotateRound(placed + corner, placed, {0, 0, 1}, angle);
        EXPECT_NEAR(lip.x, receiver.x, 1e-3) << angle;
        EXPECT_NEAR(lip.y, receiver.y, 1e-3) << angle;
    }
    // Turning about +z is anticlockwise, so (1, 0) goes to (0, 1); reversing the axis reverses the
    // turn. The sign of each tilt depends on this.
    const Vector3 turned = Controller_Container::RotateRound({1, 0, 0}, {0, 0, 0}, {0, 0, 1}, 90);
    EXPECT_NEAR(turned.y, 1, 1e-6);
    EXPECT_NEAR(Controller_Container::RotateRound({1, 0, 0}, {0, 0, 0}, {0, 0, -1}, 90).y, -1, 1e-6);
}

// ---- Motion

TEST_F(ContainerTest, LiftAndDropTakeATenthOfASecond) {
    Controller_Container* tube = MakeTube({Tube(4, {0, 0, 1, 2})}, 0, false, 0, {-100, -50, 0});
    // The lift is 40 units, from y -50 to -10. Halfway through its 0.1 s the tube must be strictly
    // between the two.
    tube->SetTopContentToReadyState();
    EXPECT_TRUE(Has(TakeTrace(), "ON_CONTAINER_MOVE_UP"));
    engine.StepSeconds(0.05);
    const float midway = tube->ViewCtrl()->GetLocalPosition().y;
    EXPECT_GT(midway, -50);
    EXPECT_LT(midway, -10);
    // Brings the total to 0.12 s, which leaves a frame to spare. The comparison is exact because
    // the motion has to end on its target, not near it.
    engine.StepSeconds(0.07);
    EXPECT_EQ(tube->ViewCtrl()->GetLocalPosition(), Vector3(-100, -10, 0));
    EXPECT_FALSE(tube->IsMoving());
    // The way down leads to the position given at creation, so lifting must not have altered the
    // tube's home slot.
    tube->SetTopContentToNormalState();
    EXPECT_TRUE(Has(TakeTrace(), "ON_CONTAINER_MOVE_BACK"));
    engine.StepSeconds(0.12);
    EXPECT_EQ(tube->ViewCtrl()->GetLocalPosition(), Vector3(-100, -50, 0));
}

TEST_F(ContainerTest, ASlideMovesTheHomeSlotAndMarksTheTubeBusyMeanwhile) {
    Controller_Container* tube = MakeTube({Tube(4, {0, 0, 1, 2})}, 0);
    tube->RemapLocalMove({200, 10, 0}, Model_Container::REMAP_TIME);
    EXPECT_EQ(tube->TransferState(), TrasnferState::REMAPPING);
    // The home slot changes in the call itself, ahead of the visible move, so anything that sends
    // the tube home during the slide uses the new place.
    EXPECT_EQ(tube->InitLocalPosition(), Vector3(200, 10, 0));
    engine.StepSeconds(0.15);
    EXPECT_EQ(tube->TransferState(), TrasnferState::REMAPPING);
    engine.StepSeconds(0.08);
    EXPECT_EQ(tube->TransferState(), TrasnferState::IDLE);
    EXPECT_EQ(tube->ViewCtrl()->GetLocalPosition(), Vector3(200, 10, 0));
}

TEST_F(ContainerTest, APouringTubeKeepsItsLipOnTheReceiverAndTiltsAsItEmpties) {
    const std::vector<ContainerMap> level{Tube(4, {1, 1, 2, 3}), Tube(4, {})};
    Controller_Container* source = MakeTube(level, 0, false, 0, {-200, 0, 0});
    Controller_Container* receiver = MakeTube(level, 1, false, 0, {200, 0, 0});
    engine.StepSeconds(1.0);  // both faded in
    // The mouth is a local position of the receiver's parent. The source has the same parent, so
    // the point can be passed to it without conversion.
    const Vector3 mouth = receiver->GetLiquidReceiverLocalPosition();
    ColorType color = ColorType::NULL_;
    // The layers change hands in the data before anything moves. The source's drawn liquid stays
    // at full height until the decrease animation starts, and the tilt follows the drawn height.
    source->PopContent(2, color);
    receiver->PushContent(color, 2);
    bool arrived = false;
    source->MoveToReceiverPosition(mouth, [&arrived] { arrived = true; });
    // A full tube travels upright: its surface is already at the lip.
    engine.StepSeconds(0.25);
    EXPECT_FALSE(arrived);
    engine.StepSeconds(0.07);
    // The trip takes between 0.25 and 0.32 s. The checks after it only make sense for a tube that
    // has arrived, so a failure ends the test here.
    ASSERT_TRUE(arrived);
    EXPECT_NEAR(source->ViewCtrl()->GetLocalRotation(), 0, 1e-3);
    // Finds the lip from the tube's current position, rotation and scale, with the same corner
    // rule as the geometry test, so one check serves during travel's end and mid-pour alike.
    const auto lip = [source] {
        const Model_MapInfo::RectSize liquid = source->LiquidMaskRectSize();
        const Vector3 mask = source->LiquidMaskLocalPosition();
        const float angle = source->ViewCtrl()->GetLocalRotation();
        const float side = angle > 0 ? -0.5f : 0.5f;
        const Vector3 pivot = source->ViewCtrl()->GetLocalPosition();
        const Vector3 corner{(mask.x + side * liquid.width) * source->Scale(),
                             (mask.y + liquid.height / 2) * source->Scale(), 0};
        return Controller_Container::RotateRound(pivot + corner, pivot, {0, 0, 1}, angle);
    };
    EXPECT_NEAR(lip().x, mouth.x, 0.01);
    EXPECT_NEAR(lip().y, mouth.y, 0.01);
    bool poured = false;
    // Two layers at 0.2 s each take 0.4 s: the first check falls halfway, the second just after
    // the end.
    source->PlayContentLiquidDecreaseAnim([&poured] { poured = true; });
    engine.StepSeconds(0.2);
    // Left of the receiver: it tips clockwise, further as it empties, lip still on the mouth.
    const float tilt = source->ViewCtrl()->GetLocalRotation();
    EXPECT_LT(tilt, -10);
    EXPECT_NEAR(lip().x, mouth.x, 0.01);
    EXPECT_NEAR(lip().y, mouth.y, 0.01);
    engine.StepSeconds(0.25);
    ASSERT_TRUE(poured);
    EXPECT_LT(source->ViewCtrl()->GetLocalRotation(), tilt);
    EXPECT_NEAR(source->ContentCtrl()->GetLiquidNormalizedHeight(), 0.5f, 1e-4);
    // Two of four slots are left, and a half-full unit square pours at atan 1 = 45 degrees. It is
    // negative for a clockwise tilt and is then stretched by the liquid area's ratio, as the drawn
    // tube isn't square.
    const float expected = Controller_Container::GetContainerAngle(-std::atan(1.0f) * 180 / 3.14159265f,
                                                                   source->LiquidMaskRectSize().aspectRatio);
    EXPECT_NEAR(source->ViewCtrl()->GetLocalRotation(), expected, 0.05);
    bool home = false;
    source->MoveBackOriginalPosition([&home] { home = true; });
    // The way back has to undo both the travel and the tilt within this time.
    engine.StepSeconds(0.32);
    ASSERT_TRUE(home);
    EXPECT_EQ(source->ViewCtrl()->GetLocalPosition(), Vector3(-200, 0, 0));
    EXPECT_FLOAT_EQ(source->ViewCtrl()->GetLocalRotation(), 0);
}

}  // namespace

namespace {

// ---- Effects

// Takes the pooled effect, places and plays it, then stops it: both pooled effects share this.
template <class TCtrl, class TView>
void PlaysWhereAndHowItIsToldThenStops(const std::string& path, const std::string& name) {
    SCOPED_TRACE(name);
    TCtrl* effect = nullptr;
    TView* view = nullptr;
    ObjectPoolMgr::Instance()->GetObjWithComponent(path, name, nullptr, effect, view);
    // In a helper, ASSERT returns from the helper only, so the calling test would still go on to
    // the other effect.
    ASSERT_NE(effect, nullptr);
    ASSERT_FALSE(view->ParticleSystems().empty());
    // Imitates an instance that comes back from the pool turned; Init has to reset the rotation to
    // 0.
    effect->GetGameObject()->Transform().SetLocalRotation(30);
    effect->Init({10, 20, 0}, "UI", 7, {2, 2, 1}, true);
    const RectTransform& rect = effect->GetGameObject()->Transform();
    EXPECT_EQ(rect.LocalPosition(), Vector3(10, 20, 0));
    EXPECT_EQ(rect.LocalScale(), Vector3(2, 2, 1));
    EXPECT_FLOAT_EQ(rect.LocalRotation(), 0);
    int drawn = 0;
    for (ParticleSystem* system : view->ParticleSystems()) {
        EXPECT_TRUE(system->IsPlaying());
        EXPECT_TRUE(system->Main().loop);
        // A particle system may have no renderer, so the layer and order checks are conditional.
        // `drawn` makes sure that they ran at least once.
        if (const ParticleSystemRenderer* renderer = system->GetRenderer()) {
            ++drawn;
            EXPECT_EQ(renderer->SortingLayerName(), "UI");
            EXPECT_EQ(renderer->SortingOrder(), 7);
        }
    }
    EXPECT_GT(drawn, 0);
    effect->StopEffect();
    for (ParticleSystem* system : view->ParticleSystems()) {
        // Only emission has to stop at once; particles already in the air aren't checked.
        EXPECT_FALSE(system->IsEmitting());
    }
}

TEST_F(ContainerTest, BothEffectsPlayWhereAndHowTheyAreToldThenStop) {
    PlaysWhereAndHowItIsToldThenStops<Controller_ContainerEffect, UICtrl_ContainerEffect>(
        Model_ContainerEffect::PATH, Model_ContainerEffect::NAME);
    PlaysWhereAndHowItIsToldThenStops<Controller_GameEffect, UICtrl_GameEffect>(Model_GameEffect::PATH,
                                                                                Model_GameEffect::NAME);
}

TEST_F(ContainerTest, TallerTubesThrowTheirBurstFasterInANarrowerCone) {
    Controller_ContainerEffect* effect = nullptr;
    UICtrl_ContainerEffect* view = nullptr;
    ObjectPoolMgr::Instance()->GetObjWithComponent("GUI/Prefab/Effect/ContainerFinishedEffect",
                                                   "ContainerFinishedEffect", nullptr, effect, view);
    ASSERT_NE(effect, nullptr);
    // Looks a system up by the name of its game object and returns null if there is none, which
    // the assertions below catch before use.
    const auto tuned = [view](const std::string& name) -> ParticleSystem* {
        for (ParticleSystem* system : view->ParticleSystems()) {
            if (system->GetGameObject()->GetName() == name) {
                return system;
            }
        }
        return nullptr;
    };
    ParticleSystem* confetti = tuned("ConfettiMain");
    ParticleSystem* streamers = tuned("Streamers");
    ASSERT_NE(confetti, nullptr);
    ASSERT_NE(streamers, nullptr);
    // At capacity 3 both systems share one speed range and the cone angle is 8. At 8 the ranges
    // move up and differ from each other, and the angle narrows to 4.
    effect->SetEffectDataByCapacity(3);
    EXPECT_EQ(confetti->Main().startSpeed, ParticleRange::Between(5000, 8000));
    EXPECT_EQ(streamers->Main().startSpeed, ParticleRange::Between(5000, 8000));
    EXPECT_FLOAT_EQ(confetti->Shape().angle, 8);
    effect->SetEffectDataByCapacity(8);
    EXPECT_EQ(confetti->Main().startSpeed, ParticleRange::Between(8000, 11000));
    EXPECT_EQ(streamers->Main().startSpeed, ParticleRange::Between(8000, 14000));
    EXPECT_FLOAT_EQ(streamers->Shape().angle, 4);
    effect->SetEffectDataByCapacity(9);  // no tuning: as it was
    EXPECT_EQ(streamers->Main().startSpeed, ParticleRange::Between(8000, 14000));
    // The same effect now plays with looping off, the opposite of the shared helper's case.
    effect->Init({0, 0, 0}, "UI", 5, Vector3::One(), false);
    EXPECT_TRUE(confetti->IsPlaying());
    EXPECT_FALSE(confetti->Main().loop);
}

TEST_F(ContainerTest, BubblesAreTunedForTheCapacityAndStayOffUntilTheTubeCloses) {
    // The tuning depends on the capacity of 8, not on how full the tube is: two layers are enough
    // here.
    Controller_Container* tube = MakeTube({Tube(8, {1, 2})}, 0);
    GameObject* bubbles = tube->GetGameObject()->FindChild("Bubble/Bubble");
    ASSERT_NE(bubbles, nullptr);
    const ParticleSystem* system = bubbles->GetComponent<ParticleSystem>();
    ASSERT_NE(system, nullptr);
    EXPECT_EQ(system->Main().startLifetime, ParticleRange::Between(3.0f, 6.0f));
    EXPECT_EQ(system->Main().startSpeed, ParticleRange::Between(70, 135));
    EXPECT_EQ(system->Main().startSize, ParticleRange::Between(10, 20));
    EXPECT_FLOAT_EQ(system->Shape().angle, 0.05f);
    // Tuning the system must not start it; the bubbles come on with the closing animation.
    EXPECT_FALSE(tube->ViewCtrl()->BubbleState());
}

}  // namespace
