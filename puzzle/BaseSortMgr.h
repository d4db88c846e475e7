// The rules of one level: builds its tubes from the map, turns taps into lifts, put-downs and
// pours, records pours for undo, adds the extra tube, asks the hint search for the next pour,
// notices when no pour is left, closes the sorted tubes and runs the end of a solved level.
// Attached to the play screen; everything it does follows bus messages or animation
// completions.
#pragma once

#include <optional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/math/Vector3.h"
#include "puzzle/DeadEndCheck.h"
#include "puzzle/Model_Content.h"
#include "puzzle/Model_MapInfo.h"
#include "puzzle/Model_NextStepSolver.h"
#include "puzzle/Model_Sort.h"

class Controller_Container;
class Controller_GameEffect;

class BaseSortMgr : public Component {
public:
    using ContainerMap = Model_MapInfo::ContainerMap;
    using MapData = Model_MapInfo::MapData;
    using SaveAction = Model_Sort::SaveAction;
    using ThemeType = Model_Content::ThemeType;
    using SolveResult = Model_NextStepSolver::SolveResult;

    // The level's tubes in slot order: a tube's index is its slot, also for the hint.
    const std::vector<Ref<Controller_Container>>& ContainerCtrlList() const { return containerCtrlList; }
    // The lifted tube, or nothing.
    Controller_Container* ChosenContainerCtrl() const { return chosenContainerCtrl.Get(); }
    int CurrentLevel() const { return currentLevel; }
    ThemeType CurrentTheme() const { return currentTheme; }
    const MapData& LevelMapData() const { return levelMapData; }
    const std::vector<SaveAction>& SaveActionStack() const { return saveActionStack; }
    Controller_GameEffect* GameFixEffectCtrl() const { return gameFixEffectCtrl.Get(); }
    bool IsLevelEnding() const { return IsRoutineRunning(levelEndRoutine); }

    void Init();
    void StartLevel();
    void RestartLevel();
    void SkipLevel();
    Controller_Container* CreatContainer(Vector3 localPosition, const ContainerMap& containerMap,
                                         ThemeType theme, bool isContainerOnlyShowPeek, float delayShowTime);
    void HandleOnContainerClicked(Controller_Container* containerCtrl);
    // Moves the layers in the data at once, then runs the pour: travel, pour, fill, travel home.
    void TranferContentBetweenContainers(Controller_Container* start, Controller_Container* end,
                                         int transferNum);
    void CheckReceiverOfChosenContainer();
    void CheckDeadSituation();
    // Every tube empty or holding all of its colour (the caps may still be on their way).
    bool IsLevelSolved() const;
    // No pour is left in an unsolved level.
    bool IsNoMoreMoveAutoCheck() const;
    // A complete search over the game's pours (within DeadEndCheck's budget) shows that no pours
    // sort the level any more.
    // Asked after every tap that leaves pours, while the player's dead-end warning is on.
    bool IsNoWayOutCheck();
    const DeadEndCheck& DeadEndChecker() const { return deadEndCheck; }
    void CheckContainerFinalMap();
    void HandleOnContainerFixAnimComplete();
    void ClrEmptyContainersAndRemap();
    void RemoveEmptyContainers();
    void RemoveAllContainers();
    Controller_GameEffect* CreatFixedEffect();
    void ClearFixEffect();
    void AddExternalContainer();
    void BackToPrestep();
    void RemindNextStep();
    void StopAllContainersNextStepRemind();
    void HandleOnNextSolveCompleteWithResult(const std::optional<SolveResult>& result);
    void HandleOnNextSolveCompleteWithNoResult();
    void ChangeContentThemeInAllContainer();

    void RegistMsgEvent();
    void RemoveMsgEvent();

protected:
    void Awake() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    bool Contains(const Controller_Container* containerCtrl) const;
    // The tubes in slot order as the searches take them: true colours bottom first and capacities;
    // with `hiddenCounts`, also how far up each tube is still hidden (to its highest hidden layer).
    void TakePosition(std::vector<Model_NextStepSolver::ColorStack>& stacks, std::vector<int>& capacities,
                      std::vector<int>* hiddenCounts = nullptr) const;
    // Takes a tube out of the level and returns it with its parts to the pool.
    void RecycleContainer(Controller_Container* containerCtrl);
    void StepPourArrived(const Ref<Controller_Container>& start, const Ref<Controller_Container>& end);
    void StepPourOutDone(const Ref<Controller_Container>& start, const Ref<Controller_Container>& end);
    void StepPourInDone(const Ref<Controller_Container>& end);
    void StepSourceHome(const Ref<Controller_Container>& start);
    Routine DelayAddLevelAndPopupLevelWinPanel(float delay);

    Ref<Controller_GameEffect> gameFixEffectCtrl;
    // The latest pour on top (back).
    std::vector<SaveAction> saveActionStack;
    std::vector<Ref<Controller_Container>> containerCtrlList;
    Ref<Controller_Container> chosenContainerCtrl;
    int currentLevel = 0;
    ThemeType currentTheme = ThemeType::NULL_;
    MapData levelMapData;
    RoutineHandle levelEndRoutine;
    DeadEndCheck deadEndCheck;
};
