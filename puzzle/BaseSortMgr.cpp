// The level rules: start, taps, pours driven by their completions, props, the solved level.
#include "puzzle/BaseSortMgr.h"

#include <algorithm>
#include <string>
#include <tuple>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "framework/Model_Message.h"
#include "framework/MsgMgr.h"
#include "framework/ObjectPoolMgr.h"
#include "puzzle/Controller_Container.h"
#include "puzzle/Controller_Content.h"
#include "puzzle/Controller_GameEffect.h"
#include "puzzle/Model_Container.h"
#include "puzzle/Model_GameEffect.h"
#include "puzzle/NextStepSolverMgr.h"
#include "puzzle/PuzzlePlayerData.h"

namespace {

using DataState = Model_Container::DataState;
using AnimState = Model_Container::AnimState;
using TrasnferState = Model_Container::TrasnferState;

const std::string EFFECT_SORTING_LAYER = "UI";
constexpr int FIX_EFFECT_ORDER = 5;

void Send(const std::string& message) {
    MsgMgr::Instance()->Send(message);
}

// Covers the whole trip of a source tube, from leaving its place until it is home again. A tap on
// such a tube while another is lifted is ignored.
bool IsPouringOut(const Controller_Container* container) {
    const TrasnferState state = container->TransferState();
    return state == TrasnferState::TRANSFER_OUT_MOVE || state == TrasnferState::TRANSFER_OUT_POUR ||
           state == TrasnferState::TRANSFER_OUT_MOVE_BACK;
}

bool IsReceiving(const Controller_Container* container) {
    const TrasnferState state = container->TransferState();
    return state == TrasnferState::TRANSFER_IN_WAIT || state == TrasnferState::TRANSFER_IN_POUR;
}

// The empty case is tested before the colours, so the top colour of an empty receiver is not
// consulted. The source must hold content, which holds for a lifted tube because empty tubes are
// not lifted.
bool CanReceive(const Controller_Container* receiver, const Controller_Container* source) {
    return !receiver->IsFilledOfContent() && (receiver->DataState() == DataState::SORTED_EMPTY ||
                                              receiver->GetTopContentColor() == source->GetTopContentColor());
}

// One bus listener of the manager: the message and the member function it runs.
template <class Fn>
struct MsgBinding {
    // A pointer, because the address of a static string is a compile-time constant even though its
    // text is not. That lets the table be constexpr; the string itself is read only when a
    // listener is registered or removed.
    const std::string* key;
    Fn fn;
};
// Spelled out for compilers without deduction for aggregates (clang before 17).
template <class Fn>
MsgBinding(const std::string*, Fn) -> MsgBinding<Fn>;

// Every listener of the manager, in registration order. RegistMsgEvent and RemoveMsgEvent both
// walk this one list, so what is registered is exactly what is removed.
constexpr std::tuple MSG_BINDINGS{
    MsgBinding{&Model_Message::Game::ON_GAME_LEVEL_RESTART_TAKE_EFFECT, &BaseSortMgr::RestartLevel},
    MsgBinding{&Model_Message::Game::ON_GAME_LEVEL_SKIP_TAKE_EFFECT, &BaseSortMgr::SkipLevel},
    MsgBinding{&Model_Message::Game::ON_CONTAINER_CLICK, &BaseSortMgr::HandleOnContainerClicked},
    MsgBinding{&Model_Message::Game::ON_CONTAINER_FIX_ANIM_COMPLETE,
               &BaseSortMgr::HandleOnContainerFixAnimComplete},
    MsgBinding{&Model_Message::Game::ON_PROP_ADD_CONTAINER_USE_START, &BaseSortMgr::AddExternalContainer},
    MsgBinding{&Model_Message::Game::ON_PROP_PRE_STEP_USE_START, &BaseSortMgr::BackToPrestep},
    MsgBinding{&Model_Message::Game::ON_PROP_REMIND_USE_START, &BaseSortMgr::RemindNextStep},
    MsgBinding{&Model_Message::Game::ON_NEXT_STEP_SOLVE_COMPLETE_WITH_NORMAL_RESULT,
               &BaseSortMgr::HandleOnNextSolveCompleteWithResult},
    MsgBinding{&Model_Message::Game::ON_NEXT_STEP_SOLVE_COMPLETE_WITH_NO_RESULT,
               &BaseSortMgr::HandleOnNextSolveCompleteWithNoResult},
    MsgBinding{&Model_Message::UI::ON_THEME_PANEL_EXIT_WITH_CONTENT_THEME_CHOSEN,
               &BaseSortMgr::ChangeContentThemeInAllContainer},
};

}  // namespace

