// Running the hint search, then the complete pour search, for the dead-end warning.
#include "puzzle/DeadEndCheck.h"

DeadEndCheck::DeadEndCheck(std::size_t positionBudget) : reachability(positionBudget) {
    solver.SetSearchPositionBudget(positionBudget);
}

DeadEndCheck::Verdict DeadEndCheck::Check(const std::vector<ColorStack>& stacks,
                                          const std::vector<int>& capacities,
                                          const std::vector<int>& colorTotals,
                                          const std::vector<int>& hiddenCounts) {
    if (hasLast && stacks == lastStacks && capacities == lastCapacities && colorTotals == lastTotals &&
        hiddenCounts == lastHidden) {
        return lastVerdict;
    }
    ++searchCount;
    // A way the hint search finds is made of pours the game allows (whole runs of true colours;
    // where hidden layers would cut a run short the player pours the rest after it shows), so it
    // settles the question. Finding none settles nothing: only the complete search may call a
    // position a dead end.
    lastRanComplete = false;
    if (solver.Solve(stacks, capacities, colorTotals)) {
        lastVerdict = Verdict::SOLVABLE;
    } else {
        lastRanComplete = true;
        switch (reachability.Search(stacks, capacities, colorTotals, hiddenCounts)) {
            case PourReachability::Outcome::SORTABLE:
                lastVerdict = Verdict::SOLVABLE;
                break;
            case PourReachability::Outcome::UNSORTABLE:
                lastVerdict = Verdict::DEAD_END;
                break;
            case PourReachability::Outcome::BUDGET_REACHED:
            case PourReachability::Outcome::REFUSED:
                lastVerdict = Verdict::UNKNOWN;
                break;
        }
    }
    hasLast = true;
    lastStacks = stacks;
    lastCapacities = capacities;
    lastTotals = colorTotals;
    lastHidden = hiddenCounts;
    return lastVerdict;
}
