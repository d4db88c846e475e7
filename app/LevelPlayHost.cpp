// Building the --level play area and keeping its level label and buttons in step.
#include "app/LevelPlayHost.h"

#include "engine/assets/ObjectTemplate.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "framework/Model_Message.h"
#include "framework/MsgMgr.h"
#include "framework/ResMgr.h"
#include "game/DataMgr.h"
#include "puzzle/BaseSortMgr.h"

namespace {

// Builds a play area for one level and links it to the message bus: button clicks go out as
// messages, and messages that come in update the label and the buttons. Open stores the choice in
// DataMgr first, then instantiates the template, adds the host and calls Init on the rules that
// Awake attached. What the buttons allow rests on two members, the set of tubes in transfer and
// the flag for an extra tube being added, so the handlers that change them end in RefreshButtons.
// OnDestroy takes back the registrations made in Awake.
void SendOnClick(Button* button, const std::string& message) {
    if (button != nullptr) {
        // The message is captured by value because the listener runs long after the referenced
        // string may be gone.
        button->onClick.AddListener([message] { MsgMgr::Instance()->Send(message); });
    }
}

}  // namespace

LevelPlayHost* LevelPlayHost::Open(const CommandLine::LevelChoice& choice) {
    DataMgr* data = DataMgr::Instance();
    data->SetMode(choice.mode);
    switch (choice.mode) {
        case Model_Sort::GameMode::GUIDE:
            // Guide levels are kept in a field of their own; SetLevel is not called for them here.
            data->guideLevel = choice.level;
            break;
        case Model_Sort::GameMode::CHALLENGE:
            data->SetChallengeSeasonIndex(choice.season);
            data->SetLevel(choice.level);
            break;
        case Model_Sort::GameMode::CLASSIC:
            data->SetLevel(choice.level);
            break;
    }
    // The shared pointer is held until Open returns, so the template stays alive while it is being
    // instantiated.
    const std::shared_ptr<ObjectTemplate> area =
        ResMgr::Instance()->GetAssetCache<ObjectTemplate>(TEMPLATE_PATH);
    if (area == nullptr) {
        Log::Error("The level play area cannot be built: its template is missing");
        return nullptr;
    }
    Scene* scene = Scene::Active();
    // No active scene and no such canvas both end as a null parent, and building goes on.
    GameObject* canvas = scene != nullptr ? scene->FindObject("CanvasExpand") : nullptr;
    GameObject* root = area->Instantiate(canvas);
    if (root == nullptr) {
        return nullptr;
    }
    LevelPlayHost* host = root->AddComponent<LevelPlayHost>();
    // Only Awake sets sortMgr, so the check leaves out Init if Awake has not run by now.
    if (host->sortMgr != nullptr) {
        host->sortMgr->Init();
    }
    return host;
}

void LevelPlayHost::Awake() {
    GameObject* self = GetGameObject();
    // When the node is missing, levelText stays null and a level start just leaves the label out.
    if (GameObject* text = self->FindChild("IMG_Level/TEXT_LevelCnt")) {
        levelText = text->GetComponent<Text>();
    }
    // A button missing from the template comes back as null and SendOnClick passes over it, so the
    // other buttons still work.
    SendOnClick(ButtonAt("PH_Buttons/BUT_Restart"), Model_Message::Game::ON_GAME_LEVEL_RESTART_TAKE_EFFECT);
    SendOnClick(ButtonAt("PH_Buttons/BUT_Prestep"), Model_Message::Game::ON_PROP_PRE_STEP_USE_START);
    SendOnClick(ButtonAt("PH_Buttons/BUT_RemindNext"), Model_Message::Game::ON_PROP_REMIND_USE_START);
    SendOnClick(ButtonAt("PH_Buttons/BUT_Add"), Model_Message::Game::ON_PROP_ADD_CONTAINER_USE_START);

    MsgMgr* bus = MsgMgr::Instance();
    // Each registration here needs its twin in OnDestroy with the same message, object and method;
    // without it the bus would keep a pointer to a destroyed host.
    bus->Register(Model_Message::Game::ON_GAME_LEVEL_START, this, &LevelPlayHost::HandleOnLevelStart);
    bus->Register(Model_Message::Game::ON_GAME_SORT_FINISH_ANIM_COMPLETE, this,
                  &LevelPlayHost::HandleOnSortFinishAnimComplete);
    bus->Register(Model_Message::Game::ON_CONTAINER_TRANSFER_START, this,
                  &LevelPlayHost::HandleOnTransferStart);
    bus->Register(Model_Message::Game::ON_CONTAINER_TRANSFER_COMPLETE, this,
                  &LevelPlayHost::HandleOnTransferComplete);
    bus->Register(Model_Message::Game::ON_PROP_ADD_CONTAINER_USING, this,
                  &LevelPlayHost::HandleOnAddContainerUsing);
    bus->Register(Model_Message::Game::ON_PROP_ADD_CONTAINER_USE_FINISHED, this,
                  &LevelPlayHost::HandleOnAddContainerUseFinished);

    // The rules come after the host's listeners, so the label is right before anything else
    // reacts to a level start.
    GameObject* map = self->FindChild("PH_Map");
    // Without a map node the rules are attached to the host's own object.
    sortMgr = (map != nullptr ? map : self)->AddComponent<BaseSortMgr>();
}