// ---- Lifetime

void BaseSortMgr::Awake() {
    RegistMsgEvent();
}

void BaseSortMgr::OnDisable() {
    // Only the delayed level end is stopped here; the bus listeners stay registered until
    // OnDestroy.
    StopRoutine(levelEndRoutine);
}

void BaseSortMgr::OnDestroy() {
    RemoveMsgEvent();
}

void BaseSortMgr::RegistMsgEvent() {
    MsgMgr* bus = MsgMgr::Instance();
    // The fold over the comma operator registers the bindings from first to last. RemoveMsgEvent
    // passes the same key, object and member function for each one.
    std::apply([this, bus](const auto&... binding) { (bus->Register(*binding.key, this, binding.fn), ...); },
               MSG_BINDINGS);
}

void BaseSortMgr::RemoveMsgEvent() {
    // At shutdown the bus may be gone before this component, and then there is nothing to remove
    // from.
    if (!MsgMgr::HasInstance()) {
        return;
    }
    MsgMgr* bus = MsgMgr::Instance();
    std::apply([this, bus](const auto&... binding) { (bus->Remove(*binding.key, this, binding.fn), ...); },
               MSG_BINDINGS);
}

// ---- Level start, restart, skip

void BaseSortMgr::Init() {
    RestartLevel();
}

// Only appends to containerCtrlList, so the list has to be empty on entry. RestartLevel sees to
// that by recycling the old tubes first; called on a filled list, the new tubes would land behind
// the old ones and their indices would no longer match their slots.
void BaseSortMgr::StartLevel() {
    PuzzlePlayerData* data = PuzzlePlayerData::Instance();
    const Model_Sort::GameMode mode = data->Mode();
    currentLevel = data->GetLevel();
    // The player data counts seasons from 1 and the map lookup from 0, so season 1 becomes index
    // 0. Modes other than CHALLENGE pass -1.
    const int seasonIndex = mode == Model_Sort::GameMode::CHALLENGE ? data->ChallengeSeasonIndex() - 1 : -1;
    // Past the last guide level the guide is over: its panel closes on the same message that
    // restarted the rules, so an empty level is built without a word.
    const bool pastTheGuide =
        mode == Model_Sort::GameMode::GUIDE && currentLevel > Model_MapInfo::Instance()->GetMaxGuideLevel();
    std::optional<MapData> map = pastTheGuide ? std::optional<MapData>(MapData{})
                                              : Model_MapInfo::Instance()->GetLevelMapData(mode, currentLevel, seasonIndex);
    if (!map) {
        // Only broken data gets here (an empty map set, a season below 1); the level is then
        // empty and can be skipped.
        Log::Error("No map for level " + std::to_string(currentLevel) + " of mode " +
                   std::to_string(static_cast<int>(mode)) + "; the level starts empty");
        map = MapData{};
    }
    levelMapData = std::move(*map);

    const bool isPeek = levelMapData.type == Model_MapInfo::LevelType::PEEK_SHOW;
    data->SetIsContainerOnlyShowPeek(isPeek);
    currentTheme = data->GetContentTheme();
    data->SetUsingContentTheme(currentTheme);

    // The used state outlives a restart: it is cleared when a won level ends, so restarting before
    // that builds the extra tube again without another use of the prop.
    const int extra = data->GetAddContainerPropUsedState() ? 1 : 0;
    const int mapCount = static_cast<int>(levelMapData.mapList.size());
    // Stored before the loop because the positions below are read from it. It stays in the model
    // for the rest of the level, where the extra tube, the closing layout and both searches read
    // it again.
    Model_MapInfo::Instance()->SetMapArrangeData(Model_MapInfo::MapArrange(levelMapData.mapList));
    const Model_MapInfo::MapArrange& arrange = *Model_MapInfo::Instance()->MapArrangeData();
    chosenContainerCtrl.Reset();

    // With 5 map tubes and the extra one, k runs from 0 to 5: slots 0 to 4 take their content from
    // the map, slot 5 is an empty tube of the level's largest capacity, and all positions are laid
    // out for 6 tubes. Tube 0 fades in at once and each later one an interval after its neighbour.
    for (int k = 0; k < mapCount + extra; ++k) {
        const ContainerMap containerMap = k < mapCount ? levelMapData.mapList[static_cast<std::size_t>(k)]
                                                       : ContainerMap{arrange.contentMaxNum, {}};
        Controller_Container* container = CreatContainer(
            arrange.GetContainerLocalPosition(k, mapCount + extra), containerMap, data->UsingContentTheme(),
            isPeek, static_cast<float>(k) * Model_Sort::CONTAINER_FADE_IN_INTERVAL_TIME);
        if (container != nullptr) {
            containerCtrlList.emplace_back(container);
        }
    }

    // The recorded pours refer to tubes of the previous level, so none may survive into this one.
    saveActionStack.clear();
    Send(Model_Message::Game::ON_PROP_PRE_STEP_LIST_CLEARED);
    Send(Model_Message::Game::ON_GAME_LEVEL_START);
    Send(extra == 1 ? Model_Message::Game::ON_PROP_ADD_CONTAINER_USING
                    : Model_Message::Game::ON_PROP_ADD_CONTAINER_USE_FINISHED);
}

