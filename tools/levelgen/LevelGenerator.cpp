// Candidates, their order by difficulty, and the pick.
#include "tools/levelgen/LevelGenerator.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <vector>

#include "engine/core/Log.h"

// Turns a plan into one finished level. Each round deals boards, drops those the evaluator
// refuses, sorts the rest by difficulty and tries them for a hint, nearest to the pick first. One
// random stream runs through the deals, the random games and the rounds, so a change in the number
// of draws changes what follows.
bool LevelGenerator::HasWholeColorTube(const PourBoard& board) {
    for (int t = 0; t < board.TubeCount(); ++t) {
        if (board.HoldsWholeColor(t)) {
            return true;
        }
    }
    return false;
}

std::optional<PourBoard> LevelGenerator::Deal(const DifficultyCurve::LevelPlan& plan, LevelRng& rng) {
    // Spread tubes add capacity without adding layers, and each filled tube must keep one layer.
    // With capacity 4, one colour and four spread tubes, 16 slots must be freed but only 5 * 3 =
    // 15 can be, so the loop below would never end.
    if (plan.colors < 1 || plan.capacity < 1 || plan.capacity > PourBoard::MAX_CAPACITY ||
        plan.colors > PourBoard::MAX_COLOR || plan.spreadTubes < 0 || plan.emptyTubes < 0 ||
        plan.colors + plan.spreadTubes + plan.emptyTubes > PourBoard::MAX_TUBES ||
        plan.spreadTubes * plan.capacity > (plan.colors + plan.spreadTubes) * (plan.capacity - 1)) {
        return std::nullopt;
    }
    // Shuffled once, so a redeal keeps the same colours and moves only the layers.
    std::vector<int> palette(PourBoard::MAX_COLOR);
    std::iota(palette.begin(), palette.end(), 1);
    rng.Shuffle(palette);
    const int filledTubes = plan.colors + plan.spreadTubes;
    const int tubes = filledTubes + plan.emptyTubes;
    for (int deal = 0; deal < MAX_DEALS; ++deal) {
        std::vector<int> layers;
        for (int c = 0; c < plan.colors; ++c) {
            layers.insert(layers.end(), plan.capacity, palette[c]);
        }
        rng.Shuffle(layers);
        // Free slots go one at a time to random filled tubes, each of which keeps a layer.
        std::vector<int> counts(filledTubes, plan.capacity);
        // The counts end up adding to the number of layers: 2 colours and 1 spread tube of
        // capacity 4 give 12 - 4 = 8. A draw that hits a tube with one layer left frees nothing
        // and is repeated.
        for (int free = plan.spreadTubes * plan.capacity; free > 0;) {
            const int t = rng.Below(filledTubes);
            if (counts[t] > 1) {
                --counts[t];
                --free;
            }
        }
        std::vector<std::vector<int>> contents(tubes);
        std::size_t next = 0;
        for (int t = 0; t < filledTubes; ++t) {
            contents[t].assign(layers.begin() + next, layers.begin() + next + counts[t]);
            next += counts[t];
        }
        std::optional<PourBoard> board =
            PourBoard::FromLayers(std::vector<int>(tubes, plan.capacity), contents);
        if (board && !HasWholeColorTube(*board)) {
            return board;
        }
    }
    return std::nullopt;
}

std::optional<LevelGenerator::Level> LevelGenerator::Generate(const DifficultyCurve::LevelPlan& plan,
                                                              LevelRng& rng,
                                                              Model_NextStepSolver& hintSolver) {
    for (int round = 0; round < MAX_ROUNDS; ++round) {
        std::vector<std::pair<PourBoard, LevelEvaluator::Evaluation>> candidates;
        for (int c = 0; c < plan.candidates; ++c) {
            std::optional<PourBoard> board = Deal(plan, rng);
            if (!board) {
                Log::Warning("Level generator: a plan of " + std::to_string(plan.colors) +
                             " colours in tubes of " + std::to_string(plan.capacity) + " cannot be dealt");
                // A failed deal ends the whole call, as further rounds would use the same plan.
                return std::nullopt;
            }
            std::optional<LevelEvaluator::Evaluation> evaluation =
                LevelEvaluator::Evaluate(*board, plan.hidden, rng);
            if (evaluation) {
                candidates.emplace_back(*board, std::move(*evaluation));
            }
        }
        if (candidates.empty()) {
            continue;
        }
        // Stable, so that equal difficulties keep their deal order and a seed gives the same pick
        // with any library.
        std::stable_sort(candidates.begin(), candidates.end(), [](const auto& a, const auto& b) {
            return a.second.difficulty < b.second.difficulty;
        });
        // The pick first, then its neighbours outwards, until one gets its first hint answered.
        const int count = static_cast<int>(candidates.size());
        // A pick of 0 takes the easiest and 1 the hardest; 0.75 of nine candidates gives index 6.
        const int pick = static_cast<int>(std::lround(plan.pick * (count - 1)));
        // The steps run 0, -1, +1, -2, +2 and so on. Twice the count reaches both ends from any
        // pick in range, and indexes outside the list are skipped.
        for (int offset = 0; offset < 2 * count; ++offset) {
            const int index = pick + ((offset % 2 == 0) ? offset / 2 : -(offset / 2 + 1));
            if (index < 0 || index >= count) {
                continue;
            }
            const auto& [board, evaluation] = candidates[index];
            HintCheck::Answer hint = HintCheck::FirstHint(board, hintSolver);
            if (hint.answered) {
                return Level{board.ToMap(TypeOf(plan)), evaluation, hint};
            }
        }
    }
    Log::Warning("Level generator: no level passed for a plan of " + std::to_string(plan.colors) +
                 " colours");
    return std::nullopt;
}