void LevelPlayHost::OnDestroy() {
    // At shutdown the bus may already be gone, and then there is nothing left to deregister from.
    if (!MsgMgr::HasInstance()) {
        return;
    }
    MsgMgr* bus = MsgMgr::Instance();
    bus->Remove(Model_Message::Game::ON_GAME_LEVEL_START, this, &LevelPlayHost::HandleOnLevelStart);
    bus->Remove(Model_Message::Game::ON_GAME_SORT_FINISH_ANIM_COMPLETE, this,
                &LevelPlayHost::HandleOnSortFinishAnimComplete);
    bus->Remove(Model_Message::Game::ON_CONTAINER_TRANSFER_START, this,
                &LevelPlayHost::HandleOnTransferStart);
    bus->Remove(Model_Message::Game::ON_CONTAINER_TRANSFER_COMPLETE, this,
                &LevelPlayHost::HandleOnTransferComplete);
    bus->Remove(Model_Message::Game::ON_PROP_ADD_CONTAINER_USING, this,
                &LevelPlayHost::HandleOnAddContainerUsing);
    bus->Remove(Model_Message::Game::ON_PROP_ADD_CONTAINER_USE_FINISHED, this,
                &LevelPlayHost::HandleOnAddContainerUseFinished);
}

Button* LevelPlayHost::ButtonAt(const char* path) const {
    GameObject* node = GetGameObject()->FindChild(path);
    return node != nullptr ? node->GetComponent<Button>() : nullptr;
}

void LevelPlayHost::HandleOnLevelStart() {
    if (levelText != nullptr) {
        const DataMgr::GameMode mode = DataMgr::Instance()->Mode();
        // Guide level 3 reads "Guide 3", level 5 of season 2 reads "Season 2 - 5", and classic
        // level 12 reads "Level 12".
        const std::string name =
            mode == Model_Sort::GameMode::GUIDE ? "Guide "
            : mode == Model_Sort::GameMode::CHALLENGE
                ? "Season " + std::to_string(DataMgr::Instance()->ChallengeSeasonIndex()) + " - "
                : "Level ";
        levelText->SetText(name + std::to_string(DataMgr::Instance()->GetLevel()));
    }
    RefreshButtons();
}

void LevelPlayHost::HandleOnSortFinishAnimComplete() {
    // The level number has moved on already: restarting builds the next level.
    if (sortMgr != nullptr) {
        sortMgr->RestartLevel();
    }
}

void LevelPlayHost::HandleOnTransferStart(GameObject* container) {
    // A set counts a tube once even if its start is announced twice. The pointers serve only as
    // keys and are not dereferenced in this class.
    transferringContainers.insert(container);
    RefreshButtons();
}

void LevelPlayHost::HandleOnTransferComplete(GameObject* container) {
    transferringContainers.erase(container);
    RefreshButtons();
}

void LevelPlayHost::HandleOnAddContainerUsing() {
    isAddContainerUsed = true;
    RefreshButtons();
}

void LevelPlayHost::HandleOnAddContainerUseFinished() {
    isAddContainerUsed = false;
    RefreshButtons();
}

// With two tubes in transfer, the first completion leaves one in the set and the buttons stay off;
// the second empties it and turns them on, except that the add button also waits for
// isAddContainerUsed to clear. The restart button is not touched, so it keeps its state during a
// pour.
void LevelPlayHost::RefreshButtons() {
    const bool idle = transferringContainers.empty();
    for (const char* path : {"PH_Buttons/BUT_Prestep", "PH_Buttons/BUT_RemindNext"}) {
        if (Button* button = ButtonAt(path)) {
            button->SetInteractable(idle);
        }
    }
    if (Button* add = ButtonAt("PH_Buttons/BUT_Add")) {
        add->SetInteractable(idle && !isAddContainerUsed);
    }
}