// The order matters: hints are switched off while the old tubes are still in the list, then the
// tubes go back to the pool, and only then does StartLevel fill the list anew.
void BaseSortMgr::RestartLevel() {
    StopAllContainersNextStepRemind();
    RemoveAllContainers();
    ClearFixEffect();
    StartLevel();
}

void BaseSortMgr::SkipLevel() {
    // The level number goes up first because StartLevel reads it from the player data.
    PuzzlePlayerData::Instance()->IncLevel();
    RestartLevel();
}

// Takes a tube from the pool and sets it up, but leaves adding it to containerCtrlList to the
// caller. Returns null when the pool delivers none.
Controller_Container* BaseSortMgr::CreatContainer(Vector3 localPosition, const ContainerMap& containerMap,
                                                  ThemeType theme, bool isContainerOnlyShowPeek,
                                                  float delayShowTime) {
    Controller_Container* container = nullptr;
    UICtrl_Container* view = nullptr;
    ObjectPoolMgr::Instance()->GetObjWithComponent(Model_Container::PATH, Model_Container::NAME,
                                                   GetGameObject(), container, view);
    if (container == nullptr) {
        return nullptr;
    }
    container->Init(localPosition, containerMap, theme, isContainerOnlyShowPeek, delayShowTime);
    return container;
}

// ---- Taps

bool BaseSortMgr::Contains(const Controller_Container* containerCtrl) const {
    return std::any_of(
        containerCtrlList.begin(), containerCtrlList.end(),
        [containerCtrl](const Ref<Controller_Container>& c) { return c.Get() == containerCtrl; });
}

// The first tap lifts a tube, a tap on the lifted tube puts it down, and a tap on another tube
// pours into it or moves the lift there. Taps that are ignored return early and leave the lift,
// the highlights and the dead-end state as they were; the others end in the two checks at the
// bottom.
void BaseSortMgr::HandleOnContainerClicked(Controller_Container* containerCtrl) {
    if (containerCtrl == nullptr || !Contains(containerCtrl)) {
        return;
    }
    if (containerCtrl->DataState() == DataState::SORTED_FILLED ||
        containerCtrl->AnimState() == AnimState::FIXING ||
        containerCtrl->TransferState() == TrasnferState::REMAPPING) {
        return;
    }
    Controller_Container* chosen = chosenContainerCtrl.Get();
    if (chosen == nullptr) {
        // Only a tube at rest with something in it can be lifted. One that is still pouring or
        // being filled has to finish first.
        if (containerCtrl->DataState() == DataState::SORTED_EMPTY ||
            containerCtrl->TransferState() != TrasnferState::IDLE) {
            return;
        }
        chosenContainerCtrl = containerCtrl;
        containerCtrl->SetTopContentToReadyState();
    } else if (chosen == containerCtrl) {
        containerCtrl->SetTopContentToNormalState();
        chosenContainerCtrl.Reset();
    } else {
        if (IsPouringOut(containerCtrl)) {
            return;
        }
        if (!CanReceive(containerCtrl, chosen)) {
            // A tube still being filled cannot take over the lift, so the tap is dropped and the
            // chosen tube stays lifted. Otherwise an unsuitable receiver becomes the newly lifted
            // tube.
            if (IsReceiving(containerCtrl)) {
                return;
            }
            chosen->SetTopContentToNormalState();
            chosenContainerCtrl = containerCtrl;
            containerCtrl->SetTopContentToReadyState();
        } else {
            // Moves as much of the top colour as fits: with three matching layers on top and two
            // free places, two move and one stays. The receiver may still be filling from an
            // earlier pour, since its data already includes that pour.
            const int transferNum = std::min(chosen->GetTopColorContentNum(), containerCtrl->GetFreeSpace());
            TranferContentBetweenContainers(chosen, containerCtrl, transferNum);
            saveActionStack.push_back({chosen, containerCtrl, transferNum});
            chosenContainerCtrl.Reset();
            Send(Model_Message::Game::ON_PROP_PRE_STEP_LIST_ADDED);
            // A shown hint was worked out for the position before this pour, so it is taken down.
            StopAllContainersNextStepRemind();
            // A won level is not taken back: its empty tubes leave the level once the caps are
            // on, and the prestep button must not take payment for an undo that cannot run.
            if (IsLevelSolved()) {
                saveActionStack.clear();
                Send(Model_Message::Game::ON_PROP_PRE_STEP_LIST_CLEARED);
            }
        }
    }
    CheckReceiverOfChosenContainer();
    CheckDeadSituation();
}

