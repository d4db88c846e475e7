// Answers hint requests: runs the hint search on a position and reports its first pour on the
// bus; can also play a level out by sending the taps of the whole solution.
//
// Messages it sends (group Game):
//   ON_NEXT_STEP_SOLVE_COMPLETE_WITH_NORMAL_RESULT  payload std::optional<Model_NextStepSolver::SolveResult>
//                                                   (none: the position is already sorted)
//   ON_NEXT_STEP_SOLVE_COMPLETE_WITH_NO_RESULT      no payload (no solution within the limits)
#pragma once

#include <optional>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "framework/SceneSingleton.h"
#include "puzzle/Model_NextStepSolver.h"

class Controller_Container;

class NextStepSolverMgr : public SceneSingleton<NextStepSolverMgr> {
public:
    using ColorStack = Model_NextStepSolver::ColorStack;
    using SolveResult = Model_NextStepSolver::SolveResult;
    using MoveAction = Model_NextStepSolver::MoveAction;

    // Stacks bottom first (true colours of hidden layers), one capacity per stack, colour totals
    // by colour code. The answer is on the bus before this returns.
    void SolveStart(std::vector<ColorStack> containerStackList, std::vector<int> containerCapacityList,
                    std::vector<int> contentColorTypeList);
    // Solves from the tubes' present layers and, after `delay`, taps the source and receiver of
    // each pour of the solution, `interval` apart. Nothing happens when there is nothing to do.
    void AutoSolveStart(const std::vector<Ref<Controller_Container>>& containerCtrlList, float delay,
                        float interval);
    void RemindNextStep(bool canBeSolved, std::optional<SolveResult> result);
    bool IsAutoSolving() const { return IsRoutineRunning(autoSolverRoutine); }

protected:
    void OnDisable() override;

private:
    Routine AutoSolver(std::vector<Ref<Controller_Container>> containerCtrlList,
                       std::vector<MoveAction> steps, float delay, float interval);

    RoutineHandle autoSolverRoutine;
};
