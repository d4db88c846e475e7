// The hint search: the pour rules, the depth limit, the shortening of the pours, refusals of
// malformed positions, and answers identical to the plain string-keyed search on many positions.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "puzzle/Model_NextStepSolver.h"
#include "testkit/puzzle/NextStepSolverOracle.h"
#include "testkit/puzzle/SolverTestPositions.h"

namespace {

using ColorType = Model_MapInfo::ColorType;
using ColorStack = Model_NextStepSolver::ColorStack;
using MoveAction = Model_NextStepSolver::MoveAction;

#if defined(__SANITIZE_ADDRESS__)
// The compile-time switch cuts down the number of positions compared when the address sanitizer
// slows the run. The nested #if below is needed because a compiler without __has_feature could not
// parse its call in the same condition.
constexpr bool UNDER_SANITIZER = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool UNDER_SANITIZER = true;
#else
constexpr bool UNDER_SANITIZER = false;
#endif
#else
constexpr bool UNDER_SANITIZER = false;
#endif

// A tube written as the level maps write it: top layer first.
ColorStack TopFirst(std::initializer_list<int> codes) {
    ColorStack stack;
    for (int code : codes) {
        // Inserting at the front reverses the list, so index 0 is the bottom layer and back() the
        // top. TopFirst({2, 1}) gives a stack of 1 then 2, and 2 is the layer that pours first.
        stack.insert(stack.begin(), static_cast<ColorType>(code));
    }
    return stack;
}

std::vector<int> Totals(std::initializer_list<std::pair<int, int>> counts) {
    // Indexed by colour code from 0 to 13, with colours not listed left at 0. A code outside that
    // range would write past the vector.
    std::vector<int> totals(14, 0);
    for (auto [code, count] : counts) {
        totals[static_cast<std::size_t>(code)] = count;
    }
    return totals;
}

// Collects warnings and keeps stderr quiet for the test's lifetime.
class LogCapture {
public:
    LogCapture() {
        Log::SetStderrEnabled(false);
        // The sink holds this object's address, so a capture has to stay where it was built and
        // outlive each log call made under it. Lines of other levels are dropped, which lets tests
        // count warnings exactly.
        previous = Log::SetSink([this](LogLevel level, const std::string& line) {
            if (level == LogLevel::Warning) {
                warnings.push_back(line);
            }
        });
    }
    ~LogCapture() {
        // The old sink goes back before the vector dies; otherwise the next log line would be
        // written into a destroyed object.
        Log::SetSink(previous);
        Log::SetStderrEnabled(true);
    }
    std::vector<std::string> warnings;

private:
    Log::Sink previous;
};

// Renders pours for failure messages in list order: depth 0, tube 0 into tube 1, one layer of
// colour 5 reads "(0: 0->1 x1 c5) ".
std::string Describe(const std::vector<MoveAction>& moves) {
    std::string text;
    for (const MoveAction& m : moves) {
        text += "(" + std::to_string(m.deep) + ": " + std::to_string(m.from) + "->" + std::to_string(m.to) +
                " x" + std::to_string(m.num) + " c" + std::to_string(static_cast<int>(m.color)) + ") ";
    }
    return text;
}

// Order is kept, so the two lists can be compared with a plain vector equality that covers depth,
// tubes, count and colour.
std::vector<MoveAction> FromOracle(const std::vector<NextStepSolverOracle::Move>& moves) {
    std::vector<MoveAction> converted;
    for (const auto& m : moves) {
        converted.emplace_back(m.deep, m.from, m.to, m.num, m.color);
    }
    return converted;
}

// Runs both searches on `position` and reports every difference the caller should see.
::testing::AssertionResult SameAsOracle(Model_NextStepSolver& solver, NextStepSolverOracle& oracle,
                                        const SolverTestPosition& position) {
    // Callers pass the same solver and oracle again and again, so this also shows that nothing
    // left from one position leaks into the next.
    const bool solved = solver.Solve(position.stacks, position.capacities, position.colorTotals);
    const bool oracleSolved = oracle.Solve(position.stacks, position.capacities, position.colorTotals);
    if (solved != oracleSolved) {
        return ::testing::AssertionFailure() << "solved " << solved << " vs " << oracleSolved;
    }
    // The number of positions entered is compared before the pours, because two searches can reach
    // the same answer after pruning differently. This check exposes that drift.
    if (solver.PositionsEntered() != oracle.Visited().size()) {
        return ::testing::AssertionFailure()
               << "positions entered " << solver.PositionsEntered() << " vs " << oracle.Visited().size();
    }
    const std::vector<MoveAction> expected = FromOracle(oracle.Moves());
    if (solver.MoveActionList() != expected) {
        return ::testing::AssertionFailure()
               << "pours " << Describe(solver.MoveActionList()) << " vs " << Describe(expected);
    }
    const auto& result = solver.Result();
    const auto& oracleResult = oracle.Result();
    // Presence is compared first. Once both sides agree on it, testing result alone is enough to
    // dereference both.
    if (result.has_value() != oracleResult.has_value() ||
        (result && (result->fromIndex != oracleResult->first || result->toIndex != oracleResult->second))) {
        return ::testing::AssertionFailure() << "first pour differs";
    }
    // The stacks left behind must match too, so a pour that one search forgot to take back is
    // noticed even when the answers agree.
    if (solver.ContainerStateMap() != oracle.State()) {
        return ::testing::AssertionFailure() << "final stacks differ";
    }
    return ::testing::AssertionSuccess();
}

// ---- Answers on small positions ----

TEST(NextStepSolver, AlternatingTubeIsSolvedStartingWithAPourIntoTheSecondTube) {
    LogCapture quiet;
    Model_NextStepSolver solver;
    ASSERT_TRUE(solver.Solve({TopFirst({1, 2, 1, 2}), {}, {}}, {4, 4, 4}, Totals({{1, 2}, {2, 2}})));
    ASSERT_TRUE(solver.Result().has_value());
    // Tubes 1 and 2 are identical empty tubes, so either would do as a target; the hint has to
    // name the lower index.
    EXPECT_EQ(*solver.Result(), (Model_NextStepSolver::SolveResult{0, 1}));
    // The list runs last pour first; its back() is the hint.
    ASSERT_FALSE(solver.MoveActionList().empty());
    EXPECT_EQ(solver.MoveActionList().back().deep, 0);
    EXPECT_EQ(solver.MoveActionList().back().color, ColorType::TYPE_1);
}

TEST(NextStepSolver, SortedPositionIsSolvedWithoutAPour) {
    LogCapture quiet;
    Model_NextStepSolver solver;
    // Success does not imply a hint: a sorted start returns true with no result and no pours, so a
    // caller has to test both. The start itself counts as one position entered.
    EXPECT_TRUE(solver.Solve({TopFirst({3, 3}), TopFirst({4, 4}), {}}, {2, 2, 2}, Totals({{3, 2}, {4, 2}})));
    EXPECT_FALSE(solver.Result().has_value());
    EXPECT_TRUE(solver.MoveActionList().empty());
    EXPECT_EQ(solver.PositionsEntered(), 1u);
}

TEST(NextStepSolver, PositionWithoutAnyPourIsNotSolved) {
    LogCapture quiet;
    Model_NextStepSolver solver;
    // Both tubes are full, two layers in two slots, so there is nowhere to pour and the search
    // ends at its start.
    EXPECT_FALSE(solver.Solve({TopFirst({1, 2}), TopFirst({2, 1})}, {2, 2}, Totals({{1, 2}, {2, 2}})));
    EXPECT_FALSE(solver.Result().has_value());
    // The failed search leaves the stacks as they were.
    EXPECT_EQ(solver.ContainerStateMap(), (std::vector<ColorStack>{TopFirst({1, 2}), TopFirst({2, 1})}));
}

TEST(NextStepSolver, ColourSplitOverTwoTubesIsNotSorted) {
    LogCapture quiet;
    Model_NextStepSolver solver;
    // The setters place a position without searching, so the sorted test is judged alone. Each
    // tube here holds a single colour, but the total for colour 5 is 4 and neither tube has more
    // than 2.
    solver.SetContainerStateMap({TopFirst({5, 5}), TopFirst({5, 5})});
    solver.SetContainerCapacityList({4, 4});
    solver.SetContentColorTypeList(Totals({{5, 4}}));
    EXPECT_FALSE(solver.IsContainerSortedFinish());
    // Only the stacks change; the capacities and totals set above still apply. One tube now holds
    // all four layers, and the empty tube beside it does no harm.
    solver.SetContainerStateMap({TopFirst({5, 5, 5, 5}), {}});
    EXPECT_TRUE(solver.IsContainerSortedFinish());
}

TEST(NextStepSolver, PositionKeyListsFreeSlotsThenLayersFromTheTop) {
    Model_NextStepSolver solver;
    solver.SetContainerStateMap({TopFirst({3, 1}), {}});
    solver.SetContainerCapacityList({4, 2});
    // Tube 0 has four slots and two layers, giving "0 0" and then 3 and 1; the empty tube of two
    // gives "0 0". The trailing space belongs to the key, so lookups by key must include it.
    EXPECT_EQ(solver.GetMapString(), "0 0 3 1 0 0 ");
    solver.SetContainerStateMap({TopFirst({12, 10}), TopFirst({7})});
    solver.SetContainerCapacityList({2, 3});
    // The spaces keep code 12 apart from 1 followed by 2. Nothing marks where a tube ends, so a
    // key can be read only together with the capacities.
    EXPECT_EQ(solver.GetMapString(), "12 10 0 0 7 ");
}

// ---- The pour rules ----

struct PourCase {
    const char* name;
    std::vector<ColorStack> stacks;  // tube 0 pours into tube 1
    std::vector<int> capacities;
    // Layers of each colour in the whole level, which may exceed what the two tubes hold. The
    // exact-fit cases depend on it.
    std::vector<int> totals;
    bool allowed;
    // Layers expected to move, or 0 for a refusal.
    int num;
};

TEST(NextStepSolver, TryTransferRefusesAndAllowsAsTheRulesSay) {
    // The top run moves whole or not at all: three layers into two free slots are refused, two are
    // allowed. Moving a single-coloured tube into an empty one depends on the colour's total. With
    // a total of 4, a target of 5 slots is refused. A target of 4 is allowed from a full tube of
    // 2, or from a tube of 6 holding all four layers, but refused from a tube of 6 holding three.
    const std::vector<PourCase> cases = {
        {"onto the same colour",
         {TopFirst({2, 1}), TopFirst({2})},
         {4, 4},
         Totals({{1, 1}, {2, 2}}),
         true,
         1},
        {"onto another colour",
         {TopFirst({2, 1}), TopFirst({1})},
         {4, 4},
         Totals({{1, 2}, {2, 1}}),
         false,
         0},
        {"out of an empty tube", {{}, TopFirst({1})}, {4, 4}, Totals({{1, 1}}), false, 0},
        {"into a full tube", {TopFirst({1}), TopFirst({1, 1})}, {4, 2}, Totals({{1, 3}}), false, 0},
        {"whole run of three into two free slots",
         {TopFirst({1, 1, 1, 2}), TopFirst({1, 3})},
         {4, 4},
         Totals({{1, 4}, {2, 1}, {3, 1}}),
         false,
         0},
        {"whole run of two into two free slots",
         {TopFirst({1, 1, 2}), TopFirst({1, 3})},
         {4, 4},
         Totals({{1, 3}, {2, 1}, {3, 1}}),
         true,
         2},
        {"mixed tube's run into an empty tube",
         {TopFirst({1, 1, 2}), {}},
         {4, 4},
         Totals({{1, 2}, {2, 1}}),
         true,
         2},
        {"full single colour into an empty tube of its size",
         {TopFirst({3, 3, 3, 3}), {}},
         {4, 4},
         Totals({{3, 4}}),
         false,
         0},
        {"all of a colour from a bigger tube into an exact fit",
         {TopFirst({3, 3, 3, 3}), {}},
         {6, 4},
         Totals({{3, 4}}),
         true,
         4},
        {"part of a colour from a bigger tube into an exact fit",
         {TopFirst({3, 3, 3}), {}},
         {6, 4},
         Totals({{3, 4}}),
         false,
         0},
        {"full smaller tube into a bigger exact fit",
         {TopFirst({3, 3}), {}},
         {2, 4},
         Totals({{3, 4}}),
         true,
         2},
        {"single colour into an empty tube that does not fit the total",
         {TopFirst({3, 3}), {}},
         {2, 5},
         Totals({{3, 4}}),
         false,
         0},
    };
    for (const PourCase& c : cases) {
        Model_NextStepSolver solver;
        solver.SetContainerStateMap(c.stacks);
        solver.SetContainerCapacityList(c.capacities);
        solver.SetContentColorTypeList(c.totals);
        // A reference to the solver's own stacks, so TryTransfer changes the position in place and
        // the checks below see the result.
        auto& stacks = solver.ContainerStateMap();
        // Neither starting value is expected by any case. The checks therefore prove that both
        // outputs are written, and that a refusal resets them to NULL_ and 0.
        ColorType type = ColorType::TYPE_12;
        int num = -1;
        EXPECT_EQ(solver.TryTransfer(stacks[0], stacks[1], type, num), c.allowed) << c.name;
        EXPECT_EQ(num, c.num) << c.name;
        if (c.allowed) {
            EXPECT_EQ(type, c.stacks[0].back()) << c.name;
            // The source must lose exactly the layers reported in num; a refused pour, below, must
            // leave both tubes untouched.
            EXPECT_EQ(stacks[0].size() + static_cast<std::size_t>(c.num), c.stacks[0].size()) << c.name;
        } else {
            EXPECT_EQ(type, ColorType::NULL_) << c.name;
            EXPECT_EQ(stacks, c.stacks) << c.name;
        }
        // The packed search must make the same decision: one search step from this position
        // either tries this pour first or not at all.
        NextStepSolverOracle oracle;
        // The stacks were altered by the pour above, but the comparison solves from the case's own
        // copy, so it starts from the original position.
        EXPECT_TRUE(SameAsOracle(solver, oracle, SolverTestPosition{c.stacks, c.capacities, c.totals}))
            << c.name;
    }
}

TEST(NextStepSolver, FullSingleColouredTubeNeverMovesIntoAnEqualEmptyTube) {
    LogCapture quiet;
    Model_NextStepSolver solver;
    // Tube 0 already holds all of colour 1; the only way on is to sort colour 2 around it.
    ASSERT_TRUE(solver.Solve({TopFirst({1, 1, 1, 1}), TopFirst({2, 3, 2, 3}), TopFirst({3, 2, 3, 2}), {}},
                             {4, 4, 4, 4}, Totals({{1, 4}, {2, 4}, {3, 4}})));
    // The whole list is checked, not just the hint, since a useless move of the finished tube
    // could also turn up later in the solution.
    for (const MoveAction& move : solver.MoveActionList()) {
        EXPECT_NE(move.from, 0) << Describe(solver.MoveActionList());
    }
}

// ---- Depth limit and visited positions ----

TEST(NextStepSolver, PositionsBeyondTheDepthLimitAreRecordedButNotExpanded) {
    LogCapture quiet;
    // Pouring either single layer of colour 1 onto the other sorts this position. SolveWithDFS is
    // called directly below so that the starting depth can be chosen.
    const std::vector<ColorStack> onePourFromSorted = {TopFirst({1}), TopFirst({1}), TopFirst({2, 2})};
    const std::vector<int> capacities = {2, 2, 2};
    const std::vector<int> totals = Totals({{1, 2}, {2, 2}});
    Model_NextStepSolver solver;
    solver.SetContainerCapacityList(capacities);
    solver.SetContentColorTypeList(totals);

    solver.SetContainerStateMap(onePourFromSorted);
    // Starting one below the limit, the sorted position is met at depth 100, which is still
    // accepted: the limit is inclusive.
    EXPECT_TRUE(solver.SolveWithDFS(Model_NextStepSolver::DFS_MAX_DEEP - 1));

    // From depth 100 the sorted position is met at 101: recorded, then refused for its depth.
    solver.ClearVisitedMapDict();
    // The visited positions, the pours and the stacks are all set anew, so nothing from the first
    // run can decide the second.
    solver.SetMoveActionList({});
    solver.SetContainerStateMap(onePourFromSorted);
    EXPECT_FALSE(solver.SolveWithDFS(Model_NextStepSolver::DFS_MAX_DEEP));
    EXPECT_EQ(solver.FirstDepthOf("0 1 0 1 2 2 "), 100);
    EXPECT_EQ(solver.FirstDepthOf("0 0 1 1 2 2 "), 101);

    // Met again at depth 0 it is still visited: the first depth stays and nothing is expanded.
    solver.SetContainerStateMap({ColorStack{}, TopFirst({1, 1}), TopFirst({2, 2})});
    EXPECT_FALSE(solver.SolveWithDFS(0));
    // This start is sorted, yet the search returns false: the visited check comes before the
    // sorted check. Being met at a smaller depth does not lower the recorded 101 either.
    EXPECT_EQ(solver.FirstDepthOf("0 0 1 1 2 2 "), 101);
    // The mirror position, reached by pouring tube 1 into tube 0. It was entered as well because
    // the search backed out of the first sorted position and tried the other direction.
    EXPECT_EQ(solver.FirstDepthOf("1 1 0 0 2 2 "), 101);
    // The start and its two sorted outcomes.
    EXPECT_EQ(solver.PositionsEntered(), 3u);
    // A position that was not entered has no depth at all, rather than a depth of zero.
    EXPECT_FALSE(solver.FirstDepthOf("1 0 1 0 2 2 ").has_value());
}

TEST(NextStepSolver, VisitedPositionsAndFirstDepthsMatchTheStringKeys) {
    LogCapture quiet;
    Model_NextStepSolver solver;
    NextStepSolverOracle oracle;
    const auto positions = SolverTestPositions::RandomPlayPositions(11, UNDER_SANITIZER ? 40 : 200, 6, 5);
    for (const SolverTestPosition& position : positions) {
        ASSERT_TRUE(SameAsOracle(solver, oracle, position));
        for (const auto& [key, depth] : oracle.Visited()) {
            // SameAsOracle has already found the counts equal, so finding each oracle key here
            // makes the two visited sets identical. Either check alone could miss an entry swapped
            // for another.
            ASSERT_EQ(solver.FirstDepthOf(key), depth) << key;
        }
    }
}

// ---- Shortening ----

struct ShortenCase {
    const char* name;
    std::vector<MoveAction> list;  // last pour first
    std::vector<MoveAction> expected;
    std::vector<std::string> warnings;
};

TEST(NextStepSolver, SimplifySolveResultMergesPassThroughPours) {
    const ColorType c5 = ColorType::TYPE_5;
    const ColorType c7 = ColorType::TYPE_7;
    const ColorType c9 = ColorType::TYPE_9;
    // Fields run depth, from, to, layers, colour. In the second case one layer goes 0 to 1, then
    // three go 1 to 2. The passing layer becomes 0 to 2 and the other two stay as 1 to 2. In the
    // last case the pair at depths 2 and 3 is merged first. Then the pour of one layer out of tube
    // 6 cannot carry the two that arrived, so the shortening stops there.
    const std::vector<ShortenCase> cases = {
        {"pour on through a tube becomes one pour",
         {{1, 1, 2, 1, c5}, {0, 0, 1, 1, c5}},
         {{0, 0, 2, 1, c5}},
         {}},
        {"the later pour keeps the layers that were already there",
         {{1, 1, 2, 3, c5}, {0, 0, 1, 1, c5}},
         {{1, 1, 2, 2, c5}, {0, 0, 2, 1, c5}},
         {}},
        {"layers poured back to where they came from vanish",
         {{1, 1, 0, 2, c5}, {0, 0, 1, 1, c5}},
         {{1, 1, 0, 1, c5}},
         {}},
        {"poured back exactly: the return pour stays with nothing to move, with a warning",
         {{1, 1, 0, 1, c5}, {0, 0, 1, 1, c5}},
         {{1, 1, 0, 0, c5}},
         {"1 Transfer Move Error"}},
        {"different colours stay apart",
         {{1, 1, 2, 1, c7}, {0, 0, 1, 1, c5}},
         {{1, 1, 2, 1, c7}, {0, 0, 1, 1, c5}},
         {}},
        {"a pour out of the target in between keeps both",
         {{2, 1, 2, 1, c5}, {1, 2, 3, 1, c9}, {0, 0, 1, 1, c5}},
         {{2, 1, 2, 1, c5}, {1, 2, 3, 1, c9}, {0, 0, 1, 1, c5}},
         {}},
        {"a later pour moving fewer layers stops the shortening, keeping what was done",
         {{3, 1, 2, 1, c5}, {2, 0, 1, 1, c5}, {1, 6, 7, 1, c7}, {0, 5, 6, 2, c7}},
         {{2, 0, 2, 1, c5}, {1, 6, 7, 1, c7}, {0, 5, 6, 2, c7}},
         {"3 Transfer Move Error"}},
    };
    for (const ShortenCase& c : cases) {
        // A new capture for each case keeps one case's warnings out of the next one's expected
        // list.
        LogCapture capture;
        Model_NextStepSolver solver;
        // The shortening edits its argument in place, so it works on a copy and the case's list
        // stays intact for the oracle below.
        std::vector<MoveAction> list = c.list;
        solver.SimplifySolveResult(list);
        EXPECT_EQ(list, c.expected) << c.name << ": " << Describe(list);
        EXPECT_EQ(capture.warnings, c.warnings) << c.name;

        std::vector<NextStepSolverOracle::Move> oracleList;
        for (const MoveAction& m : c.list) {
            oracleList.push_back({m.deep, m.from, m.to, m.num, m.color});
        }
        // The oracle is held to the same table, so a mistake shared by the solver and the table,
        // but not by the oracle, still fails.
        EXPECT_EQ(FromOracle(NextStepSolverOracle::Simplify(oracleList)), c.expected) << c.name;
    }
}

// ---- Malformed positions ----

TEST(NextStepSolver, MalformedPositionsAreRefusedWithAWarning) {
    struct Case {
        const char* name;
        std::vector<ColorStack> stacks;
        std::vector<int> capacities;
    };
    // Each case has one defect. The 65 tubes are empty with one slot each, so their number is the
    // only thing to object to. In the second case three layers sit in two slots.
    const std::vector<Case> cases = {
        {"fewer capacities than tubes", {TopFirst({1}), {}}, {4}},
        {"a tube over its capacity", {TopFirst({1, 1, 1}), {}}, {2, 4}},
        {"a negative capacity", {{}, {}}, {-1, 4}},
        {"too many tubes", std::vector<ColorStack>(65), std::vector<int>(65, 1)},
    };
    for (const Case& c : cases) {
        LogCapture capture;
        Model_NextStepSolver solver;
        EXPECT_FALSE(solver.Solve(c.stacks, c.capacities, Totals({{1, 3}}))) << c.name;
        EXPECT_FALSE(solver.Result().has_value()) << c.name;
        // Exactly one warning for each refusal; a check that went on to complain about further
        // tubes would fail here.
        EXPECT_EQ(capture.warnings.size(), 1u) << c.name;
    }
}

TEST(NextStepSolver, SearchGivesUpAtItsMemoryBudgetAndRecovers) {
    LogCapture capture;
    Model_NextStepSolver solver;
    // 1048576 bytes, small enough for one of the generated positions to exhaust it.
    solver.SetSearchByteBudget(1u << 20);
    const auto positions = SolverTestPositions::RandomPlayPositions(20240611, 400);
    const SolverTestPosition* large = nullptr;
    for (const SolverTestPosition& position : positions) {
        solver.Solve(position.stacks, position.capacities, position.colorTotals);
        // Which position runs out is not fixed in the test; the first one that does is kept. The
        // pointer stays valid because positions is const and outlives it.
        if (solver.SearchBudgetExhausted()) {
            large = &position;
            break;
        }
    }
    // Without this stop, a budget that was not reached would leave nothing to examine and a null
    // pointer to read.
    ASSERT_NE(large, nullptr);
    // Giving up looks like an unsolved position to the caller: no hint, no pours, and the stacks
    // as they were passed in. Only SearchBudgetExhausted tells the two apart.
    EXPECT_FALSE(solver.Result().has_value());
    EXPECT_TRUE(solver.MoveActionList().empty());
    EXPECT_EQ(solver.ContainerStateMap(), large->stacks);
    // The peak, not just the final size, stays within the budget, so the search has to stop before
    // an allocation that would exceed it.
    EXPECT_LE(solver.VisitedMapDict().PeakMemoryBytes(), std::size_t{1} << 20);
    ASSERT_FALSE(capture.warnings.empty());
    EXPECT_NE(capture.warnings.back().find("gave up"), std::string::npos);

    // The next request starts afresh.
    NextStepSolverOracle oracle;
    EXPECT_TRUE(SameAsOracle(solver, oracle, positions.front()));
    EXPECT_FALSE(solver.SearchBudgetExhausted());
}

// Codes the level maps never hold (0 inside a tube, codes past 12, negative codes) still give the
// same search as the string keys, where a layer of code 0 reads like a free slot.
TEST(NextStepSolver, UnusualColourCodesSearchLikeTheirStringKeys) {
    LogCapture quiet;
    Model_NextStepSolver solver;
    NextStepSolverOracle oracle;
    // In a tube of three slots, a 0 layer above a 2 reads "0 0 2 ", the same as a lone 2 with two
    // free slots. The solver has to treat such positions as one, as the string keys do.
    EXPECT_TRUE(SameAsOracle(solver, oracle,
                             {{TopFirst({0, 2}), TopFirst({2, 0}), {}}, {3, 3, 2}, Totals({{2, 2}})}));
    std::mt19937 rng(5);
    const std::vector<int> strange = {0, 13, 14, 15, 16, 200, -3, 7};
    const auto positions = SolverTestPositions::RandomPlayPositions(23, UNDER_SANITIZER ? 30 : 150, 5, 4);
    for (SolverTestPosition position : positions) {
        // Shuffles the totals of codes 1 to 12 and leaves slots 0 and 13 alone. The totals then
        // need not match the layers present, which puts the exact-fit rule under odd input.
        std::shuffle(position.colorTotals.begin() + 1, position.colorTotals.begin() + 13, rng);
        // Drawn once for each position, so all layers of one colour turn into the same strange
        // code and runs stay runs.
        const int shift = std::uniform_int_distribution<int>(0, static_cast<int>(strange.size()) - 1)(rng);
        for (auto& stack : position.stacks) {
            for (ColorType& color : stack) {
                const int code = static_cast<int>(color);
                // Replaces codes 3, 6, 9 and 12. With a shift of 6, code 3 picks index 9 % 8 = 1,
                // which is 13, and code 6 picks index 4, which is 16. The four codes land on
                // different entries, though the entry 7 can merge with a real colour 7.
                if (code % 3 == 0) {
                    color = static_cast<ColorType>(
                        strange[static_cast<std::size_t>(code + shift) % strange.size()]);
                }
            }
        }
        ASSERT_TRUE(SameAsOracle(solver, oracle, position));
    }
}

// ---- Many positions against the string-keyed search ----

// Positions with huge exhaustive searches cost the string search seconds each; they are left to
// the benchmark, which compares them too.
constexpr std::size_t COMPARED_SEARCH_LIMIT = 20000;

TEST(NextStepSolver, SameAnswersAsTheStringKeyedSearchOnRandomPlay) {
    LogCapture quiet;
    Model_NextStepSolver solver;
    NextStepSolverOracle oracle;
    const int wanted = UNDER_SANITIZER ? 1500 : 10000;
    // A tenth more positions than needed are requested to make up for those skipped as too large:
    // 11000 for 10000, so up to 1000 may be skipped.
    const auto positions = SolverTestPositions::RandomPlayPositions(20240611, wanted + wanted / 10);
    int compared = 0;
    int solvedCount = 0;
    for (const SolverTestPosition& position : positions) {
        if (compared == wanted) {
            break;
        }
        // The solver runs alone first to measure the search. SameAsOracle then solves the position
        // again, which costs little beside an oracle run on a huge search.
        const bool solved = solver.Solve(position.stacks, position.capacities, position.colorTotals);
        if (solver.PositionsEntered() > COMPARED_SEARCH_LIMIT) {
            continue;
        }
        // Counted after the skip, so the shares checked below refer to compared positions alone.
        solvedCount += solved ? 1 : 0;
        ASSERT_TRUE(SameAsOracle(solver, oracle, position)) << "position " << compared;
        ++compared;
    }
    // Fails when too many positions were skipped, so the test cannot pass on a smaller sample than
    // intended.
    EXPECT_EQ(compared, wanted);
    // Both kinds of answer are well represented.
    EXPECT_GT(solvedCount, wanted / 4);
    // With 10000 compared, more than 2500 must be solved and more than 1000 unsolved; a sample of
    // nearly one kind would hide errors in the other.
    EXPECT_LT(solvedCount, wanted - wanted / 10);
}

TEST(NextStepSolver, SameAnswersAsTheStringKeyedSearchOnShippedLevels) {
    const auto starts = SolverTestPositions::ShippedStarts(POURLUME_TEST_SOURCE_DIR "/../data/Data/LevelMap");
    // Absent map data skips the test instead of failing it, so the suite still runs without the
    // level files.
    if (starts.empty()) {
        GTEST_SKIP() << "no shipped level maps yet";
    }
    LogCapture quiet;
    Model_NextStepSolver solver;
    NextStepSolverOracle oracle;
    // One generator serves all levels and lengths in turn, so a different step also changes the
    // positions played from later levels.
    std::mt19937 rng(99);
    const std::size_t step = UNDER_SANITIZER ? 10 : 1;
    for (std::size_t i = 0; i < starts.size(); i += step) {
        for (int steps : {0, 6, 20}) {
            const SolverTestPosition position = SolverTestPositions::RandomPlay(starts[i], steps, rng);
            solver.Solve(position.stacks, position.capacities, position.colorTotals);
            // The solver's own count decides whether the oracle is run at all, as in the
            // random-play test.
            if (solver.PositionsEntered() <= COMPARED_SEARCH_LIMIT) {
                ASSERT_TRUE(SameAsOracle(solver, oracle, position)) << "level start " << i << ", " << steps;
            }
        }
    }
}

}  // namespace