// ---- The pour

void BaseSortMgr::TranferContentBetweenContainers(Controller_Container* start, Controller_Container* end,
                                                  int transferNum) {
    if (start == nullptr || end == nullptr) {
        return;
    }
    Model_MapInfo::ColorType color = Model_MapInfo::ColorType::NULL_;
    // PopContent has to come first: it fills in the colour that PushContent then adds to the
    // receiver.
    start->PopContent(transferNum, color);
    end->PushContent(color, transferNum);
    start->SetTransferState(TrasnferState::TRANSFER_OUT_MOVE);
    end->SetTransferState(TrasnferState::TRANSFER_IN_WAIT);

    // The completion runs later, when the manager or a tube may be gone. The captured Refs let
    // each step notice that and stop instead of using a dead pointer.
    const Ref<BaseSortMgr> self(this);
    const Ref<Controller_Container> source(start);
    const Ref<Controller_Container> receiver(end);
    start->MoveToReceiverPosition(end->GetLiquidReceiverLocalPosition(), [self, source, receiver] {
        if (BaseSortMgr* mgr = self.Get()) {
            mgr->StepPourArrived(source, receiver);
        }
    });
    // A closed tube that is poured from (as by undo) opens again.
    if ((start->AnimState() == AnimState::FIXED || start->AnimState() == AnimState::FIXING) &&
        start->DataState() != DataState::SORTED_FILLED) {
        start->PlayUnfixAnim();
    }
    CheckContainerFinalMap();
}

void BaseSortMgr::StepPourArrived(const Ref<Controller_Container>& start,
                                  const Ref<Controller_Container>& end) {
    if (!start || !end) {
        return;
    }
    start->SetTransferState(TrasnferState::TRANSFER_OUT_POUR);
    // A count rather than a flag, because pours into one tube can overlap: with two arriving, the
    // receiver's count reaches 2 and falls back to 0 only after both sources have run out.
    start->IncLiquidChangeSource();
    end->SetTransferState(TrasnferState::TRANSFER_IN_POUR);
    end->IncLiquidChangeSource();
    const Ref<BaseSortMgr> self(this);
    start->PlayContentLiquidDecreaseAnim([self, start, end] {
        if (BaseSortMgr* mgr = self.Get()) {
            mgr->StepPourOutDone(start, end);
        }
    });
    end->PlayContentLiquidIncreaseAnim([self, end] {
        if (BaseSortMgr* mgr = self.Get()) {
            mgr->StepPourInDone(end);
        }
    });
}

void BaseSortMgr::StepPourOutDone(const Ref<Controller_Container>& start,
                                  const Ref<Controller_Container>& end) {
    if (!start) {
        return;
    }
    start->SetTransferState(TrasnferState::TRANSFER_OUT_MOVE_BACK);
    start->DecLiquidChangeSource();
    // The receiver's count is lowered here, with the end of its source's pour, and not in
    // StepPourInDone, which returns early when another pour has put the tube back to waiting.
    if (end) {
        end->DecLiquidChangeSource();
    }
    const Ref<BaseSortMgr> self(this);
    start->MoveBackOriginalPosition([self, start] {
        if (BaseSortMgr* mgr = self.Get()) {
            mgr->StepSourceHome(start);
        }
    });
}

void BaseSortMgr::StepPourInDone(const Ref<Controller_Container>& end) {
    // A later pour into the same tube set it back to waiting; that pour finishes it.
    if (!end || end->TransferState() != TrasnferState::TRANSFER_IN_POUR) {
        return;
    }
    // Back to idle before closing and revealing, so the tube is no longer marked as receiving when
    // TryPlayFixAnim and RefreshUnknownState run.
    end->SetTransferState(TrasnferState::IDLE);
    end->TryPlayFixAnim();
    end->RefreshUnknownState();
    CheckContainerFinalMap();
}

