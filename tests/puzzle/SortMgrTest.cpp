// The level rules: level start, taps, pours driven by their completions, undo, the extra tube,
// stuck positions, the solved level and its end, hints and themes.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/GameObject.h"
#include "framework/Model_Message.h"
#include "framework/MsgMgr.h"
#include "puzzle/BaseSortMgr.h"
#include "puzzle/ColorMarks.h"
#include "puzzle/Controller_Container.h"
#include "puzzle/Controller_Content.h"
#include "puzzle/Controller_GameEffect.h"
#include "puzzle/NextStepSolverMgr.h"
#include "tests/puzzle/PuzzleFixture.h"

namespace {

using DataState = Model_Container::DataState;
using AnimState = Model_Container::AnimState;
using TrasnferState = Model_Container::TrasnferState;
using GameMode = Model_Sort::GameMode;
using LevelType = Model_MapInfo::LevelType;

constexpr double FRAME = 1.0 / 60.0;

class SortMgrTest : public PuzzleFixture {
protected:
    // Starts level 1 of `mode` whose maps are `levels` (level 1 first).
    void Play(std::vector<MapData> levels, GameMode mode = GameMode::CLASSIC) {
        player->mode = mode;
        Model_MapInfo::Maps maps{std::move(levels)};
        if (mode == GameMode::GUIDE) {
            Model_MapInfo::Instance()->SetGuideModeMap(maps);
        } else if (mode == GameMode::CLASSIC) {
            Model_MapInfo::Instance()->SetClassicModeMap(maps);
        } else {
            Model_MapInfo::Instance()->SetChallengeModeMapList(std::vector<Model_MapInfo::Maps>(4, maps));
        }
        if (sort == nullptr) {
            sort = GameObject::Create("PH_Map")->AddComponent<BaseSortMgr>();
        }
        sort->Init();
    }
    static MapData Level(std::vector<ContainerMap> tubes, LevelType type = LevelType::NORMAL) {
        return {type, 0, std::move(tubes)};
    }
    Controller_Container* At(std::size_t index) const { return sort->ContainerCtrlList().at(index).Get(); }
    int TubeCount() const { return static_cast<int>(sort->ContainerCtrlList().size()); }
    void Tap(std::size_t index) {
        MsgMgr::Instance()->Send(Model_Message::Game::ON_CONTAINER_CLICK, At(index));
    }
    void Send(const std::string& message) { MsgMgr::Instance()->Send(message); }
    std::vector<int> Codes(std::size_t index) const {
        std::vector<int> codes;
        for (ColorType c : At(index)->GetContentColorStack()) {
            codes.push_back(static_cast<int>(c));
        }
        return codes;
    }
    bool AllIdle() const {
        for (const auto& tube : sort->ContainerCtrlList()) {
            if (tube->TransferState() != TrasnferState::IDLE) {
                return false;
            }
        }
        return true;
    }
    // Runs frames until `done` holds, at most `limit` seconds; returns the time it took.
    double StepUntil(const std::function<bool()>& done, double limit = 6) {
        const double start = Time::time();
        while (!done() && Time::time() - start < limit) {
            engine.Step();
        }
        return Time::time() - start;
    }

    // Guide level 1 in small: the left tube's top pair completes the right tube, which leaves the
    // left one holding both layers of its colour. Colour 2 has two layers, colour 1 four.
    static MapData OnePourLevel() {
        return {LevelType::NORMAL, 0, {Tube(4, {1, 1, 2, 2}), Tube(4, {0, 0, 1, 1})}};
    }

    BaseSortMgr* sort = nullptr;
};

TEST_F(SortMgrTest, ALevelStartsWithItsTubesFadingInOneAfterAnother) {
    Play({Level({Tube(4, {1, 2, 1, 2}), Tube(4, {2, 1, 2, 1}), Tube(4, {})})});
    const auto sent = TakeTrace();
    std::vector<std::string> order;
    for (const std::string& line : sent) {
        if (line.rfind("ON_PROP_", 0) == 0 || line == "ON_GAME_LEVEL_START") {
            order.push_back(line);
        }
    }
    EXPECT_EQ(order, (std::vector<std::string>{"ON_PROP_REMIND_USE_FINISHED", "ON_PROP_PRE_STEP_LIST_CLEARED",
                                               "ON_GAME_LEVEL_START", "ON_PROP_ADD_CONTAINER_USE_FINISHED"}));
    ASSERT_EQ(TubeCount(), 3);
    EXPECT_EQ(sort->CurrentLevel(), 1);
    EXPECT_EQ(player->usingContentTheme, Model_Content::ThemeType::TYPE_1);
    const auto arrange = *Model_MapInfo::Instance()->MapArrangeData();
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(At(static_cast<std::size_t>(k))->InitLocalPosition(),
                  arrange.GetContainerLocalPosition(k, 3));
    }
    // Tube k starts fading in k * 0.2 s after the start.
    engine.StepSeconds(0.3);
    EXPECT_GT(At(0)->ViewCtrl()->DefaultImage()->GetColor().a, 0);
    EXPECT_GT(At(1)->ViewCtrl()->DefaultImage()->GetColor().a, 0);
    EXPECT_EQ(At(2)->ViewCtrl()->DefaultImage()->GetColor().a, 0);
    engine.StepSeconds(0.7);
    EXPECT_FLOAT_EQ(At(2)->ViewCtrl()->DefaultImage()->GetColor().a, 1);
}

