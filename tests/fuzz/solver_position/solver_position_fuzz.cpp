// Fuzz target: a position given to the solving tool as JSON, then the hint search on it. The
// search gets a small memory budget so that one input stays quick; a position that outgrows it
// is refused the same way as one outgrowing the game's own budget.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "puzzle/Model_NextStepSolver.h"
#include "tests/fuzz/FuzzInput.h"
#include "tools/solve/SolveInput.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string error;
    std::optional<SolveInput::Position> position = SolveInput::FromJson(FuzzInput::Text(data, size), error);
    if (!position) {
        return 0;
    }
    static Model_NextStepSolver solver;
    solver.SetSearchByteBudget(1u << 20);
    if (solver.Solve(std::move(position->stacks), std::move(position->capacities),
                     std::move(position->colorTotals))) {
        (void)solver.MoveActionList();
    }
    return 0;
}
