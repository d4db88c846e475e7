// Frame phases over the scene's objects and routines, and the end-of-frame free.
#include "engine/core/Scene.h"

#include <algorithm>
#include <unordered_set>

#include "engine/core/Log.h"

Scene::Scene() {
    if (active != nullptr) {
        Log::Error("A second scene was made while one is active; the new one becomes active");
    }
    active = this;
}

// Destroy hooks may make new root objects, so the teardown repeats until no roots are left. The
// limit of eight passes ends it even if a hook makes a new root every time; whatever remains is
// freed by objects.clear().
Scene::~Scene() {
    // Everything goes, surviving objects included, with their disable and destroy hooks.
    for (int pass = 0; pass < 8 && !roots.empty(); ++pass) {
        const std::vector<GameObject*> snapshot = roots;
        for (GameObject* root : snapshot) {
            Object::Destroy(root);
        }
        FlushDestroyed();
    }
    // Coroutine frames go before the objects, since locals in a frame may still refer to the
    // component that owns the routine.
    routines.clear();
    objects.clear();
    // A scene made later may have taken over as the active one; its pointer must stay.
    if (active == this) {
        active = nullptr;
    }
}

GameObject* Scene::AddObject(std::string name, GameObject* parent) {
    if (parent != nullptr && !parent->IsAlive()) {
        Log::Error("Cannot create " + name + " under a destroyed parent");
        return nullptr;
    }
    auto object = std::unique_ptr<GameObject>(new GameObject(std::move(name), this));
    GameObject* raw = object.get();
    // The scene owns every object in this flat list, children included. The roots and children
    // lists hold plain pointers that only describe the tree.
    objects.push_back(std::move(object));
    raw->parent = parent;
    (parent != nullptr ? parent->children : roots).push_back(raw);
    raw->RecomputeActiveInHierarchy();
    return raw;
}

// Walks the tree with an explicit stack. Roots and children are pushed in reverse so that the
// first is popped first: with roots A and B and a child C of A, the order is A, C, B. A dead or
// inactive object is dropped before its children are pushed, so its whole subtree is skipped.
GameObject* Scene::FindObject(std::string_view name) const {
    std::vector<GameObject*> stack(roots.rbegin(), roots.rend());
    while (!stack.empty()) {
        GameObject* object = stack.back();
        stack.pop_back();
        if (!object->IsAlive() || !object->ActiveInHierarchy()) {
            continue;
        }
        if (object->GetName() == name) {
            return object;
        }
        const auto& children = object->GetChildren();
        stack.insert(stack.end(), children.rbegin(), children.rend());
    }
    return nullptr;
}

// Only roots are asked whether they survive. The flush happens here rather than at the end of the
// frame, so the destroyed objects are already gone when this returns.
void Scene::ChangeScene() {
    const std::vector<GameObject*> snapshot = roots;
    for (GameObject* root : snapshot) {
        if (!root->SurvivesSceneChange()) {
            Object::Destroy(root);
        }
    }
    FlushDestroyed();
}

void Scene::RunStarts() {
    // Start may add components whose Start must also run before the first Update.
    while (!pendingStarts.empty()) {
        std::vector<Component*> batch;
        // Swapping leaves an empty queue for components added by a Start, so the batch being
        // walked never grows or reallocates.
        batch.swap(pendingStarts);
        for (Component* component : batch) {
            component->startQueued = false;
            if (component->IsAlive() && component->enableHooked && !component->started) {
                // Set before the call, so the component already counts as started while its Start
                // runs and a repeated queue entry cannot run it twice.
                component->started = true;
                component->Start();
            }
        }
    }
}

void Scene::RunUpdates() {
    // Components added during the pass wait for the next frame; destroyed ones read as dead.
    const std::vector<Component*> snapshot = components;
    for (Component* component : snapshot) {
        // Checked right before each call: an Update that disables a later component keeps that one
        // from updating in this same pass.
        if (component->IsAlive() && component->enableHooked && component->started) {
            component->Update();
        }
    }
}

// Runs the first step at once, before returning. The entry is listed first, so that StopRoutinesOf
// can find it during that step, and it lives on the heap, so `raw` holds even if the step starts
// more routines and the vector grows. The id is returned even when the routine has already ended.
std::uint64_t Scene::StartRoutine(Component* owner, Routine routine) {
    auto entry = std::make_unique<RoutineEntry>();
    entry->owner = owner;
    entry->id = nextRoutineId++;
    entry->routine = std::move(routine);
    RoutineEntry* raw = entry.get();
    routines.push_back(std::move(entry));
    StepEntry(*raw);
    return raw->id;
}

void Scene::StepEntry(RoutineEntry& entry) {
    if (entry.stopped) {
        return;
    }
    // While this is set, the stop methods only mark the entry: destroying a coroutine frame that
    // is still executing is undefined behaviour. The frame is then destroyed below, once Step has
    // returned.
    entry.running = true;
    // Starts as true so that a routine that throws, leaving no result from Step, is dropped as
    // ended.
    bool ended = true;
    try {
        ended = entry.routine.Step();
    } catch (const std::exception& e) {
        Log::Error("A routine of " + entry.owner->GetName() + " failed: " + e.what());
    } catch (...) {
        Log::Error("A routine of " + entry.owner->GetName() + " failed");
    }
    entry.running = false;
    if (ended || entry.stopped) {
        entry.stopped = true;
        entry.routine = Routine();
    }
}