TEST_F(SortMgrTest, TapsLiftPutDownAndSwitchTheLiftedTube) {
    Play({Level({Tube(4, {1, 2, 1, 2}), Tube(4, {2, 1, 2, 1}), Tube(4, {})})});
    TakeTrace();
    Tap(2);  // empty: ignored, no checks run
    EXPECT_EQ(TakeTrace(), (std::vector<std::string>{"ON_CONTAINER_CLICK Controller_Container Container#2"}));
    EXPECT_EQ(sort->ChosenContainerCtrl(), nullptr);
    Tap(0);
    EXPECT_EQ(sort->ChosenContainerCtrl(), At(0));
    auto sent = TakeTrace();
    EXPECT_TRUE(Has(sent, "ON_CONTAINER_MOVE_UP"));
    EXPECT_TRUE(Has(sent, "ON_AUTO_CHECK_HAVE_MOVE"));
    EXPECT_TRUE(At(2)->IsHighlight());   // an empty tube can take the pour
    EXPECT_FALSE(At(1)->IsHighlight());  // a different top cannot
    engine.StepSeconds(0.05);
    Tap(1);  // a different top: the lifted tube goes down, this one goes up
    EXPECT_EQ(sort->ChosenContainerCtrl(), At(1));
    sent = TakeTrace();
    EXPECT_TRUE(Has(sent, "ON_CONTAINER_MOVE_BACK"));
    EXPECT_TRUE(Has(sent, "ON_CONTAINER_MOVE_UP"));
    // Tapping the lifted tube again while it still rises drops it from where it is.
    engine.StepSeconds(0.05);
    const float raised = At(1)->ViewCtrl()->GetLocalPosition().y - At(1)->InitLocalPosition().y;
    EXPECT_GT(raised, 0);
    EXPECT_LT(raised, 40);
    Tap(1);
    EXPECT_EQ(sort->ChosenContainerCtrl(), nullptr);
    engine.StepSeconds(0.02);
    EXPECT_LT(At(1)->ViewCtrl()->GetLocalPosition().y - At(1)->InitLocalPosition().y, raised);
    engine.StepSeconds(0.1);
    EXPECT_EQ(At(1)->ViewCtrl()->GetLocalPosition(), At(1)->InitLocalPosition());
    EXPECT_FALSE(At(2)->IsHighlight());
}

TEST_F(SortMgrTest, APourMovesWhatFitsAndUndoPoursItBack) {
    Play({Level({Tube(4, {0, 1, 1, 1}), Tube(4, {0, 0, 1, 2}), Tube(4, {2, 2, 2, 1})})});
    Tap(0);
    Tap(1);
    // Three layers on top, two free slots: two move, one stays.
    EXPECT_EQ(Codes(0), (std::vector<int>{1}));
    EXPECT_EQ(Codes(1), (std::vector<int>{2, 1, 1, 1}));
    EXPECT_EQ(sort->SaveActionStack().size(), 1u);
    EXPECT_EQ(sort->SaveActionStack().back().moveContentNum, 2);
    EXPECT_TRUE(Has(TakeTrace(), "ON_PROP_PRE_STEP_LIST_ADDED"));
    EXPECT_EQ(At(0)->TransferState(), TrasnferState::TRANSFER_OUT_MOVE);
    EXPECT_EQ(At(1)->TransferState(), TrasnferState::TRANSFER_IN_WAIT);
    // While it pours the undo waits: taking it back would tangle the two pours.
    Send(Model_Message::Game::ON_PROP_PRE_STEP_USE_START);
    EXPECT_EQ(sort->SaveActionStack().size(), 1u);
    StepUntil([this] { return AllIdle(); });
    Send(Model_Message::Game::ON_PROP_PRE_STEP_USE_START);
    EXPECT_TRUE(sort->SaveActionStack().empty());
    EXPECT_EQ(Codes(0), (std::vector<int>{1, 1, 1}));
    EXPECT_EQ(Codes(1), (std::vector<int>{2, 1}));
    const auto sent = TakeTrace();
    EXPECT_TRUE(Has(sent, "ON_PROP_PRE_STEP_LIST_CLEARED"));
    EXPECT_FALSE(Has(sent, "ON_PROP_PRE_STEP_LIST_ADDED"));
    EXPECT_FALSE(Has(sent, "ON_AUTO_CHECK_HAVE_MOVE"));  // undo runs no tap checks
    StepUntil([this] { return AllIdle(); });
    Send(Model_Message::Game::ON_PROP_PRE_STEP_USE_START);  // nothing left: nothing happens
    EXPECT_EQ(Codes(0), (std::vector<int>{1, 1, 1}));
}

TEST_F(SortMgrTest, PouringUncoversTheNextLayerAndUndoLeavesItUncovered) {
    Play({Level({Tube(4, {0, 1, 2, 3}), Tube(4, {0, 0, 0, 0}), Tube(4, {1, 2, 3, 3}), Tube(4, {2, 1, 3, 2})},
                LevelType::PEEK_SHOW)});
    EXPECT_TRUE(player->isContainerOnlyShowPeek);
    ASSERT_EQ(At(0)->UnknownHintCount(), 2);
    Tap(0);
    Tap(1);
    EXPECT_FALSE(At(0)->ColorDataStack().back().IsUnknownState());  // at once, in the data
    EXPECT_EQ(At(0)->UnknownHintCount(), 2);                        // the marker goes when home
    StepUntil([this] { return AllIdle(); });
    engine.StepSeconds(0.25);
    EXPECT_EQ(At(0)->UnknownHintCount(), 1);
    Send(Model_Message::Game::ON_PROP_PRE_STEP_USE_START);
    StepUntil([this] { return AllIdle(); });
    engine.StepSeconds(0.25);
    EXPECT_EQ(Codes(0), (std::vector<int>{3, 2, 1}));
    const auto& layers = At(0)->ColorDataStack();
    EXPECT_TRUE(layers[0].IsUnknownState());
    EXPECT_FALSE(layers[1].IsUnknownState());
    EXPECT_FALSE(layers[2].IsUnknownState());
    EXPECT_EQ(At(0)->UnknownHintCount(), 1);
}

