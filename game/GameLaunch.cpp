// Manager order at start-up: resources and the bus first, since every later manager may load
// assets or register listeners when it is created; the flow last, once everything it reacts
// with exists.
#include "game/GameLaunch.h"

#include <optional>

#include "engine/loop/Engine.h"
#include "engine/tween/TweenMgr.h"
#include "framework/AudioVibrationMgr.h"
#include "framework/LocalizationMgr.h"
#include "framework/MsgMgr.h"
#include "framework/ObjectPoolMgr.h"
#include "framework/ResMgr.h"
#include "framework/TimerMgr.h"
#include "framework/UIMgr.h"
#include "game/DataMgr.h"
#include "game/DataMgrPuzzlePlayerData.h"
#include "game/Game.h"
#include "platform/haptics/HapticsService.h"
#include "puzzle/LiquidTemplateComponents.h"

namespace {

using Slot = GameLaunch::ManagerSlot;

// One place in the start-up order: a manager of this layer or below, or a slot filled from above.
struct Place {
    void (*attach)(GameObject&) = nullptr;
    std::optional<Slot> slot;
};

template <class T>
void AttachManager(GameObject& self) {
    self.AddComponent<T>();
}

void AttachDataMgr(GameObject& self) {
    // The level rules read the player's values through the data store from here on.
    DataMgrPuzzlePlayerData::Install();
    self.AddComponent<DataMgr>();
}

HapticPreset HapticPresetOf(AudioVibrationMgr::VibrationType type) {
    using Type = AudioVibrationMgr::VibrationType;
    switch (type) {
        case Type::SELECTION:
            return HapticPreset::SELECTION;
        case Type::SUCCESS:
            return HapticPreset::SUCCESS;
        case Type::LIGHT_IMPACT:
            return HapticPreset::LIGHT_IMPACT;
        case Type::MEDIUM_IMPACT:
            return HapticPreset::MEDIUM_IMPACT;
        case Type::HEAVY_IMPACT:
            return HapticPreset::HEAVY_IMPACT;
    }
    return HapticPreset::SELECTION;
}

void AttachAudioVibrationMgr(GameObject& self) {
    // Sound and haptics read the stored switches and play on the haptics service in use at each
    // call, so a test or a headless run may put its own service in place at any time.
    AudioVibrationMgr::SetSwitchSource([] { return DataMgr::Instance()->AudioDisable(); },
                                       [] { return DataMgr::Instance()->ShakeDisable(); });
    AudioVibrationMgr::SetVibrationPlayer([](AudioVibrationMgr::VibrationType type) {
        HapticsService::DefaultInstance()->Play(HapticPresetOf(type));
    });
    self.AddComponent<AudioVibrationMgr>();
}

// The managers in their order; each runs its creation hook as it is attached.
const Place MANAGER_ORDER[] = {
    {&AttachManager<ResMgr>, {}},
    {&AttachManager<MsgMgr>, {}},
    {&AttachDataMgr, {}},
    {&AttachManager<UIMgr>, {}},
    {&AttachManager<LocalizationMgr>, {}},
    {&AttachManager<TimerMgr>, {}},
    {&AttachAudioVibrationMgr, {}},
    {&AttachManager<ObjectPoolMgr>, {}},
    {nullptr, Slot::SERVICES},      // analytics, remote configuration and push start-up
    {nullptr, Slot::GAME_METRICS},  // the game's analytics events
    {nullptr, Slot::ATTRIBUTION},   // attribution
    {nullptr, Slot::AD},            // rewarded ads
    {&AttachManager<Game>, {}},
};

}  // namespace

std::map<GameLaunch::ManagerSlot, GameLaunch::Attach>& GameLaunch::ManagerSlots() {
    static std::map<ManagerSlot, Attach> slots;
    return slots;
}

void GameLaunch::SetManager(ManagerSlot slot, Attach attach) {
    ManagerSlots()[slot] = std::move(attach);
}

void GameLaunch::Awake() {
    SceneSingleton::Awake();
    if (!IsAlive()) {
        return;
    }
    flowStarted = false;
    // Templates may be instantiated by any manager below, so their component types come first.
    LiquidTemplateComponents::Register();
    // The localization switch is a remote value cached in the player record.
    LocalizationMgr::SetLocalizationEnableSource(
        [] { return DataMgr::Instance()->RemoteConfigDataCache().IsLocalizationEnable; });
    GameObject* self = GetGameObject();
    for (const Place& place : MANAGER_ORDER) {
        if (place.attach != nullptr) {
            place.attach(*self);
        } else if (const auto filled = ManagerSlots().find(*place.slot);
                   filled != ManagerSlots().end() && filled->second) {
            filled->second(*self);
        }
    }
}

void GameLaunch::Start() {
    if (Engine* engine = Engine::Instance()) {
        engine->SetTargetFrameRate(FRAME_RATE);
    }
    TweenMgr::SetCapacity(TWEEN_CAPACITY, SEQUENCE_CAPACITY);
    if (!flowStarted) {
        flowStarted = true;
        Game::Instance()->GameStart();
    }
}

void GameLaunch::StartWithShortcut(const std::function<void()>& open) {
    flowStarted = true;
    Game::Instance()->GameStartWithShortcut(open);
}
