// Bottom-first stacks and the colour totals indexed by colour code, as the hint request passes them.
#include "tools/levelgen/HintCheck.h"

// Copies the board's tubes, capacities and colour counts into plain vectors, hands them to the
// caller's solver, then reads the outcome back from that same solver. The counts are taken while
// the stacks are built, so the two agree.
HintCheck::Answer HintCheck::FirstHint(const PourBoard& board, Model_NextStepSolver& solver) {
    std::vector<Model_NextStepSolver::ColorStack> stacks;
    std::vector<int> capacities;
    // One slot beyond the highest code, so that a colour's code is its index without an offset.
    std::vector<int> totals(static_cast<std::size_t>(Model_MapInfo::ColorType::TYPE_UNKNOWN) + 1, 0);
    for (int t = 0; t < board.TubeCount(); ++t) {
        Model_NextStepSolver::ColorStack stack;
        for (int k = 0; k < board.LayerCount(t); ++k) {
            stack.push_back(static_cast<Model_MapInfo::ColorType>(board.Layer(t, k)));
            ++totals[board.Layer(t, k)];
        }
        stacks.push_back(std::move(stack));
        capacities.push_back(board.Capacity(t));
    }
    Answer answer;
    const bool solved = solver.Solve(std::move(stacks), std::move(capacities), std::move(totals));
    answer.answered = solved && solver.Result().has_value();
    answer.pours = static_cast<int>(solver.MoveActionList().size());
    answer.positions = solver.PositionsEntered();
    return answer;
}