TEST_F(SortMgrTest, ASecondPourIntoAFillingTubeTakesOverItsEnd) {
    Play({Level(
        {Tube(4, {0, 0, 1, 2}), Tube(4, {0, 0, 1, 3}), Tube(4, {0, 0, 0, 0}), Tube(4, {2, 3, 2, 3})})});
    engine.StepSeconds(1.5);  // all faded in
    std::vector<TrasnferState> receiver;
    const auto watch = [&receiver, this] {
        if (receiver.empty() || receiver.back() != At(2)->TransferState()) {
            receiver.push_back(At(2)->TransferState());
        }
    };
    Tap(0);
    Tap(2);
    watch();
    // Wait until the first pour fills the receiver, then pour the second one in.
    StepUntil([this, &watch] {
        watch();
        return At(2)->TransferState() == TrasnferState::TRANSFER_IN_POUR;
    });
    engine.Step();
    Tap(1);
    Tap(2);
    EXPECT_EQ(Codes(2), (std::vector<int>{1, 1}));
    EXPECT_EQ(At(2)->TransferState(), TrasnferState::TRANSFER_IN_WAIT);
    StepUntil([this, &watch] {
        watch();
        return AllIdle();
    });
    // Back to waiting when the second pour started; idle only once it had filled too.
    EXPECT_EQ(receiver,
              (std::vector<TrasnferState>{TrasnferState::TRANSFER_IN_WAIT, TrasnferState::TRANSFER_IN_POUR,
                                          TrasnferState::TRANSFER_IN_WAIT, TrasnferState::TRANSFER_IN_POUR,
                                          TrasnferState::IDLE}));
    EXPECT_NEAR(At(2)->ContentCtrl()->GetLiquidNormalizedHeight(), 0.5f, 1e-4);
    EXPECT_EQ(At(2)->ContentCtrl()->LiquidChangeSource(), 0);
    const auto sent = TakeTrace();
    EXPECT_EQ(Count(sent, "ON_CONTAINER_TRANSFER_START node Container#2"), 1);
    EXPECT_EQ(Count(sent, "ON_CONTAINER_TRANSFER_COMPLETE node Container#2"), 1);
}

TEST_F(SortMgrTest, TheExtraTubeStaysAcrossRestartAndSkipAndEndsWithTheSolvedLevel) {
    Play({OnePourLevel(), OnePourLevel(), OnePourLevel()});
    TakeTrace();
    Send(Model_Message::Game::ON_PROP_ADD_CONTAINER_USE_START);
    ASSERT_EQ(TubeCount(), 3);
    EXPECT_TRUE(At(2)->IsEmpty());
    EXPECT_EQ(At(2)->Capacity(), 4);
    EXPECT_EQ(At(0)->TransferState(), TrasnferState::REMAPPING);
    auto sent = TakeTrace();
    EXPECT_TRUE(Has(sent, "ON_PROP_ADD_CONTAINER_USING"));
    EXPECT_TRUE(Has(sent, "ON_AUTO_CHECK_HAVE_MOVE"));
    EXPECT_TRUE(player->classicPropAddUsed);
    engine.StepSeconds(0.25);
    EXPECT_EQ(At(0)->TransferState(), TrasnferState::IDLE);

    Send(Model_Message::Game::ON_GAME_LEVEL_RESTART_TAKE_EFFECT);
    EXPECT_EQ(TubeCount(), 3);
    EXPECT_TRUE(Has(TakeTrace(), "ON_PROP_ADD_CONTAINER_USING"));
    Send(Model_Message::Game::ON_GAME_LEVEL_SKIP_TAKE_EFFECT);
    EXPECT_EQ(sort->CurrentLevel(), 2);
    EXPECT_EQ(TubeCount(), 3);

    Tap(0);
    Tap(1);
    StepUntil([this] { return sort->IsLevelEnding(); });
    StepUntil([this] { return !sort->IsLevelEnding(); });
    EXPECT_FALSE(player->classicPropAddUsed);
    EXPECT_EQ(player->classicLevel, 3);
    sent = TakeTrace();
    EXPECT_TRUE(Has(sent, "ON_PROP_ADD_CONTAINER_USE_FINISHED"));
    EXPECT_TRUE(Has(sent, "ON_GAME_SORT_FINISH_ANIM_COMPLETE"));
    sort->RestartLevel();
    EXPECT_EQ(TubeCount(), 2);
}

TEST_F(SortMgrTest, AStuckPositionIsReportedAndTheExtraTubeUnsticksIt) {
    Play({Level({Tube(2, {1, 2}), Tube(2, {2, 3}), Tube(2, {3, 1})})});
    TakeTrace();
    Tap(0);
    EXPECT_TRUE(Has(TakeTrace(), "ON_AUTO_CHECK_NO_MORE_MOVE"));
    Tap(0);
    EXPECT_TRUE(Has(TakeTrace(), "ON_AUTO_CHECK_NO_MORE_MOVE"));
    Send(Model_Message::Game::ON_PROP_ADD_CONTAINER_USE_START);
    EXPECT_TRUE(Has(TakeTrace(), "ON_AUTO_CHECK_HAVE_MOVE"));
    EXPECT_FALSE(sort->IsNoMoreMoveAutoCheck());
}

