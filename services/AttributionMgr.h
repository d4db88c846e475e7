// Attribution start-up: the service starts and the event listeners register when the manager is
// created; the identifier sync runs from its first frame until it has handed the identifiers to
// analytics.
#pragma once

#include "framework/SceneSingleton.h"

class AttributionMgr : public SceneSingleton<AttributionMgr> {
public:
    // Stops a running sync first.
    void StartSyncRoutine();
    void StopSyncRoutine();

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    RoutineHandle syncRoutine;
    // The listeners are static: only the manager that registered them may remove them.
    bool listening = false;
};