// The source becomes idle only once it is home. Until then it can be neither lifted nor used for
// an undo.
void BaseSortMgr::StepSourceHome(const Ref<Controller_Container>& start) {
    if (!start) {
        return;
    }
    start->SetTransferState(TrasnferState::IDLE);
    start->RefreshUnknownState();
    CheckContainerFinalMap();
}

// ---- Checks

void BaseSortMgr::CheckContainerFinalMap() {
    for (const Ref<Controller_Container>& container : containerCtrlList) {
        if (container && container->DataState() == DataState::UNSORTED) {
            return;
        }
    }
    for (const Ref<Controller_Container>& container : containerCtrlList) {
        if (container && container->DataState() == DataState::SORTED_UNFILLED) {
            container->SetContainerFixed();
        }
    }
}

void BaseSortMgr::CheckReceiverOfChosenContainer() {
    Controller_Container* chosen = chosenContainerCtrl.Get();
    for (const Ref<Controller_Container>& container : containerCtrlList) {
        if (!container) {
            continue;
        }
        // With nothing lifted, this branch clears the highlight of each tube, so the same call
        // serves for lifting and putting down.
        if (chosen == nullptr || container.Get() == chosen) {
            container->SetHighlightState(false);
        } else if (container->DataState() == DataState::SORTED_EMPTY) {
            container->SetHighlightState(true);
        } else {
            container->SetHighlightState(!container->IsFilledOfContent() &&
                                         container->GetTopContentColor() == chosen->GetTopContentColor());
        }
    }
}

// A level without tubes counts as solved too, because none_of is true for an empty list. That
// keeps the empty level built for missing map data from being reported as a dead end.
bool BaseSortMgr::IsLevelSolved() const {
    return std::none_of(
        containerCtrlList.begin(), containerCtrlList.end(),
        [](const Ref<Controller_Container>& c) { return c && c->DataState() == DataState::UNSORTED; });
}

// Works on the data, so pours still being animated already count as done. An empty tube settles
// the question at once; after that every tube has a top colour, and the two loops try each pair in
// both directions, as a full tube can pour into a matching one with room but not the reverse.
bool BaseSortMgr::IsNoMoreMoveAutoCheck() const {
    // The winning pour leaves no pour behind it either; that is no dead end.
    if (IsLevelSolved()) {
        return false;
    }
    for (const Ref<Controller_Container>& container : containerCtrlList) {
        if (container && container->DataState() == DataState::SORTED_EMPTY) {
            return false;
        }
    }
    for (const Ref<Controller_Container>& source : containerCtrlList) {
        for (const Ref<Controller_Container>& receiver : containerCtrlList) {
            if (!source || !receiver || source == receiver) {
                continue;
            }
            if (!receiver->IsFilledOfContent() &&
                receiver->GetTopContentColor() == source->GetTopContentColor()) {
                return false;
            }
        }
    }
    return true;
}

// Sends exactly one of three messages, so listeners can show or withdraw a warning on each call.
// The cheap pair check comes first; the full search runs only if that finds a pour and the player
// has the warning on.
void BaseSortMgr::CheckDeadSituation() {
    if (IsNoMoreMoveAutoCheck()) {
        Send(Model_Message::Game::ON_AUTO_CHECK_NO_MORE_MOVE);
    } else if (PuzzlePlayerData::Instance()->IsDeadEndWarningOn() && IsNoWayOutCheck()) {
        Send(Model_Message::Game::ON_AUTO_CHECK_NO_WAY_OUT);
    } else {
        Send(Model_Message::Game::ON_AUTO_CHECK_HAVE_MOVE);
    }
}

// Appends one entry per tube to each vector, so callers pass them in empty and the same index
// means the same tube in all of them.
void BaseSortMgr::TakePosition(std::vector<Model_NextStepSolver::ColorStack>& stacks, std::vector<int>& capacities,
                               std::vector<int>* hiddenCounts) const {
    for (const Ref<Controller_Container>& container : containerCtrlList) {
        if (!container) {
            continue;
        }
        stacks.push_back(container->GetContentColorStack());
        capacities.push_back(container->Capacity());
        if (hiddenCounts != nullptr) {
            const std::vector<Controller_Container::ColorData>& layers = container->ColorDataStack();
            int hidden = 0;
            for (std::size_t i = 0; i < layers.size(); ++i) {
                if (layers[i].IsUnknownState()) {
                    // Keeps the highest hidden layer, counted from the bottom: if layers 0 and 2
                    // of four are hidden, the result is 3, although layer 1 is known.
                    hidden = static_cast<int>(i) + 1;
                }
            }
            hiddenCounts->push_back(hidden);
        }
    }
}