TEST_F(SortMgrTest, TwoTubesWithTheSameTopAndRoomAreNotStuck) {
    Play({Level({Tube(3, {0, 1, 2}), Tube(3, {1, 2, 2}), Tube(3, {1, 3, 3}), Tube(3, {3, 1, 2})})});
    EXPECT_FALSE(sort->IsNoMoreMoveAutoCheck());
}

// Positions one pour away from a dead end: `bad` leaves pours but no way to sort the level, `good`
// keeps it solvable (worked out by hand and by an exhaustive search with partial pours allowed).
struct DeadEndCase {
    const char* name;
    std::vector<std::pair<int, std::vector<int>>> tubes;  // capacity, colours top first
    std::pair<int, int> bad;
    std::pair<int, int> good;
};

const std::vector<DeadEndCase>& DeadEndCases() {
    static const std::vector<DeadEndCase> cases = {
        {"two colours, the lone top into the spare", {{3, {2, 1, 2}}, {3, {1, 1, 2}}, {3, {0, 0, 0}}}, {0, 2}, {1, 2}},
        {"two colours, the pair into the spare", {{3, {2, 2, 1}}, {3, {1, 2, 1}}, {3, {0, 0, 0}}}, {1, 2}, {0, 2}},
        {"three colours, the first top into the spare",
         {{3, {2, 1, 1}}, {3, {1, 3, 2}}, {3, {3, 3, 2}}, {3, {0, 0, 0}}},
         {0, 3},
         {2, 3}},
    };
    return cases;
}

TEST_F(SortMgrTest, WithTheWarningOnThePourIntoADeadEndIsReportedAtOnceAndNoOtherIs) {
    player->isDeadEndWarningOn = true;
    for (const DeadEndCase& c : DeadEndCases()) {
        for (const bool makeBad : {false, true}) {
            std::vector<ContainerMap> tubes;
            for (const auto& [capacity, colours] : c.tubes) {
                tubes.push_back(Tube(capacity, colours));
            }
            Play({Level(tubes)});
            StepUntil([this] { return AllIdle(); });
            TakeTrace();
            // Lifting checks too, and the start is solvable.
            const auto [from, to] = makeBad ? c.bad : c.good;
            Tap(static_cast<std::size_t>(from));
            EXPECT_FALSE(Has(TakeTrace(), "ON_AUTO_CHECK_NO_WAY_OUT")) << c.name;
            Tap(static_cast<std::size_t>(to));
            const auto sent = TakeTrace();
            EXPECT_EQ(Has(sent, "ON_AUTO_CHECK_NO_WAY_OUT"), makeBad) << c.name;
            EXPECT_NE(Has(sent, "ON_AUTO_CHECK_HAVE_MOVE"), makeBad) << c.name;
            EXPECT_FALSE(Has(sent, "ON_AUTO_CHECK_NO_MORE_MOVE")) << c.name << ": pours are left";
            if (makeBad) {
                // Undo leads back out, and the bubble's all-clear comes with it.
                StepUntil([this] { return AllIdle(); });
                Send(Model_Message::Game::ON_PROP_PRE_STEP_USE_START);
                EXPECT_TRUE(Has(TakeTrace(), "ON_AUTO_CHECK_HAVE_MOVE")) << c.name;
            }
            StepUntil([this] { return AllIdle(); });
        }
    }
}

TEST_F(SortMgrTest, WithTheWarningOffADeadEndIsLeftForThePlayerToFind) {
    const DeadEndCase& c = DeadEndCases().front();
    std::vector<ContainerMap> tubes;
    for (const auto& [capacity, colours] : c.tubes) {
        tubes.push_back(Tube(capacity, colours));
    }
    Play({Level(tubes)});
    StepUntil([this] { return AllIdle(); });
    TakeTrace();
    Tap(static_cast<std::size_t>(c.bad.first));
    Tap(static_cast<std::size_t>(c.bad.second));
    const auto sent = TakeTrace();
    EXPECT_FALSE(Has(sent, "ON_AUTO_CHECK_NO_WAY_OUT"));
    EXPECT_TRUE(Has(sent, "ON_AUTO_CHECK_HAVE_MOVE"));
    EXPECT_EQ(sort->DeadEndChecker().SearchCount(), 0) << "no search runs while the warning is off";
    StepUntil([this] { return AllIdle(); });
    Send(Model_Message::Game::ON_PROP_PRE_STEP_USE_START);
    EXPECT_FALSE(Has(TakeTrace(), "ON_AUTO_CHECK_HAVE_MOVE"));  // undo runs no tap checks
}

TEST_F(SortMgrTest, TheDeadEndSearchGivesUpAtItsBudgetAndRunsOncePerPosition) {
    // The three-colour case after its bad pour, bottom first: the search must look through
    // several positions before it can tell.
    using C = ColorType;
    std::vector<Model_NextStepSolver::ColorStack> stacks = {
        {C::TYPE_1, C::TYPE_1}, {C::TYPE_2, C::TYPE_3, C::TYPE_1}, {C::TYPE_2, C::TYPE_3, C::TYPE_3}, {C::TYPE_2}};
    const std::vector<int> capacities = {3, 3, 3, 3};
    const std::vector<int> totals = {0, 3, 3, 3};
    DeadEndCheck full;
    EXPECT_EQ(full.Check(stacks, capacities, totals), DeadEndCheck::Verdict::DEAD_END);
    const std::size_t needed = full.LastPositionsEntered();
    ASSERT_GE(needed, 2u);
    EXPECT_EQ(full.Check(stacks, capacities, totals), DeadEndCheck::Verdict::DEAD_END);
    EXPECT_EQ(full.SearchCount(), 1) << "the same position is answered from the last search";
    // A budget of one position fewer cannot look everywhere: that proves nothing.
    DeadEndCheck tight(needed - 1);
    EXPECT_EQ(tight.Check(stacks, capacities, totals), DeadEndCheck::Verdict::UNKNOWN);
    DeadEndCheck exact(needed);
    EXPECT_EQ(exact.Check(stacks, capacities, totals), DeadEndCheck::Verdict::DEAD_END);
    // The position before the pour is solvable.
    EXPECT_EQ(full.Check({{C::TYPE_1, C::TYPE_1, C::TYPE_2}, stacks[1], stacks[2], {}}, capacities, totals),
              DeadEndCheck::Verdict::SOLVABLE);
    // A malformed position (a stack over its capacity) is refused, not called a dead end.
    stacks[0].assign(5, C::TYPE_1);
    EXPECT_EQ(full.Check(stacks, capacities, totals), DeadEndCheck::Verdict::UNKNOWN);
}

