// Builds one map set: every level from its plan on its own random stream (seed, set, level,
// attempt), in parallel, then in play order replaces any level that repeats an earlier one up
// to tube order and colour renaming. The result depends on the seed only, never on the threads.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "tools/levelgen/DifficultyCurve.h"
#include "tools/levelgen/LevelGenerator.h"
#include "tools/levelgen/PourBoard.h"

class MapSetBuilder {
public:
    // Fresh attempts for a level that keeps repeating earlier ones.
    static constexpr int MAX_ATTEMPTS = 32;

    struct Request {
        std::string name;
        std::uint64_t setId = 0;
        // Levels drawn by hand that open the set, kept as they are.
        std::vector<std::pair<PourBoard, Model_MapInfo::LevelType>> fixedLevels;
        // Plans of the levels after them.
        std::vector<DifficultyCurve::LevelPlan> plans;
    };

    // Nothing when some level could not be made (logged).
    static std::optional<std::vector<LevelGenerator::Level>> Build(const Request& request, std::uint64_t seed,
                                                                   int threads);

private:
    static std::optional<LevelGenerator::Level> MakeFixed(const PourBoard& board,
                                                          Model_MapInfo::LevelType type,
                                                          Model_NextStepSolver& hintSolver);
};