bool BaseSortMgr::IsNoWayOutCheck() {
    std::vector<Model_NextStepSolver::ColorStack> stacks;
    std::vector<int> capacities;
    // A pour stops at the first hidden layer, so the search is told how far each tube is hidden.
    std::vector<int> hiddenCounts;
    TakePosition(stacks, capacities, &hiddenCounts);
    const std::optional<Model_MapInfo::MapArrange>& arrange = Model_MapInfo::Instance()->MapArrangeData();
    // Only a proven dead end counts. Any other verdict leaves the player without a warning.
    return deadEndCheck.Check(stacks, capacities, arrange ? arrange->colorTypeList : std::vector<int>{},
                              hiddenCounts) == DeadEndCheck::Verdict::DEAD_END;
}

// ---- Solved level

void BaseSortMgr::HandleOnContainerFixAnimComplete() {
    for (const Ref<Controller_Container>& container : containerCtrlList) {
        if (container && container->DataState() != DataState::SORTED_EMPTY &&
            container->AnimState() != AnimState::FIXED) {
            return;
        }
    }
    Send(Model_Message::Game::ON_GAME_SORT_FINISH_ANIM_START);
    ClrEmptyContainersAndRemap();
    float delay = Model_Sort::LEVEL_END_DELAY_TIME;
    if (PuzzlePlayerData::Instance()->Mode() == Model_Sort::GameMode::GUIDE) {
        ClearFixEffect();
        gameFixEffectCtrl = CreatFixedEffect();
        MsgMgr::Instance()->Send(Model_Message::UI::ON_EFFECT_POPUP_PLAY);
        delay = Model_Sort::GUIDE_LEVEL_END_DELAY_TIME;
    }
    // Replaces a level end that is already waiting, so a repeated completion restarts the delay
    // instead of counting the level twice.
    StopRoutine(levelEndRoutine);
    levelEndRoutine = StartRoutine(DelayAddLevelAndPopupLevelWinPanel(delay));
}

Routine BaseSortMgr::DelayAddLevelAndPopupLevelWinPanel(float delay) {
    co_await WaitForSeconds{delay};
    // Cleared before the messages go out, so IsLevelEnding is already false for their listeners
    // and OnDisable no longer has this routine to stop.
    levelEndRoutine = {};
    // Sent while the player data still holds the finished level's number.
    // ON_GAME_SORT_FINISH_ANIM_COMPLETE follows at the end, when the number has gone up and the
    // extra tube's state is cleared, so a level started from that message reads the new values.
    Send(Model_Message::Game::ON_GAME_LEVEL_END);
    ClearFixEffect();
    PuzzlePlayerData* data = PuzzlePlayerData::Instance();
    data->IncLevel();
    data->SetAddContainerPropUsedState(false);
    Send(Model_Message::Game::ON_PROP_ADD_CONTAINER_USE_FINISHED);
    Send(Model_Message::Game::ON_GAME_SORT_FINISH_ANIM_COMPLETE);
}

// Spreads the remaining tubes as if the level had only them: of 7 tubes with 2 empty, the other 5
// move to positions 0 to 4 of a layout for 5.
void BaseSortMgr::ClrEmptyContainersAndRemap() {
    RemoveEmptyContainers();
    const std::optional<Model_MapInfo::MapArrange>& arrange = Model_MapInfo::Instance()->MapArrangeData();
    if (!arrange) {
        return;
    }
    const int count = static_cast<int>(containerCtrlList.size());
    for (int k = 0; k < count; ++k) {
        if (Controller_Container* container = containerCtrlList[static_cast<std::size_t>(k)].Get()) {
            container->RemapLocalMove(arrange->GetContainerLocalPosition(k, count),
                                      Model_Container::REMAP_TIME);
        }
    }
}

void BaseSortMgr::RemoveEmptyContainers() {
    // Walks from the back because RecycleContainer erases the tube from this very list. Erasing at
    // k shifts only entries already visited; walking forward would skip the tube after each
    // removed one.
    for (int k = static_cast<int>(containerCtrlList.size()) - 1; k >= 0; --k) {
        Controller_Container* container = containerCtrlList[static_cast<std::size_t>(k)].Get();
        if (container == nullptr) {
            containerCtrlList.erase(containerCtrlList.begin() + k);
        } else if (container->DataState() == DataState::SORTED_EMPTY) {
            RecycleContainer(container);
        }
    }
}