TEST_F(SortMgrTest, ColourMarksFollowThePouredLayersIntoTheirNewTube) {
    ColorMarks::SetShown(true);
    Play({Level({Tube(4, {0, 0, 3, 5}), Tube(4, {0, 0, 0, 3}), Tube(4, {0, 0, 5, 3})})});
    const auto settled = [this] {
        for (const auto& tube : sort->ContainerCtrlList()) {
            if (tube->TransferState() != TrasnferState::IDLE || tube->ContentCtrl()->IsHeightChanging()) {
                return false;
            }
        }
        return true;
    };
    StepUntil(settled);
    const auto marks = [this](std::size_t tube) {
        return At(tube)->ContentCtrl()->ViewCtrl()->ContentMaterial()->GetFloatArray("waterMarks");
    };
    const float three = static_cast<float>(ColorMarks::SymbolOf(ColorType::TYPE_3));
    const float five = static_cast<float>(ColorMarks::SymbolOf(ColorType::TYPE_5));
    EXPECT_EQ(marks(0), (std::vector<float>{five, three, -1, -1}));
    Tap(0);
    Tap(1);
    StepUntil(settled);
    EXPECT_EQ(marks(0), (std::vector<float>{five, -1, -1, -1}));
    EXPECT_EQ(marks(1), (std::vector<float>{three, three, -1, -1}));
    ColorMarks::SetShown(false);
}

TEST_F(SortMgrTest, ASolvedClassicLevelClosesItsTubesThenEndsHalfASecondLater) {
    Play({OnePourLevel(), OnePourLevel()});
    engine.StepSeconds(1.0);
    TakeTrace();
    sentAt.clear();
    Tap(0);
    Tap(1);
    const double tapped = Time::time();
    StepUntil([this] { return At(0)->TransferState() == TrasnferState::IDLE; });
    const double home = Time::time();
    // The full receiver closes when its filling ends; the tube left holding its whole colour
    // closes 0.5 s after it is home.
    EXPECT_EQ(At(1)->AnimState(), AnimState::FIXING);
    EXPECT_EQ(At(0)->AnimState(), AnimState::FIXING);
    StepUntil([this] { return sort->IsLevelEnding(); });
    const double started = FirstSentAt("ON_GAME_SORT_FINISH_ANIM_START");
    EXPECT_NEAR(started - home, 1.5, 2 * FRAME);
    EXPECT_GT(started - tapped, 2.3);
    StepUntil([this] { return !sort->IsLevelEnding(); });
    const double ended = FirstSentAt("ON_GAME_SORT_FINISH_ANIM_COMPLETE");
    EXPECT_NEAR(ended - started, 0.5, 2 * FRAME);
    EXPECT_NEAR(FirstSentAt("ON_GAME_LEVEL_END"), ended, 1e-9);
    EXPECT_EQ(FirstSentAt("ON_EFFECT_POPUP_PLAY"), -1);
    EXPECT_EQ(player->classicLevel, 2);
    EXPECT_EQ(TubeCount(), 2);  // nothing empty to take away
}

TEST_F(SortMgrTest, TheWinningPourIsNoDeadEndAndLeavesNothingToUndo) {
    // Both tubes of the one-pour level end sorted with no empty tube and no two equal tops: a
    // dead end by the pairs alone, but the level is won.
    Play({OnePourLevel(), OnePourLevel()});
    engine.StepSeconds(1.0);
    TakeTrace();
    Tap(0);
    Tap(1);
    const auto sent = TakeTrace();
    EXPECT_FALSE(Has(sent, "ON_AUTO_CHECK_NO_MORE_MOVE"));
    EXPECT_TRUE(Has(sent, "ON_AUTO_CHECK_HAVE_MOVE"));
    EXPECT_FALSE(sort->IsNoMoreMoveAutoCheck());
    // The recorded pour is dropped again and the play screen is told there is nothing to undo.
    EXPECT_TRUE(sort->SaveActionStack().empty());
    const auto added = std::find(sent.begin(), sent.end(), "ON_PROP_PRE_STEP_LIST_ADDED");
    EXPECT_NE(std::find(added, sent.end(), "ON_PROP_PRE_STEP_LIST_CLEARED"), sent.end());
}

