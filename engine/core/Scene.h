// The one scene: it owns every scene object, runs the per-frame phases of components and
// routines, and frees destroyed objects at the end of the frame.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"

class Scene {
public:
    Scene();
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    // The scene objects are made in; absent before the engine starts.
    static Scene* Active() { return active; }

    const std::vector<GameObject*>& Roots() const { return roots; }
    // The first live, active object of that name anywhere in the scene (pre-order from the roots).
    GameObject* FindObject(std::string_view name) const;
    // The first component of type T in the scene, in the same order.
    template <class T>
    T* FindComponent(bool includeInactive = false) const {
        for (GameObject* root : roots) {
            if (T* found = root->GetComponentInChildren<T>(includeInactive)) {
                return found;
            }
        }
        return nullptr;
    }
    std::size_t ObjectCount() const { return objects.size(); }

    // Destroys every root object not marked to survive scene changes.
    void ChangeScene();

    // Frame phases, in the loop's order.
    void RunStarts();
    void RunUpdates();
    void RunRoutines();
    void FlushDestroyed();

    // Routines (used through Component).
    std::uint64_t StartRoutine(Component* owner, Routine routine);
    void StopRoutine(std::uint64_t id);
    void StopRoutinesOf(const Component* owner);
    bool IsRoutineRunning(std::uint64_t id) const;
    std::size_t RunningRoutineCount() const;

private:
    friend class GameObject;
    friend class Component;

    struct RoutineEntry {
        Component* owner = nullptr;
        std::uint64_t id = 0;
        Routine routine;
        bool running = false;
        bool stopped = false;
    };

    GameObject* AddObject(std::string name, GameObject* parent);
    void RegisterComponent(Component* component) { components.push_back(component); }
    void QueueStart(Component* component) { pendingStarts.push_back(component); }
    void QueueDestroy(Object* object) { pendingDestroys.push_back(object); }
    // Runs one routine step with its bookkeeping; ends and frees the routine when it is done.
    void StepEntry(RoutineEntry& entry);
    // Runs the destroy hooks of the tree, frees it and adds everything freed to `freed`.
    void FreeObjectTree(GameObject* root, std::unordered_set<const Object*>& freed);
    void CompactRoutines();

    static inline Scene* active = nullptr;

    std::vector<std::unique_ptr<GameObject>> objects;
    std::vector<GameObject*> roots;
    std::vector<Component*> components;
    std::vector<Component*> pendingStarts;
    std::vector<Object*> pendingDestroys;
    std::vector<std::unique_ptr<RoutineEntry>> routines;
    std::uint64_t nextRoutineId = 1;
    bool steppingRoutines = false;
};
