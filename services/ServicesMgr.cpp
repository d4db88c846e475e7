// The dependency answer may come after this manager is gone (the run is ending); it then starts
// nothing.
#include "services/ServicesMgr.h"

#include <string>

#include "engine/core/Log.h"
#include "game/RemoteConfigCtrl.h"
#include "platform/analytics/AnalyticsService.h"
#include "services/AnalyticsCtrl.h"
#include "services/CloudMessageCtrl.h"

// Connects the analytics listeners to the life of the scene's manager and starts the service
// family once its dependencies are confirmed. Awake registers the listeners, Init asks for the
// check, and its answer starts the services and sets isInitialized, which Update needs before it
// drains the queue.
void ServicesMgr::Awake() {
    SceneSingleton::Awake();
    // Tested after the base Awake, which settles whether this instance stays; a duplicate leaves
    // here with `listening` still false, so its OnDestroy removes nothing.
    if (!IsAlive()) {
        return;
    }
    AnalyticsCtrl::RegistEventListener();
    listening = true;
}

void ServicesMgr::Init() {
    // The callback is a static function, so the pending check holds no pointer to this manager.
    AnalyticsService::DefaultInstance()->CheckAndFixDependenciesAsync(&OnDependenciesChecked);
}

void ServicesMgr::OnDependenciesChecked(IAnalyticsService::DependencyStatus status) {
    if (!HasInstance()) {
        return;
    }
    if (status != IAnalyticsService::DependencyStatus::AVAILABLE) {
        Log::Error(std::string("Could not resolve all analytics dependencies: ") +
                   IAnalyticsService::StatusName(status));
        return;
    }
    AnalyticsCtrl::Init();
    RemoteConfigCtrl::Init();
    CloudMessageCtrl::Init();
    // Set last, so Update sends no queued event before all three have been started.
    Instance()->isInitialized = true;
}

void ServicesMgr::Update() {
    if (isInitialized && isSyncWithAttribution) {
        AnalyticsCtrl::RecordLogFromWaitingQueue();
    }
}

void ServicesMgr::OnDestroy() {
    if (!listening) {
        return;
    }
    AnalyticsCtrl::RemoveEventListener();
    CloudMessageCtrl::RemoveListeners();
}
