// Enable bookkeeping, routines and destruction of a single component.
#include "engine/core/Component.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

// Turns state changes into hook calls. SetEnabled and DestroyNow change a flag and call
// RefreshEnableState, which compares the wanted state with enableHooked and runs OnEnable or
// OnDisable only when they differ. Routines and the start and destroy queues are kept by the
// scene, reached through the owning object.
Component::~Component() = default;

RectTransform& Component::Transform() const { return gameObject->Transform(); }

void Component::SetEnabled(bool value) {
    if (enabled == value) {
        return;
    }
    enabled = value;
    RefreshEnableState();
}

bool Component::ShouldBeEnabled() const {
    return IsAlive() && !destroyHooked && enabled && gameObject != nullptr && gameObject->IsAlive() &&
           gameObject->ActiveInHierarchy();
}

void Component::RefreshEnableState() {
    const bool desired = ShouldBeEnabled();
    if (desired && !enableHooked) {
        // Set before the hook, so a refresh from inside OnEnable does not run it again.
        enableHooked = true;
        OnEnable();
        // OnEnable may have disabled the component, so enableHooked is read again; startQueued
        // keeps it from being queued twice.
        if (!started && !startQueued && enableHooked) {
            startQueued = true;
            gameObject->GetScene()->QueueStart(this);
        }
    } else if (!desired && enableHooked) {
        enableHooked = false;
        // With enableHooked already false, StartRoutine refuses, so OnDisable cannot start a
        // routine that would outlive this stop.
        StopAllRoutines();
        OnDisable();
    }
}

void Component::DestroyNow() {
    // Disable hooks run while the component still reads as alive, then it reads as absent.
    destroyHooked = true;
    // destroyHooked makes ShouldBeEnabled false, which forces the disable path and keeps a later
    // SetEnabled from enabling it again.
    RefreshEnableState();
    StopAllRoutines();
    MarkDead();
    gameObject->GetScene()->QueueDestroy(this);
}

RoutineHandle Component::StartRoutine(Routine routine) {
    if (!IsActiveAndEnabled() || !routine.Valid()) {
        return {};
    }
    return RoutineHandle{gameObject->GetScene()->StartRoutine(this, std::move(routine))};
}

void Component::StopRoutine(RoutineHandle& handle) {
    if (handle && gameObject != nullptr) {
        gameObject->GetScene()->StopRoutine(handle.id);
    }
    // Cleared even when the routine had already ended, so the caller is never left with an old id.
    handle = {};
}

void Component::StopAllRoutines() {
    if (gameObject != nullptr) {
        gameObject->GetScene()->StopRoutinesOf(this);
    }
}

bool Component::IsRoutineRunning(RoutineHandle handle) const {
    return handle && gameObject != nullptr && gameObject->GetScene()->IsRoutineRunning(handle.id);
}