void BaseSortMgr::RemoveAllContainers() {
    for (int k = static_cast<int>(containerCtrlList.size()) - 1; k >= 0; --k) {
        if (Controller_Container* container = containerCtrlList[static_cast<std::size_t>(k)].Get()) {
            RecycleContainer(container);
        } else {
            containerCtrlList.erase(containerCtrlList.begin() + k);
        }
    }
}

// The tube is stripped of content, cap and hidden-layer covers before it goes back, because the
// pool may hand the same object out for a later level. Handing it to the pool comes last, when
// neither the list nor the lift refers to it any more.
void BaseSortMgr::RecycleContainer(Controller_Container* containerCtrl) {
    // Listeners that count tubes in transfer must see a tube taken out mid-pour finish.
    if (containerCtrl->TransferState() != TrasnferState::IDLE) {
        containerCtrl->SetTransferState(TrasnferState::IDLE);
    }
    containerCtrl->RemoveAllContent();
    containerCtrl->RemoveFixedEffect();
    containerCtrl->RemoveAllUnknownHind();
    const auto it = std::find_if(
        containerCtrlList.begin(), containerCtrlList.end(),
        [containerCtrl](const Ref<Controller_Container>& c) { return c.Get() == containerCtrl; });
    if (it != containerCtrlList.end()) {
        containerCtrlList.erase(it);
    }
    // Without this, the next tap would try to pour from a tube that is back in the pool.
    if (chosenContainerCtrl.Get() == containerCtrl) {
        chosenContainerCtrl.Reset();
    }
    ObjectPoolMgr::Instance()->RecycleGameCtrlObj(containerCtrl);
}

Controller_GameEffect* BaseSortMgr::CreatFixedEffect() {
    Controller_GameEffect* effect = nullptr;
    UICtrl_GameEffect* view = nullptr;
    ObjectPoolMgr::Instance()->GetObjWithComponent(Model_GameEffect::PATH, Model_GameEffect::NAME,
                                                   GetGameObject(), effect, view);
    if (effect != nullptr) {
        effect->Init({0, 0, 0}, EFFECT_SORTING_LAYER, FIX_EFFECT_ORDER, Model_Sort::FIX_EFFECT_SCALE, false);
    }
    return effect;
}

// Called without an effect it merely resets the empty Ref, so restart and level end need not check
// first.
void BaseSortMgr::ClearFixEffect() {
    if (Controller_GameEffect* effect = gameFixEffectCtrl.Get()) {
        effect->StopEffect();
        ObjectPoolMgr::Instance()->RecycleGameCtrlObj(effect);
    }
    gameFixEffectCtrl.Reset();
}

// ---- Props

void BaseSortMgr::AddExternalContainer() {
    const std::optional<Model_MapInfo::MapArrange>& arrange = Model_MapInfo::Instance()->MapArrangeData();
    if (!arrange) {
        return;
    }
    Send(Model_Message::Game::ON_PROP_ADD_CONTAINER_USING);
    PuzzlePlayerData* data = PuzzlePlayerData::Instance();
    data->SetAddContainerPropUsedState(true);
    const int count = static_cast<int>(containerCtrlList.size());
    for (int k = 0; k < count; ++k) {
        if (Controller_Container* container = containerCtrlList[static_cast<std::size_t>(k)].Get()) {
            container->RemapLocalMove(arrange->GetContainerLocalPosition(k, count + 1),
                                      Model_Container::REMAP_TIME);
        }
    }
    if (Controller_Container* extra =
            CreatContainer(arrange->GetContainerLocalPosition(count, count + 1),
                           ContainerMap{arrange->contentMaxNum, {}}, data->UsingContentTheme(), false, 0)) {
        containerCtrlList.emplace_back(extra);
    }
    // The new empty tube can take any colour, so it lights up if a tube is lifted, and an earlier
    // report that no move is left is replaced.
    CheckReceiverOfChosenContainer();
    CheckDeadSituation();
}

