// Manager order at start-up: resources and the bus first, since every later manager may load
// assets or register listeners when it is created; the flow last, once everything it reacts
// with exists.
#include "game/GameLaunch.h"

#include "engine/loop/Engine.h"
#include "engine/tween/TweenMgr.h"
#include "framework/LocalizationMgr.h"
#include "framework/MsgMgr.h"
#include "framework/ObjectPoolMgr.h"
#include "framework/ResMgr.h"
#include "framework/TimerMgr.h"
#include "framework/UIMgr.h"
#include "game/DataMgr.h"
#include "game/DataMgrPuzzlePlayerData.h"
#include "game/Game.h"
#include "puzzle/LiquidTemplateComponents.h"

namespace {

using Attach = void (*)(GameObject&);

template <class T>
void AttachManager(GameObject& self) {
    self.AddComponent<T>();
}

// The managers in their order; each runs its creation hook as it is attached. Places marked
// "to come" are kept for the managers of parts not built yet, so each lands where it belongs.
const Attach MANAGER_ORDER[] = {
    &AttachManager<ResMgr>,
    &AttachManager<MsgMgr>,
    // The level rules read the player's values through the data store from here on.
    [](GameObject& self) {
        DataMgrPuzzlePlayerData::Install();
        self.AddComponent<DataMgr>();
    },
    &AttachManager<UIMgr>,
    &AttachManager<LocalizationMgr>,
    &AttachManager<TimerMgr>,
    // To come: AudioVibrationMgr (sound and vibration).
    &AttachManager<ObjectPoolMgr>,
    // To come: ServicesMgr, GameMetricsMgr, AttributionMgr (analytics and attribution), then
    // AdMgr (rewarded ads).
    &AttachManager<Game>,
};

}  // namespace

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
    for (const Attach attach : MANAGER_ORDER) {
        attach(*self);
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
