// Makes one level to a plan: deals candidates at random, keeps those the exact search proves
// sortable, orders them from easiest to hardest and takes the one at the plan's pick whose first
// hint the game's hint search answers.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "puzzle/Model_MapInfo.h"
#include "puzzle/Model_NextStepSolver.h"
#include "tools/levelgen/DifficultyCurve.h"
#include "tools/levelgen/HintCheck.h"
#include "tools/levelgen/LevelEvaluator.h"
#include "tools/levelgen/LevelRng.h"
#include "tools/levelgen/PourBoard.h"

class LevelGenerator {
public:
    // Rounds of candidates before a plan is given up on.
    static constexpr int MAX_ROUNDS = 8;

    struct Level {
        Model_MapInfo::MapData map;
        LevelEvaluator::Evaluation evaluation;
        HintCheck::Answer hint;
    };

    // Deals drawn before a plan counts as impossible (a tube of one layer, say, always holds a
    // whole colour).
    static constexpr int MAX_DEALS = 1000;

    // Deals a start position to the plan: one colour set drawn from the twelve, the layers
    // shuffled over the filled tubes, empty tubes last. No tube holds every layer of a colour.
    static std::optional<PourBoard> Deal(const DifficultyCurve::LevelPlan& plan, LevelRng& rng);

    // Nothing only when no round gave a level that passes (logged).
    static std::optional<Level> Generate(const DifficultyCurve::LevelPlan& plan, LevelRng& rng,
                                         Model_NextStepSolver& hintSolver);

    static Model_MapInfo::LevelType TypeOf(const DifficultyCurve::LevelPlan& plan) {
        return plan.hidden ? Model_MapInfo::LevelType::PEEK_SHOW : Model_MapInfo::LevelType::NORMAL;
    }

private:
    static bool HasWholeColorTube(const PourBoard& board);
};
