// Exact search first (it may refuse the level), random play after.
#include "tools/levelgen/LevelEvaluator.h"

#include "tools/levelgen/ExactSolver.h"
#include "tools/levelgen/RandomPlayout.h"

// Scores a level in three steps: an exact solution, a replay of that solution on a copy of the
// board, then random games. A failure in either of the first two ends the work before any random
// number is drawn. With 20 pours, a stuck share of 0.5 and hidden layers, the figure is 20 * 1.5 *
// 1.25 = 37.5.
double LevelEvaluator::Difficulty(int minPours, double stuckShare, bool hidden) {
    return minPours * (1.0 + stuckShare) * (hidden ? HIDDEN_FACTOR : 1.0);
}

bool LevelEvaluator::Replays(const PourBoard& board, const std::vector<PourBoard::Pour>& pours) {
    PourBoard position = board;
    for (const PourBoard::Pour& pour : pours) {
        // The index checks come first because PourAmount is asked about both tubes. The amount
        // must match the position reached so far, not the start.
        if (pour.from < 0 || pour.from >= position.TubeCount() || pour.to < 0 ||
            pour.to >= position.TubeCount() || position.PourAmount(pour.from, pour.to) != pour.num) {
            return false;
        }
        position.Apply(pour);
    }
    return position.IsSolved();
}

std::optional<LevelEvaluator::Evaluation> LevelEvaluator::Evaluate(const PourBoard& board, bool hidden,
                                                                   LevelRng& rng, std::string* reason) {
    ExactSolver solver(SOLVER_BUDGET);
    ExactSolver::Result solved = solver.Solve(board);
    if (solved.outcome != ExactSolver::Outcome::SOLVED) {
        if (reason != nullptr) {
            *reason = solved.outcome == ExactSolver::Outcome::UNSOLVABLE ? "cannot be sorted"
                                                                         : "exact search ran out of budget";
        }
        return std::nullopt;
    }
    if (!Replays(board, solved.pours)) {
        if (reason != nullptr) {
            *reason = "the exact search's solution does not replay";
        }
        return std::nullopt;
    }
    Evaluation evaluation;
    // The count is read before the next line moves the pours away.
    evaluation.minPours = static_cast<int>(solved.pours.size());
    evaluation.solution = std::move(solved.pours);
    evaluation.lowerBound = ExactSolver::LowerBound(board);
    evaluation.solverPositions = solved.positionsStored;
    int layers = 0;
    for (int t = 0; t < board.TubeCount(); ++t) {
        layers += board.LayerCount(t);
    }
    // The pour limit grows with the level: 40 layers allow 8 * 40 = 320 pours a game.
    const RandomPlayout::Summary play =
        RandomPlayout::Play(board, rng, PLAYOUT_GAMES, PLAYOUT_POURS_PER_LAYER * layers);
    evaluation.stuckShare = play.StuckShare();
    evaluation.solvedShare = play.SolvedShare();
    evaluation.difficulty = Difficulty(evaluation.minPours, evaluation.stuckShare, hidden);
    return evaluation;
}
