// Asks the game's own hint search for the first hint of a level's start position, as the hint
// prop would: true colours, every tube's capacity, the level's colour totals.
#pragma once

#include <cstddef>

#include "puzzle/Model_NextStepSolver.h"
#include "tools/levelgen/PourBoard.h"

class HintCheck {
public:
    struct Answer {
        bool answered = false;  // the search sorted the position and has a first pour to show
        int pours = 0;          // length of its shortened solution
        std::size_t positions = 0;
    };

    // `solver` is the caller's own, so that threads never share one.
    static Answer FirstHint(const PourBoard& board, Model_NextStepSolver& solver);
};
