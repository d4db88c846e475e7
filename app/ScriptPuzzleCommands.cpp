// Tube taps and the tube state of scripted play.
#include "app/ScriptPuzzleCommands.h"

#include <cmath>

#include "app/ScriptRunner.h"
#include "engine/core/Scene.h"
#include "engine/loop/Engine.h"
#include "engine/ui/EventSystem.h"
#include "puzzle/BaseSortMgr.h"
#include "puzzle/Controller_Container.h"

namespace {

// Lets a script tap tubes by slot and read back the whole level. Both the "tube" command and the
// "level" section look up the running BaseSortMgr in the active scene each time, so nothing is
// kept between levels and no level is a normal answer: an error for the command, null for the
// state. Slot numbers are positions in ContainerCtrlList in both, so an index read from the state
// can be given to the command.
BaseSortMgr* RunningLevel() {
    Scene* scene = Scene::Active();
    return scene != nullptr ? scene->FindComponent<BaseSortMgr>() : nullptr;
}

const char* DataStateName(Model_Container::DataState state) {
    switch (state) {
        case Model_Container::DataState::UNSORTED: return "UNSORTED";
        case Model_Container::DataState::SORTED_EMPTY: return "SORTED_EMPTY";
        case Model_Container::DataState::SORTED_FILLED: return "SORTED_FILLED";
        case Model_Container::DataState::SORTED_UNFILLED: return "SORTED_UNFILLED";
    }
    // Reached only by a value outside the listed names. The switch has no default, so a compiler
    // can warn when a new state is not handled; the two functions below work the same way.
    return "?";
}

const char* AnimStateName(Model_Container::AnimState state) {
    switch (state) {
        case Model_Container::AnimState::FIXED: return "FIXED";
        case Model_Container::AnimState::UNFIXED: return "UNFIXED";
        case Model_Container::AnimState::FIXING: return "FIXING";
        case Model_Container::AnimState::UNFIXING: return "UNFIXING";
    }
    return "?";
}

const char* TransferStateName(Model_Container::TrasnferState state) {
    switch (state) {
        case Model_Container::TrasnferState::IDLE: return "IDLE";
        case Model_Container::TrasnferState::REMAPPING: return "REMAPPING";
        case Model_Container::TrasnferState::TRANSFER_OUT_MOVE: return "TRANSFER_OUT_MOVE";
        case Model_Container::TrasnferState::TRANSFER_OUT_POUR: return "TRANSFER_OUT_POUR";
        case Model_Container::TrasnferState::TRANSFER_OUT_MOVE_BACK: return "TRANSFER_OUT_MOVE_BACK";
        case Model_Container::TrasnferState::TRANSFER_IN_WAIT: return "TRANSFER_IN_WAIT";
        case Model_Container::TrasnferState::TRANSFER_IN_POUR: return "TRANSFER_IN_POUR";
    }
    return "?";
}

nlohmann::json LevelState() {
    BaseSortMgr* level = RunningLevel();
    if (level == nullptr) {
        return nullptr;
    }
    nlohmann::json tubes = nlohmann::json::array();
    // Stays -1 when no tube in the list is the chosen one.
    int lifted = -1;
    const auto& list = level->ContainerCtrlList();
    for (std::size_t i = 0; i < list.size(); ++i) {
        const Controller_Container* tube = list[i].Get();
        if (tube == nullptr) {
            // An empty slot is written as null rather than left out, or the tubes after it would
            // move down and no longer match their slot index.
            tubes.push_back(nullptr);
            continue;
        }
        // The tube is known to be non-null here, so having no chosen tube cannot match an empty
        // slot.
        if (tube == level->ChosenContainerCtrl()) {
            lifted = static_cast<int>(i);
        }
        nlohmann::json layers = nlohmann::json::array();
        // The layers keep the iteration order of the tube's own stack.
        for (const Model_Container::ColorData& layer : tube->ColorDataStack()) {
            layers.push_back({{"color", static_cast<int>(layer.ColorType())}, {"hidden", layer.IsUnknownState()}});
        }
        tubes.push_back({{"capacity", tube->Capacity()},
                         {"layers", layers},
                         {"data", DataStateName(tube->DataState())},
                         {"closing", AnimStateName(tube->AnimState())},
                         {"transfer", TransferStateName(tube->TransferState())},
                         {"highlight", tube->IsHighlight()}});
    }
    return {{"level", level->CurrentLevel()}, {"tubes", tubes}, {"lifted", lifted}};
}

}  // namespace

void ScriptPuzzleCommands::Install(ScriptRunner& runner) {
    runner.AddCommand("tube", [](const std::vector<std::string>& args, std::string& error) {
        double index = 0;
        // The argument count is tested first, so args[0] exists. "2" passes; "-1", "1.5" and "2x"
        // are refused.
        if (args.size() != 1 || !ScriptRunner::ParseNumber(args[0], index) || index < 0 || index != std::floor(index)) {
            error = "tube takes the slot index of a tube (0, 1, ...)";
            return false;
        }
        BaseSortMgr* level = RunningLevel();
        if (level == nullptr) {
            error = "no level is running";
            return false;
        }
        const auto& list = level->ContainerCtrlList();
        // Compared before the conversion: a double past the range of size_t has no index.
        Controller_Container* tube =
            index < static_cast<double>(list.size()) ? list[static_cast<std::size_t>(index)].Get() : nullptr;
        if (tube == nullptr) {
            // The same error serves an index past the end and an empty slot: with 5 slots, "tube
            // 7" says that there is no tube 7 and that the level has 5.
            error = "there is no tube " + args[0] + " (the level has " + std::to_string(list.size()) + ")";
            return false;
        }
        // The body is what takes taps; its centre is where a player would tap.
        GameObject* body = tube->GetGameObject()->FindChild("IMG_Default");
        Engine* engine = Engine::Instance();
        // The click goes to a point on the screen, not to the tube directly, and success means
        // only that it was sent. The command steps no frame itself, so animations need a "wait" or
        // "frames" after it.
        engine->Events().Click(
            EventSystem::ScreenCenterOf(body != nullptr ? *body : *tube->GetGameObject(), engine->Width(), engine->Height()));
        return true;
    });
    runner.AddStateSection("level", LevelState);
}
