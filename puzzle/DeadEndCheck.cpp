// Running the hint search for the dead-end warning.
#include "puzzle/DeadEndCheck.h"

DeadEndCheck::DeadEndCheck(std::size_t positionBudget) {
    solver.SetSearchPositionBudget(positionBudget);
}

DeadEndCheck::Verdict DeadEndCheck::Check(const std::vector<ColorStack>& stacks, const std::vector<int>& capacities,
                                          const std::vector<int>& colorTotals) {
    if (hasLast && stacks == lastStacks && capacities == lastCapacities && colorTotals == lastTotals) {
        return lastVerdict;
    }
    ++searchCount;
    const bool solved = solver.Solve(stacks, capacities, colorTotals);
    // Only a search that looked everywhere proves a dead end: not one stopped by its budget or its
    // depth limit, nor a refused (malformed) position, which enters no position at all.
    const bool complete =
        !solver.SearchBudgetExhausted() && !solver.DepthLimitReached() && solver.PositionsEntered() > 0;
    lastVerdict = solved ? Verdict::SOLVABLE : complete ? Verdict::DEAD_END : Verdict::UNKNOWN;
    hasLast = true;
    lastStacks = stacks;
    lastCapacities = capacities;
    lastTotals = colorTotals;
    return lastVerdict;
}
