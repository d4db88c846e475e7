// Worker threads take levels by index; each has its own hint solver.
#include "tools/levelgen/MapSetBuilder.h"

#include <atomic>
#include <memory>
#include <thread>
#include <unordered_set>

#include "engine/core/Log.h"
#include "tools/levelgen/LevelCanonicalForm.h"

// Builds a set in two passes. Threads first make every level independently, each into its own
// slot; then one thread walks the slots in order, keys each level and remakes repeats. Random
// streams hang on the level's index and attempt, not on the thread, so the thread count does not
// choose the streams. A hand-drawn level goes through the same evaluation and hint check as a
// dealt one, but its stream comes from the board alone and not from the set's seed.
std::optional<LevelGenerator::Level> MapSetBuilder::MakeFixed(const PourBoard& board,
                                                              Model_MapInfo::LevelType type,
                                                              Model_NextStepSolver& hintSolver) {
    LevelRng rng = LevelRng::ForStream(0, board.Code(0), board.TubeCount());
    const bool hidden = type == Model_MapInfo::LevelType::PEEK_SHOW;
    std::optional<LevelEvaluator::Evaluation> evaluation = LevelEvaluator::Evaluate(board, hidden, rng);
    if (!evaluation) {
        return std::nullopt;
    }
    HintCheck::Answer hint = HintCheck::FirstHint(board, hintSolver);
    if (!hint.answered) {
        return std::nullopt;
    }
    return LevelGenerator::Level{board.ToMap(type), std::move(*evaluation), hint};
}

std::optional<std::vector<LevelGenerator::Level>> MapSetBuilder::Build(const Request& request,
                                                                       std::uint64_t seed, int threads) {
    const std::size_t fixedCount = request.fixedLevels.size();
    const std::size_t total = fixedCount + request.plans.size();
    // Sized in full before the threads start: each slot has one writer and the vector never grows,
    // so no lock is needed.
    std::vector<std::optional<LevelGenerator::Level>> levels(total);

    auto make = [&](std::size_t index, int attempt, Model_NextStepSolver& hintSolver) {
        if (index < fixedCount) {
            const auto& [board, type] = request.fixedLevels[index];
            return MakeFixed(board, type, hintSolver);
        }
        // Uses the index in the whole set, fixed levels included, so adding a fixed level shifts
        // the streams of the plans.
        LevelRng rng = LevelRng::ForStream(seed, request.setId, index, static_cast<std::uint64_t>(attempt));
        return LevelGenerator::Generate(request.plans[index - fixedCount], rng, hintSolver);
    };

    std::atomic<std::size_t> next{0};
    auto work = [&]() {
        auto hintSolver = std::make_unique<Model_NextStepSolver>();
        // The atomic increment hands out each index once; a thread stops at the first index past
        // the end.
        for (std::size_t index = next++; index < total; index = next++) {
            levels[index] = make(index, 0, *hintSolver);
        }
    };
    std::vector<std::thread> workers;
    // Starts at 1 because the calling thread works too: 4 threads means 3 workers, and 1 or less
    // means none.
    for (int t = 1; t < threads; ++t) {
        workers.emplace_back(work);
    }
    work();
    // The slots may be read only after all workers have finished.
    for (std::thread& worker : workers) {
        worker.join();
    }

    // In play order: a level that repeats an earlier one is made again from its next stream.
    auto hintSolver = std::make_unique<Model_NextStepSolver>();
    std::unordered_set<std::string> seen;
    std::vector<LevelGenerator::Level> result;
    for (std::size_t index = 0; index < total; ++index) {
        // Attempt 0 was made above, so pass 1 checks that one and, on a repeat, makes attempt 1.
        // With a limit of 3, attempts 0, 1 and 2 are tried before the slot is cleared. A dealt
        // level that cannot be keyed is remade as well, as nothing shows it to be new.
        for (int attempt = 1; attempt <= MAX_ATTEMPTS && levels[index]; ++attempt) {
            const std::optional<PourBoard> board = PourBoard::FromMap(levels[index]->map);
            const std::optional<std::string> key = LevelCanonicalForm::Compute(*board);
            if (key && seen.insert(*key).second) {
                break;
            }
            // A hand-drawn level has no other stream to try, so the set ends here.
            if (index < fixedCount) {
                Log::Error("Level generator: " + request.name + " level " + std::to_string(index + 1) +
                           " (drawn by hand) repeats an earlier level");
                return std::nullopt;
            }
            levels[index] = attempt < MAX_ATTEMPTS ? make(index, attempt, *hintSolver) : std::nullopt;
        }
        if (!levels[index]) {
            Log::Error("Level generator: " + request.name + " level " + std::to_string(index + 1) +
                       " could not be made");
            return std::nullopt;
        }
        result.push_back(std::move(*levels[index]));
    }
    return result;
}
