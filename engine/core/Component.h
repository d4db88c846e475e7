// A behaviour attached to a scene object. Hooks run in this order: Awake (inside AddComponent),
// OnEnable (whenever it becomes enabled and its object active in the hierarchy), Start (before
// its first Update), Update (every frame while enabled), OnDisable, OnDestroy (when freed).
#pragma once

#include <string>

#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

class GameObject;
class RectTransform;
class Scene;

class Component : public Object {
public:
    ~Component() override;

    GameObject* GetGameObject() const { return gameObject; }
    RectTransform& Transform() const;

    bool Enabled() const { return enabled; }
    void SetEnabled(bool value);
    // Enabled, alive, and its object active in the hierarchy: the hooks have run OnEnable.
    bool IsActiveAndEnabled() const { return enableHooked; }

    template <class T>
    T* GetComponent() const;

    // Starts a routine owned by this component; it runs at once until it first waits.
    // A routine started on a component that is not active and enabled is dropped.
    RoutineHandle StartRoutine(Routine routine);
    // Stops the routine if it still runs and clears the handle. A routine may stop itself.
    void StopRoutine(RoutineHandle& handle);
    void StopAllRoutines();
    bool IsRoutineRunning(RoutineHandle handle) const;

protected:
    Component() : Object("") {}

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

private:
    friend class GameObject;
    friend class Scene;

    void DestroyNow() override;
    // Brings the enable hooks in line with the component's and its object's state.
    void RefreshEnableState();
    bool ShouldBeEnabled() const;

    GameObject* gameObject = nullptr;
    bool enabled = true;
    bool enableHooked = false;
    bool started = false;
    bool startQueued = false;
    bool destroyHooked = false;
};
