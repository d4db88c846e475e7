// Measures one level: the fewest pours that sort it (proven by the exact search, which is also
// the proof that it can be sorted without the extra tube), how often random play gets stuck, and
// a single difficulty figure built from them.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "tools/levelgen/LevelRng.h"
#include "tools/levelgen/PourBoard.h"

class LevelEvaluator {
public:
    // Positions the exact search may store per level; the shipped levels need far fewer.
    static constexpr std::size_t SOLVER_BUDGET = 250000;
    static constexpr int PLAYOUT_GAMES = 64;
    // A random game gives up after this many pours per layer of the level.
    static constexpr int PLAYOUT_POURS_PER_LAYER = 8;
    // Hidden layers make a level harder than its numbers say.
    static constexpr double HIDDEN_FACTOR = 1.25;

    struct Evaluation {
        int minPours = 0;
        std::vector<PourBoard::Pour> solution;  // a shortest one, in the level's slot order
        int lowerBound = 0;
        std::size_t solverPositions = 0;
        double stuckShare = 0.0;
        double solvedShare = 0.0;
        // Fewest pours scaled up by how often random play gets stuck: 1 + stuck share, times
        // HIDDEN_FACTOR for a level with hidden layers.
        double difficulty = 0.0;
    };

    // Nothing when the level cannot be sorted or the search ran out of budget; `reason` says which.
    static std::optional<Evaluation> Evaluate(const PourBoard& board, bool hidden, LevelRng& rng,
                                              std::string* reason = nullptr);

    static double Difficulty(int minPours, double stuckShare, bool hidden);

    // Plays `pours` on `board` by the game's rule and tells whether it ends sorted: a check of a
    // solution that owes nothing to the search that found it.
    static bool Replays(const PourBoard& board, const std::vector<PourBoard::Pour>& pours);
};
