// The early dead-end warning's search: whether a position can still be sorted, found by the hint
// search within a fixed number of positions so that the answer is the same on every machine and
// never holds up play. The last answer is kept, so that taps that change nothing cost nothing.
#pragma once

#include <cstddef>
#include <vector>

#include "puzzle/Model_NextStepSolver.h"

class DeadEndCheck {
public:
    using ColorStack = Model_NextStepSolver::ColorStack;

    enum class Verdict {
        SOLVABLE,  // a way to sort it was found (or it is sorted)
        DEAD_END,  // the whole search ran and no pour sequence sorts it
        UNKNOWN,   // the search gave up at its budget (or the position was refused)
    };

    // Positions a search may enter before it gives up. Positions of shipped levels are answered
    // within some thousand; the budget keeps a worst case to a few milliseconds.
    static constexpr std::size_t DEFAULT_POSITION_BUDGET = 20000;

    explicit DeadEndCheck(std::size_t positionBudget = DEFAULT_POSITION_BUDGET);

    // Stacks bottom first with true colours, one capacity per stack, colour totals by colour code,
    // as the hint takes them.
    Verdict Check(const std::vector<ColorStack>& stacks, const std::vector<int>& capacities,
                  const std::vector<int>& colorTotals);
    // Searches run so far (answers from the kept one do not count).
    int SearchCount() const { return searchCount; }
    // Positions entered by the last search.
    std::size_t LastPositionsEntered() const { return solver.PositionsEntered(); }

private:
    Model_NextStepSolver solver;
    bool hasLast = false;
    std::vector<ColorStack> lastStacks;
    std::vector<int> lastCapacities;
    std::vector<int> lastTotals;
    Verdict lastVerdict = Verdict::UNKNOWN;
    int searchCount = 0;
};
