// The early dead-end warning's search: whether a position can still be sorted. The hint search
// tries first, as it is quick to find a way when there is one; as it leaves out pours on purpose,
// its finding none proves nothing, and a complete search over the game's own pours decides. Both
// stop at a fixed number of positions, so that the answer is the same on every machine and never
// holds up play. The last answer is kept, so that taps that change nothing cost nothing.
#pragma once

#include <cstddef>
#include <vector>

#include "puzzle/Model_NextStepSolver.h"
#include "puzzle/PourReachability.h"

class DeadEndCheck {
public:
    using ColorStack = Model_NextStepSolver::ColorStack;

    enum class Verdict {
        SOLVABLE,  // a way to sort it was found (or it is sorted)
        DEAD_END,  // the complete search ran out of positions: no pour sequence sorts it
        UNKNOWN,   // a search gave up at its budget (or the position was refused)
    };

    // Positions each search may enter before it gives up. Positions from shipped levels are
    // answered within a few thousand; the budget bounds the contrived ones.
    static constexpr std::size_t DEFAULT_POSITION_BUDGET = 20000;

    explicit DeadEndCheck(std::size_t positionBudget = DEFAULT_POSITION_BUDGET);

    // Stacks bottom first with true colours, one capacity per stack, colour totals by colour code,
    // as the hint takes them; per stack, how many of its bottom layers are hidden (empty: none),
    // as a pour takes only the layers in view.
    Verdict Check(const std::vector<ColorStack>& stacks, const std::vector<int>& capacities,
                  const std::vector<int>& colorTotals, const std::vector<int>& hiddenCounts = {});
    // Searches run so far (answers from the kept one do not count).
    int SearchCount() const { return searchCount; }
    // Positions entered by the search that gave the last answer: the complete search when it ran,
    // otherwise the hint search.
    std::size_t LastPositionsEntered() const {
        return lastRanComplete ? reachability.PositionsEntered() : solver.PositionsEntered();
    }
    // Whether the last answer needed the complete search, and the positions the hint search
    // entered before it.
    bool LastRanCompleteSearch() const { return lastRanComplete; }
    std::size_t LastHintPositionsEntered() const { return solver.PositionsEntered(); }

private:
    Model_NextStepSolver solver;
    PourReachability reachability;
    bool hasLast = false;
    std::vector<ColorStack> lastStacks;
    std::vector<int> lastCapacities;
    std::vector<int> lastTotals;
    std::vector<int> lastHidden;
    Verdict lastVerdict = Verdict::UNKNOWN;
    bool lastRanComplete = false;
    int searchCount = 0;
};