TEST_F(SortMgrTest, AnUndoJustAfterTheWinDoesNothing) {
    // A pour that empties its source: once the level is won, the source is taken away.
    const MapData emptiesItsSource = Level({Tube(4, {0, 0, 1, 1}), Tube(4, {0, 0, 1, 1})});
    const struct {
        const char* when;
        MapData level;
        std::function<bool()> reached;
    } cases[] = {
        {"both tubes home, before the closing sequence", OnePourLevel(), [this] { return AllIdle(); }},
        {"the emptied source already back in the pool", emptiesItsSource,
         [this] { return sort->IsLevelEnding() && AllIdle(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.when);
        Play({c.level, c.level});
        engine.StepSeconds(1.0);
        Tap(0);
        Tap(1);
        StepUntil(c.reached);
        ASSERT_TRUE(c.reached());
        std::vector<std::vector<int>> before;
        for (std::size_t k = 0; k < sort->ContainerCtrlList().size(); ++k) {
            before.push_back(Codes(k));
        }
        TakeTrace();
        Send(Model_Message::Game::ON_PROP_PRE_STEP_USE_START);
        EXPECT_FALSE(Has(TakeTrace(), "ON_CONTAINER_TRANSFER_START"));
        for (std::size_t k = 0; k < before.size(); ++k) {
            EXPECT_EQ(Codes(k), before[k]) << k;
        }
        StepUntil([this] { return player->classicLevel == 2; });
        EXPECT_EQ(player->classicLevel, 2);
        StepUntil([this] { return !sort->IsLevelEnding(); });
        player->classicLevel = 1;
    }
}

TEST_F(SortMgrTest, ASolvedGuideLevelShowsConfettiAndWaitsASecond) {
    Play({Level({Tube(4, {1, 1, 2, 2}), Tube(4, {0, 0, 1, 1}), Tube(4, {})})}, GameMode::GUIDE);
    engine.StepSeconds(1.0);
    Tap(0);
    Tap(1);
    StepUntil([this] { return sort->IsLevelEnding(); });
    const double started = FirstSentAt("ON_GAME_SORT_FINISH_ANIM_START");
    EXPECT_NEAR(FirstSentAt("ON_EFFECT_POPUP_PLAY"), started, 1e-9);
    ASSERT_NE(sort->GameFixEffectCtrl(), nullptr);
    EXPECT_EQ(TubeCount(), 2);  // the empty tube is taken away and the rest slide together
    EXPECT_EQ(At(0)->TransferState(), TrasnferState::REMAPPING);
    StepUntil([this] { return !sort->IsLevelEnding(); });
    EXPECT_NEAR(FirstSentAt("ON_GAME_SORT_FINISH_ANIM_COMPLETE") - started, 1.0, 2 * FRAME);
    EXPECT_EQ(sort->GameFixEffectCtrl(), nullptr);
    EXPECT_EQ(player->guideLevel, 2);
    const auto arrange = *Model_MapInfo::Instance()->MapArrangeData();
    EXPECT_EQ(At(1)->InitLocalPosition(), arrange.GetContainerLocalPosition(1, 2));
}

TEST_F(SortMgrTest, SortedTubesThatAreNotFullCloseOnlyWhenNothingIsUnsorted) {
    // Colours 1 and 2 have three layers each in tubes of four.
    Play({Level({Tube(4, {0, 2, 1, 1}), Tube(4, {0, 1, 2, 2}), Tube(4, {})})});
    engine.StepSeconds(1.0);
    Tap(0);
    Tap(2);  // the 2 moves to the empty tube
    StepUntil([this] { return AllIdle(); });
    engine.StepSeconds(0.6);
    EXPECT_EQ(At(0)->AnimState(), AnimState::UNFIXED);  // tube 1 is still unsorted
    Tap(1);
    Tap(0);  // 1 onto 1,1: tube 0 holds all three
    StepUntil([this] { return AllIdle(); });
    Tap(2);
    Tap(1);  // 2 onto 2,2
    StepUntil([this] { return sort->IsLevelEnding(); });
    EXPECT_EQ(At(0)->AnimState(), AnimState::FIXED);
    EXPECT_EQ(TubeCount(), 2);
}

TEST_F(SortMgrTest, HintsShowArrowsOrGiveTheHintBack) {
    Play({Level({Tube(4, {1, 2, 1, 2}), Tube(4, {}), Tube(4, {})})});
    player->remindPropNum = 0;
    TakeTrace();
    Send(Model_Message::Game::ON_PROP_REMIND_USE_START);
    auto sent = TakeTrace();
    ASSERT_GE(sent.size(), 2u);
    EXPECT_EQ(sent[1], "ON_PROP_REMIND_USING");
    EXPECT_TRUE(Has(sent, "ON_NEXT_STEP_SOLVE_COMPLETE_WITH_NORMAL_RESULT"));
    EXPECT_TRUE(At(0)->ViewCtrl()->IsNextStepRemindShowing());
    EXPECT_TRUE(At(1)->ViewCtrl()->IsNextStepRemindShowing());
    EXPECT_FALSE(At(2)->ViewCtrl()->IsNextStepRemindShowing());
    EXPECT_FLOAT_EQ(At(1)->ViewCtrl()->RemindTrans()->Transform().LocalRotation(), 180);  // into the receiver
    EXPECT_EQ(player->remindPropNum, 0);
    Tap(0);
    Tap(1);  // a pour takes the arrows down
    EXPECT_FALSE(At(0)->ViewCtrl()->IsNextStepRemindShowing());
    EXPECT_TRUE(Has(TakeTrace(), "ON_PROP_REMIND_USE_FINISHED"));

    // Nothing left to sort: the hint goes back and no arrow shows.
    Play({Level({Tube(2, {1, 1}), Tube(2, {})})});
    TakeTrace();
    Send(Model_Message::Game::ON_PROP_REMIND_USE_START);
    EXPECT_EQ(player->remindPropNum, 1);
    EXPECT_FALSE(At(0)->ViewCtrl()->IsNextStepRemindShowing());
    EXPECT_FALSE(Has(TakeTrace(), "ON_PROP_REMIND_USE_FINISHED"));  // in use until taken down

    // No solution: the hint goes back and the prop is free again.
    Play({Level({Tube(2, {1, 2}), Tube(2, {2, 1})})});
    TakeTrace();
    Send(Model_Message::Game::ON_PROP_REMIND_USE_START);
    EXPECT_EQ(player->remindPropNum, 2);
    sent = TakeTrace();
    EXPECT_TRUE(Has(sent, "ON_NEXT_STEP_SOLVE_COMPLETE_WITH_NO_RESULT"));
    EXPECT_TRUE(Has(sent, "ON_PROP_REMIND_USE_FINISHED"));
}

TEST_F(SortMgrTest, RestartingMidPourReportsTheRemovedTubesDone) {
    Play({OnePourLevel()});
    Tap(0);
    Tap(1);
    engine.StepSeconds(0.1);
    TakeTrace();
    Send(Model_Message::Game::ON_GAME_LEVEL_RESTART_TAKE_EFFECT);
    const auto sent = TakeTrace();
    EXPECT_EQ(Count(sent, "ON_CONTAINER_TRANSFER_COMPLETE node Container#0"), 1);
    EXPECT_EQ(Count(sent, "ON_CONTAINER_TRANSFER_COMPLETE node Container#1"), 1);
    EXPECT_TRUE(AllIdle());
    EXPECT_EQ(Codes(0), (std::vector<int>{2, 2, 1, 1}));
    EXPECT_TRUE(sort->SaveActionStack().empty());
}

TEST_F(SortMgrTest, TapsOnTubesOfOtherScreensAndOnBusyOrClosedTubesAreIgnored) {
    Play({Level({Tube(4, {0, 0, 1, 2}), Tube(4, {0, 0, 1, 3}), Tube(4, {})})});
    BaseSortMgr* mine = sort;
    sort = nullptr;
    Play({Level({Tube(4, {0, 0, 1, 1})})});  // a second rules object, as a theme card's tubes
    BaseSortMgr* other = sort;
    sort = mine;
    MsgMgr::Instance()->Send(Model_Message::Game::ON_CONTAINER_CLICK, other->ContainerCtrlList()[0].Get());
    EXPECT_EQ(mine->ChosenContainerCtrl(), nullptr);
    MsgMgr::Instance()->Send(Model_Message::Game::ON_CONTAINER_CLICK,
                             static_cast<Controller_Container*>(nullptr));
    EXPECT_EQ(mine->ChosenContainerCtrl(), nullptr);
    Tap(0);
    Tap(2);
    // A tube pouring out can be neither lifted nor poured into.
    Tap(0);
    EXPECT_EQ(sort->ChosenContainerCtrl(), nullptr);
    Tap(1);
    Tap(0);
    EXPECT_EQ(sort->ChosenContainerCtrl(), At(1));
    EXPECT_EQ(Codes(0), (std::vector<int>{2}));
    // A tube still being poured into takes a second pour, but cannot be lifted.
    Tap(2);
    EXPECT_EQ(sort->ChosenContainerCtrl(), nullptr);
    EXPECT_EQ(Codes(2), (std::vector<int>{1, 1}));
    Tap(2);
    EXPECT_EQ(sort->ChosenContainerCtrl(), nullptr);
    StepUntil([this] { return AllIdle(); });
    Tap(2);
    EXPECT_EQ(sort->ChosenContainerCtrl(), At(2));
    Tap(2);

    // The full tube of the one-pour level is closed to taps once sorted.
    sort = other;
    Play({OnePourLevel()});
    Tap(0);
    Tap(1);
    ASSERT_EQ(At(1)->DataState(), DataState::SORTED_FILLED);
    StepUntil([this] { return AllIdle(); });
    TakeTrace();
    Tap(1);
    EXPECT_EQ(sort->ChosenContainerCtrl(), nullptr);
    EXPECT_FALSE(Has(TakeTrace(), "ON_CONTAINER_MOVE_UP"));
}

TEST_F(SortMgrTest, AChosenThemeRedrawsTheLevelButNotAHiddenLayerLevel) {
    Play({Level({Tube(4, {1, 2, 1, 2}), Tube(4, {})})});
    player->usingContentTheme = Model_Content::ThemeType::TYPE_4;
    MsgMgr::Instance()->Send(Model_Message::UI::ON_THEME_PANEL_EXIT_WITH_CONTENT_THEME_CHOSEN);
    EXPECT_EQ(sort->CurrentTheme(), Model_Content::ThemeType::TYPE_4);
    EXPECT_EQ(At(0)->ContentCtrl()->GetThemeType(), Model_Content::ThemeType::TYPE_4);

    Play({Level({Tube(4, {1, 2, 1, 2}), Tube(4, {})}, LevelType::PEEK_SHOW)});
    player->usingContentTheme = Model_Content::ThemeType::TYPE_5;
    MsgMgr::Instance()->Send(Model_Message::UI::ON_THEME_PANEL_EXIT_WITH_CONTENT_THEME_CHOSEN);
    EXPECT_EQ(At(0)->ContentCtrl()->GetThemeType(), Model_Content::ThemeType::TYPE_1);
}

TEST_F(SortMgrTest, AutomaticPlayTapsTheWholeSolutionAndWinsTheLevel) {
    Play({Level({Tube(4, {1, 2, 1, 2}), Tube(4, {2, 1, 2, 1}), Tube(4, {}), Tube(4, {})}), OnePourLevel()});
    TakeTrace();
    NextStepSolverMgr::Instance()->AutoSolveStart(sort->ContainerCtrlList(), 0.5f, 1.6f);
    EXPECT_TRUE(NextStepSolverMgr::Instance()->IsAutoSolving());
    const int steps = static_cast<int>(Model_NextStepSolver::Instance()->MoveActionList().size());
    ASSERT_GT(steps, 0);
    engine.StepSeconds(0.45);
    EXPECT_FALSE(Has(TakeTrace(), "ON_CONTAINER_CLICK"));
    StepUntil([this] { return sort->IsLevelEnding(); }, 30);
    EXPECT_TRUE(sort->IsLevelEnding());
    const auto sent = TakeTrace();
    // Each pour is two taps and the hint of the pour just made.
    EXPECT_EQ(Count(sent, "ON_CONTAINER_CLICK"), 2 * steps);
    EXPECT_EQ(Count(sent, "ON_PROP_PRE_STEP_LIST_ADDED"), steps);
    EXPECT_EQ(Count(sent, "ON_NEXT_STEP_SOLVE_COMPLETE_WITH_NORMAL_RESULT"), steps);
    // A sorted position gives automatic play nothing to do.
    StepUntil([this] { return !sort->IsLevelEnding(); });
    NextStepSolverMgr::Instance()->AutoSolveStart({}, 0, 0);
    EXPECT_FALSE(NextStepSolverMgr::Instance()->IsAutoSolving());
}

// Every message the manager listens to is sent once its listeners are removed, each in a
// position where the listener would change something: nothing may answer or change.
TEST_F(SortMgrTest, RemovingTheListenersTakesAwayEveryOneThatRegisteringAdds) {
    const auto state = [this] {
        std::string text = std::to_string(sort->CurrentLevel()) + " theme " +
                           std::to_string(static_cast<int>(sort->CurrentTheme())) + " undo " +
                           std::to_string(sort->SaveActionStack().size()) + " hints " +
                           std::to_string(player->remindPropNum) + (sort->IsLevelEnding() ? " ending" : "") +
                           (sort->ChosenContainerCtrl() != nullptr ? " lifted" : "");
        for (std::size_t k = 0; k < sort->ContainerCtrlList().size(); ++k) {
            text += " |";
            for (int code : Codes(k)) {
                text += std::to_string(code);
            }
        }
        return text;
    };
    const auto sendsAnswerNothing =
        [&](const std::vector<std::pair<const char*, std::function<void()>>>& sends) {
            const std::string before = state();
            TakeTrace();
            for (const auto& [what, send] : sends) {
                send();
                EXPECT_EQ(TakeTrace().size(), 1u) << what;  // only the message itself
                EXPECT_EQ(state(), before) << what;
            }
        };

    // A pour made, so that undo has something to take back; a theme chosen that is not drawn.
    Play({Level({Tube(4, {1, 2, 2, 2}), Tube(4, {2, 1, 1, 1}), Tube(4, {})}),
          Level({Tube(4, {}), Tube(4, {})})});
    Tap(0);
    Tap(2);
    StepUntil([this] { return AllIdle(); });
    player->usingContentTheme = Model_Content::ThemeType::TYPE_4;
    sort->RemoveMsgEvent();
    sendsAnswerNothing({
        {"restart", [this] { Send(Model_Message::Game::ON_GAME_LEVEL_RESTART_TAKE_EFFECT); }},
        {"skip", [this] { Send(Model_Message::Game::ON_GAME_LEVEL_SKIP_TAKE_EFFECT); }},
        {"tap", [this] { Tap(1); }},
        {"extra tube", [this] { Send(Model_Message::Game::ON_PROP_ADD_CONTAINER_USE_START); }},
        {"undo", [this] { Send(Model_Message::Game::ON_PROP_PRE_STEP_USE_START); }},
        {"hint", [this] { Send(Model_Message::Game::ON_PROP_REMIND_USE_START); }},
        {"hint result",
         [] {
             MsgMgr::Instance()->Send(Model_Message::Game::ON_NEXT_STEP_SOLVE_COMPLETE_WITH_NORMAL_RESULT,
                                      std::optional<Model_NextStepSolver::SolveResult>{});
         }},
        {"no hint", [this] { Send(Model_Message::Game::ON_NEXT_STEP_SOLVE_COMPLETE_WITH_NO_RESULT); }},
        {"theme", [this] { Send(Model_Message::UI::ON_THEME_PANEL_EXIT_WITH_CONTENT_THEME_CHOSEN); }},
    });

    // Registered again, they answer; then a level of empty tubes, which a closed tube's
    // completion would end.
    sort->RegistMsgEvent();
    Tap(1);
    EXPECT_EQ(sort->ChosenContainerCtrl(), At(1));
    Send(Model_Message::Game::ON_GAME_LEVEL_SKIP_TAKE_EFFECT);
    ASSERT_EQ(sort->CurrentLevel(), 2);
    sort->RemoveMsgEvent();
    sendsAnswerNothing({
        {"closed", [this] { Send(Model_Message::Game::ON_CONTAINER_FIX_ANIM_COMPLETE); }},
    });
    sort->RegistMsgEvent();
    Send(Model_Message::Game::ON_CONTAINER_FIX_ANIM_COMPLETE);
    EXPECT_TRUE(sort->IsLevelEnding());
}

TEST_F(SortMgrTest, ABrokenMapSetStartsAnEmptyLevelWithALogLine) {
    Log::SetStderrEnabled(false);
    Play({}, GameMode::CLASSIC);
    Log::SetStderrEnabled(true);
    EXPECT_EQ(TubeCount(), 0);
    EXPECT_TRUE(Has(TakeTrace(), "ON_GAME_LEVEL_START"));
}

}  // namespace
