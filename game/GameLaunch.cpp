// Manager order at start-up: resources and the bus first, since every later manager may load
// assets or register listeners when it is created.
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
#include "game/RemoteConfigCtrl.h"
#include "puzzle/LiquidTemplateComponents.h"

void GameLaunch::Awake() {
    SceneSingleton::Awake();
    if (!IsAlive()) {
        return;
    }
    // Templates may be instantiated by any manager below, so their component types come first.
    LiquidTemplateComponents::Register();
    // The localization switch is a remote value cached in the player record.
    LocalizationMgr::SetLocalizationEnableSource(
        [] { return DataMgr::Instance()->RemoteConfigDataCache().IsLocalizationEnable; });
    GameObject* self = GetGameObject();
    self->AddComponent<ResMgr>();
    self->AddComponent<MsgMgr>();
    DataMgrPuzzlePlayerData::Install();
    self->AddComponent<DataMgr>();
    self->AddComponent<UIMgr>();
    self->AddComponent<LocalizationMgr>();
    self->AddComponent<TimerMgr>();
    self->AddComponent<ObjectPoolMgr>();
}

void GameLaunch::Start() {
    if (Engine* engine = Engine::Instance()) {
        engine->SetTargetFrameRate(FRAME_RATE);
    }
    TweenMgr::SetCapacity(TWEEN_CAPACITY, SEQUENCE_CAPACITY);
    // The outside services start with the game: the remote configuration hands over its
    // defaults, copies the active values into the cached record and fetches in the background.
    RemoteConfigCtrl::Init();
}