// Pours the latest recorded move back with the roles of the two tubes swapped. When it refuses,
// the record stays on the stack, so the same undo can be asked for again once the tubes are idle.
void BaseSortMgr::BackToPrestep() {
    if (saveActionStack.empty()) {
        return;
    }
    const SaveAction& latest = saveActionStack.back();
    Controller_Container* start = latest.startContainer.Get();
    Controller_Container* end = latest.endContainer.Get();
    // Pouring back while either tube of that pour is still busy would tangle the two pours'
    // completions; the play screen offers undo only when nothing pours, and so does this. A won
    // level stays won, and a tube that has left the level (back in the pool) takes no pour.
    if (start == nullptr || end == nullptr || !Contains(start) || !Contains(end) || IsLevelSolved() ||
        start->TransferState() != TrasnferState::IDLE || end->TransferState() != TrasnferState::IDLE) {
        return;
    }
    if (Controller_Container* chosen = chosenContainerCtrl.Get()) {
        chosen->SetTopContentToNormalState();
        chosenContainerCtrl.Reset();
    }
    // Copied out first, because `latest` refers into the stack and is invalid after pop_back.
    const int moved = latest.moveContentNum;
    saveActionStack.pop_back();
    if (saveActionStack.empty()) {
        Send(Model_Message::Game::ON_PROP_PRE_STEP_LIST_CLEARED);
    }
    TranferContentBetweenContainers(end, start, moved);
    // With the warning on, an undo that leads out of a dead end takes its bubble away at once.
    if (PuzzlePlayerData::Instance()->IsDeadEndWarningOn()) {
        CheckDeadSituation();
    }
}

// Only starts the search; the answer arrives later over the bus in one of the two
// HandleOnNextSolveComplete handlers. No hidden counts are passed, so the search gets the true
// colours without being told which layers are covered.
void BaseSortMgr::RemindNextStep() {
    Send(Model_Message::Game::ON_PROP_REMIND_USING);
    std::vector<Model_NextStepSolver::ColorStack> stacks;
    std::vector<int> capacities;
    TakePosition(stacks, capacities);
    const std::optional<Model_MapInfo::MapArrange>& arrange = Model_MapInfo::Instance()->MapArrangeData();
    NextStepSolverMgr::Instance()->SolveStart(std::move(stacks), std::move(capacities),
                                              arrange ? arrange->colorTypeList : std::vector<int>{});
}

void BaseSortMgr::HandleOnNextSolveCompleteWithResult(const std::optional<SolveResult>& result) {
    if (!result) {
        // Nothing left to solve: the spent hint goes back to stock.
        PuzzlePlayerData* data = PuzzlePlayerData::Instance();
        data->SetRemindPropNum(data->RemindPropNum() + 1);
        return;
    }
    // The tubes may have changed since the search began, so each index is checked against the
    // current list. An index outside it, or one whose tube is gone, shows nothing.
    const auto at = [this](int index) -> Controller_Container* {
        return index >= 0 && index < static_cast<int>(containerCtrlList.size())
                   ? containerCtrlList[static_cast<std::size_t>(index)].Get()
                   : nullptr;
    };
    if (Controller_Container* from = at(result->fromIndex)) {
        from->SetContainerNextStepRemindShow(true);
    }
    if (Controller_Container* to = at(result->toIndex)) {
        to->SetContainerNextStepRemindShow(false);
    }
}

// A search that finds no answer costs the player nothing: the hint is returned to stock and the
// use is reported as finished.
void BaseSortMgr::HandleOnNextSolveCompleteWithNoResult() {
    PuzzlePlayerData* data = PuzzlePlayerData::Instance();
    data->SetRemindPropNum(data->RemindPropNum() + 1);
    Send(Model_Message::Game::ON_PROP_REMIND_USE_FINISHED);
}

// The finished message goes out even when no hint was showing, so each pour and restart also ends
// a hint still marked as in use.
void BaseSortMgr::StopAllContainersNextStepRemind() {
    for (const Ref<Controller_Container>& container : containerCtrlList) {
        if (container) {
            container->StopContainerNextStepRemindShow();
        }
    }
    Send(Model_Message::Game::ON_PROP_REMIND_USE_FINISHED);
}

// ---- Theme

void BaseSortMgr::ChangeContentThemeInAllContainer() {
    // Peek levels keep the theme they were started with.
    if (levelMapData.type == Model_MapInfo::LevelType::PEEK_SHOW) {
        return;
    }
    const ThemeType using_ = PuzzlePlayerData::Instance()->UsingContentTheme();
    if (currentTheme == using_) {
        return;
    }
    // Updated before the loop, so a repeated message with the same theme returns above without
    // touching the tubes again.
    currentTheme = using_;
    for (const Ref<Controller_Container>& container : containerCtrlList) {
        if (container) {
            if (Controller_Content* content = container->ContentCtrl()) {
                content->ChangeTheme(currentTheme);
            }
        }
    }
}
