// The sync's completion stops the routine that ran it; the manager outlives its own routine.
#include "services/AttributionMgr.h"

#include "services/AttributionCtrl.h"

void AttributionMgr::Awake() {
    SceneSingleton::Awake();
    if (!IsAlive()) {
        return;
    }
    AttributionCtrl::Init();
    AttributionCtrl::RegistEventListener();
    listening = true;
}

void AttributionMgr::Start() {
    StartSyncRoutine();
}

void AttributionMgr::OnDestroy() {
    if (listening) {
        AttributionCtrl::RemoveEventListener();
    }
    StopSyncRoutine();
}

void AttributionMgr::StartSyncRoutine() {
    StopSyncRoutine();
    syncRoutine = StartRoutine(AttributionCtrl::SyncAttributionAndAnalytics([this] { StopSyncRoutine(); }));
}

void AttributionMgr::StopSyncRoutine() {
    StopRoutine(syncRoutine);
}
