// Hint requests over the search model, and automatic play.
#include "puzzle/NextStepSolverMgr.h"

#include "framework/Model_Message.h"
#include "framework/MsgMgr.h"
#include "puzzle/Controller_Container.h"
#include "puzzle/Model_MapInfo.h"

// Runs the whole search inside this call, then reads the solver's result, which Solve has just
// replaced; reading it earlier would report the previous request's pour.
void NextStepSolverMgr::SolveStart(std::vector<ColorStack> containerStackList,
                                   std::vector<int> containerCapacityList,
                                   std::vector<int> contentColorTypeList) {
    Model_NextStepSolver* solver = Model_NextStepSolver::Instance();
    const bool solved = solver->Solve(std::move(containerStackList), std::move(containerCapacityList),
                                      std::move(contentColorTypeList));
    RemindNextStep(solved, solver->Result());
}

// `result` is sent only when `canBeSolved` is true, and may still be none then; otherwise it is
// dropped. Both SolveStart and AutoSolver answer through here, so the payload always has the
// optional type.
void NextStepSolverMgr::RemindNextStep(bool canBeSolved, std::optional<SolveResult> result) {
    if (canBeSolved) {
        MsgMgr::Instance()->Send(Model_Message::Game::ON_NEXT_STEP_SOLVE_COMPLETE_WITH_NORMAL_RESULT, result);
    } else {
        MsgMgr::Instance()->Send(Model_Message::Game::ON_NEXT_STEP_SOLVE_COMPLETE_WITH_NO_RESULT);
    }
}

void NextStepSolverMgr::AutoSolveStart(const std::vector<Ref<Controller_Container>>& containerCtrlList,
                                       float delay, float interval) {
    std::vector<ColorStack> stacks;
    std::vector<int> capacities;
    for (const Ref<Controller_Container>& container : containerCtrlList) {
        // One null tube abandons the request instead of being skipped: a skipped tube would shift
        // later stacks, and the solver's indices would no longer match `containerCtrlList`.
        if (!container) {
            return;
        }
        stacks.push_back(container->GetContentColorStack());
        capacities.push_back(container->Capacity());
    }
    const std::optional<Model_MapInfo::MapArrange>& arrange = Model_MapInfo::Instance()->MapArrangeData();
    // Without a level arrangement the totals are empty, and the solver then counts 0 for every
    // colour.
    std::vector<int> totals = arrange ? arrange->colorTypeList : std::vector<int>{};
    Model_NextStepSolver* solver = Model_NextStepSolver::Instance();
    if (!solver->Solve(std::move(stacks), std::move(capacities), std::move(totals)) ||
        solver->MoveActionList().empty()) {
        return;
    }
    // Reached only with pours to play, so a request that fails or finds nothing to do leaves a
    // running playback going.
    StopRoutine(autoSolverRoutine);
    autoSolverRoutine =
        StartRoutine(AutoSolver(containerCtrlList, solver->MoveActionList(), delay, interval));
}

// Takes the tubes and steps by value, so the coroutine keeps its own copies across the waits while
// later hint requests rewrite the solver's list. With delay 1 and interval 0.5, three pours go out
// at about 1, 1.5 and 2 seconds.
Routine NextStepSolverMgr::AutoSolver(std::vector<Ref<Controller_Container>> containerCtrlList,
                                      std::vector<MoveAction> steps, float delay, float interval) {
    co_await WaitForSeconds{delay};
    // The list holds the last pour first.
    for (auto step = steps.rbegin(); step != steps.rend(); ++step) {
        // The range test comes first so that a bad index never reaches the list.
        const auto valid = [&containerCtrlList](int index) {
            return index >= 0 && index < static_cast<int>(containerCtrlList.size()) &&
                   containerCtrlList[static_cast<std::size_t>(index)];
        };
        if (!valid(step->from) || !valid(step->to)) {
            break;
        }
        // Source before receiver: the order of the two taps gives the pour its direction.
        MsgMgr::Instance()->Send(Model_Message::Game::ON_CONTAINER_CLICK,
                                 containerCtrlList[static_cast<std::size_t>(step->from)].Get());
        MsgMgr::Instance()->Send(Model_Message::Game::ON_CONTAINER_CLICK,
                                 containerCtrlList[static_cast<std::size_t>(step->to)].Get());
        RemindNextStep(true, SolveResult{step->from, step->to});
        co_await WaitForSeconds{interval};
    }
    // Also reached after a break. Following a full run it comes one interval after the last pour,
    // so IsAutoSolving() stays true until then.
    autoSolverRoutine = {};
}

void NextStepSolverMgr::OnDisable() {
    StopRoutine(autoSolverRoutine);
}
