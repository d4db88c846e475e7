// Random legal play on the game's pour rule.
#include "tools/levelgen/RandomPlayout.h"

#include <vector>

// Plays every game on its own copy of the start board and draws each pour from the one random
// stream, so a game's course depends on the draws made before it.
RandomPlayout::Summary RandomPlayout::Play(const PourBoard& start, LevelRng& rng, int games, int maxPours) {
    Summary summary;
    std::vector<PourBoard::Pour> legal;
    std::vector<PourBoard::Pour> choices;
    for (int game = 0; game < games; ++game) {
        ++summary.games;
        PourBoard board = start;
        // Tube numbers start at 0, so -1 matches none and the first pour is never taken for a pour
        // back.
        PourBoard::Pour last{-1, -1, 0};
        for (int made = 0;; ++made) {
            // Tested before the limit, so a win on the last allowed pour still counts.
            if (board.IsSolved()) {
                ++summary.solved;
                break;
            }
            if (made == maxPours) {
                break;
            }
            choices.clear();
            board.CollectPours(legal);
            for (const PourBoard::Pour& pour : legal) {
                const bool pouringBack = pour.from == last.to && pour.to == last.from;
                if (!pouringBack && !board.IsPointless(pour.from, pour.to)) {
                    choices.push_back(pour);
                }
            }
            // Legal pours may remain here, but only pointless ones or the one straight back.
            if (choices.empty()) {
                ++summary.stuck;
                break;
            }
            last = choices[rng.Below(static_cast<int>(choices.size()))];
            board.Apply(last);
        }
    }
    return summary;
}