void Scene::RunRoutines() {
    steppingRoutines = true;
    // Routines started during the pass have already run their first step.
    const std::size_t count = routines.size();
    for (std::size_t i = 0; i < count; ++i) {
        // Access is by index because a step may start routines and reallocate the vector. Finished
        // entries stay in place until CompactRoutines, so no index shifts during the pass.
        StepEntry(*routines[i]);
    }
    steppingRoutines = false;
    CompactRoutines();
}

void Scene::CompactRoutines() {
    // A running entry is kept even if stopped, since StepEntry still holds a reference to it.
    std::erase_if(routines, [](const std::unique_ptr<RoutineEntry>& e) { return e->stopped && !e->running; });
}

// An id that is unknown or already stopped does nothing; ids start at 1, so 0 matches no routine.
void Scene::StopRoutine(std::uint64_t id) {
    for (const auto& entry : routines) {
        if (entry->id == id && !entry->stopped) {
            entry->stopped = true;
            // A routine that stops itself is freed once it has suspended.
            if (!entry->running) {
                entry->routine = Routine();
            }
            return;
        }
    }
}

void Scene::StopRoutinesOf(const Component* owner) {
    for (const auto& entry : routines) {
        if (entry->owner == owner && !entry->stopped) {
            entry->stopped = true;
            if (!entry->running) {
                entry->routine = Routine();
            }
        }
    }
}

bool Scene::IsRoutineRunning(std::uint64_t id) const {
    return std::any_of(routines.begin(), routines.end(),
                       [id](const std::unique_ptr<RoutineEntry>& e) { return e->id == id && !e->stopped; });
}

std::size_t Scene::RunningRoutineCount() const {
    return static_cast<std::size_t>(std::count_if(routines.begin(), routines.end(),
                                                  [](const std::unique_ptr<RoutineEntry>& e) { return !e->stopped; }));
}

void Scene::FreeObjectTree(GameObject* root, std::unordered_set<const Object*>& freed) {
    std::vector<GameObject*> subtree;
    root->CollectSubtree(subtree);
    // Every hook in the subtree runs before anything is freed, so an OnDestroy can still reach the
    // other objects of its tree.
    for (GameObject* object : subtree) {
        for (const auto& component : object->components) {
            component->OnDestroy();
        }
    }
    root->DetachFromParent();
    for (GameObject* object : subtree) {
        freed.insert(object);
        for (const auto& component : object->components) {
            freed.insert(component.get());
        }
    }
    // The plain pointer lists are cleaned first. Erasing from `objects` comes last because it
    // frees the objects and, with them, the components they own.
    std::erase_if(components, [&](Component* c) { return freed.count(c) != 0; });
    std::erase_if(pendingStarts, [&](Component* c) { return freed.count(c) != 0; });
    std::erase_if(objects, [&](const std::unique_ptr<GameObject>& o) { return freed.count(o.get()) != 0; });
}

void Scene::FlushDestroyed() {
    // Destroy hooks may destroy more; they are freed in the same flush.
    while (!pendingDestroys.empty()) {
        std::vector<Object*> batch;
        batch.swap(pendingDestroys);
        // Sort the batch before freeing anything: a freed entry must not be looked at again.
        std::vector<Component*> loneComponents;
        std::vector<GameObject*> trees;
        for (Object* object : batch) {
            if (auto* gameObject = dynamic_cast<GameObject*>(object)) {
                trees.push_back(gameObject);
            } else if (auto* component = dynamic_cast<Component*>(object)) {
                // A component whose object also goes is freed with the object's tree.
                if (component->GetGameObject()->IsAlive()) {
                    loneComponents.push_back(component);
                }
            }
        }
        for (Component* component : loneComponents) {
            component->OnDestroy();
            GameObject* owner = component->GetGameObject();
            std::erase_if(components, [&](Component* c) { return c == component; });
            std::erase_if(pendingStarts, [&](Component* c) { return c == component; });
            // This erase frees the component, so it follows the two lists that merely point to it.
            std::erase_if(owner->components,
                          [&](const std::unique_ptr<Component>& c) { return c.get() == component; });
        }
        // A tree may lie inside another tree of the same batch and be gone already.
        std::unordered_set<const Object*> freed;
        for (GameObject* tree : trees) {
            // If the batch holds P and then its child C, freeing P puts C into `freed` and C is
            // skipped. Only addresses are compared, so the freed object is not touched.
            if (freed.count(tree) == 0) {
                FreeObjectTree(tree, freed);
            }
        }
    }
    // RunRoutines is indexing the list while this flag is set, and compacts it itself when the
    // pass ends.
    if (!steppingRoutines) {
        CompactRoutines();
    }
}
