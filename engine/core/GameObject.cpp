// Hierarchy, activation and destruction of scene objects.
#include "engine/core/GameObject.h"

#include <algorithm>

#include "engine/core/Assert.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"

// The transform's constructor only stores `this`, so it may receive the pointer while the object
// is still being built.
GameObject::GameObject(std::string name, Scene* owner) : Object(std::move(name)), scene(owner), transform(this) {}

GameObject::~GameObject() = default;

// Returns null when no scene is active, so callers must check the result before using it.
GameObject* GameObject::Create(std::string name, GameObject* parent) {
    Scene* scene = Scene::Active();
    if (scene == nullptr) {
        Log::Error("GameObject::Create(" + name + ") without an active scene");
        return nullptr;
    }
    return scene->AddObject(std::move(name), parent);
}

// An index out of range gives null. A destroyed child still counts and can be returned.
GameObject* GameObject::GetChild(int index) const {
    if (index < 0 || index >= static_cast<int>(children.size())) {
        return nullptr;
    }
    return children[static_cast<std::size_t>(index)];
}

// Strict: the walk starts at the parent, so an object is not a child of itself, and a null
// ancestor gives false.
bool GameObject::IsChildOf(const GameObject* ancestor) const {
    for (const GameObject* p = parent; p != nullptr; p = p->parent) {
        if (p == ancestor) {
            return true;
        }
    }
    return false;
}

// `parent` selects the list to erase from, so it is cleared last. Afterwards the object is in no
// list until the caller inserts it again.
void GameObject::DetachFromParent() {
    std::vector<GameObject*>& siblings = parent != nullptr ? parent->children : scene->roots;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    parent = nullptr;
}

void GameObject::SetParent(GameObject* newParent) {
    if (!IsAlive() || newParent == parent) {
        return;
    }
    // All checks come before detaching, so a refused object keeps its parent and sibling position.
    // IsChildOf leaves out the object itself, hence the separate test.
    if (newParent != nullptr && (newParent == this || newParent->IsChildOf(this) || !newParent->IsAlive())) {
        Log::Error("SetParent refused for " + GetName() + ": the new parent is itself, below it, or destroyed");
        return;
    }
    DetachFromParent();
    parent = newParent;
    (newParent != nullptr ? newParent->children : scene->roots).push_back(this);
    // Flags for the whole subtree are settled before any hook runs, so a hook never sees a
    // half-updated hierarchy.
    RecomputeActiveInHierarchy();
    RefreshSubtreeEnableStates();
}

int GameObject::GetSiblingIndex() const {
    const std::vector<GameObject*>& siblings = parent != nullptr ? parent->children : scene->roots;
    const auto it = std::find(siblings.begin(), siblings.end(), this);
    POURLUME_ASSERT(it != siblings.end(), "an object is in its parent's children, or a root of its scene");
    return it == siblings.end() ? -1 : static_cast<int>(it - siblings.begin());
}

void GameObject::SetSiblingIndex(int index) {
    std::vector<GameObject*>& siblings = parent != nullptr ? parent->children : scene->roots;
    const auto it = std::find(siblings.begin(), siblings.end(), this);
    POURLUME_ASSERT(it != siblings.end(), "an object is in its parent's children, or a root of its scene");
    if (it == siblings.end()) {
        return;
    }
    siblings.erase(it);
    // The object is already out of the list, so `index` is its final position. With [A, B, C],
    // moving A to 1 gives [B, A, C], and 1 << 30 clamps to 2, the last place.
    const int clamped = std::clamp(index, 0, static_cast<int>(siblings.size()));
    siblings.insert(siblings.begin() + clamped, this);
}

// Consumes one segment per round: "Panel/Title" first matches "Panel", then continues from that
// child with "Title". An empty path returns this object. There is no backtracking: if the first
// live "Panel" lacks "Title", a second "Panel" is not tried.
GameObject* GameObject::FindChild(std::string_view path) const {
    const GameObject* current = this;
    while (!path.empty()) {
        const std::size_t slash = path.find('/');
        const std::string_view segment = path.substr(0, slash);
        const GameObject* next = nullptr;
        for (const GameObject* child : current->children) {
            if (child->IsAlive() && child->GetName() == segment) {
                next = child;
                break;
            }
        }
        if (next == nullptr) {
            return nullptr;
        }
        current = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return const_cast<GameObject*>(current);
}

void GameObject::SetActive(bool value) {
    if (!IsAlive() || activeSelf == value) {
        return;
    }
    activeSelf = value;
    RecomputeActiveInHierarchy();
    RefreshSubtreeEnableStates();
}

// Relies on the parent's flag being current, which is why the recursion runs downwards. Under an
// inactive parent the result is false even when activeSelf is true.
void GameObject::RecomputeActiveInHierarchy() {
    activeInHierarchy = activeSelf && (parent == nullptr || parent->activeInHierarchy);
    for (GameObject* child : children) {
        child->RecomputeActiveInHierarchy();
    }
}

void GameObject::CollectSubtree(std::vector<GameObject*>& out) {
    out.push_back(this);
    for (GameObject* child : children) {
        child->CollectSubtree(out);
    }
}

// Raw pointers are enough for the subtree list because no hook runs while it is in use.
void GameObject::CollectComponentRefs(std::vector<Ref<Component>>& out) {
    std::vector<GameObject*> subtree;
    CollectSubtree(subtree);
    for (GameObject* object : subtree) {
        for (const auto& component : object->components) {
            if (component->IsAlive()) {
                out.emplace_back(component.get());
            }
        }
    }
}

void GameObject::RefreshSubtreeEnableStates() {
    std::vector<Ref<Component>> refs;
    CollectComponentRefs(refs);
    for (const Ref<Component>& ref : refs) {
        // An earlier hook in this loop may have destroyed this component; its ref then reads null
        // and it is skipped.
        if (Component* component = ref.Get()) {
            component->RefreshEnableState();
        }
    }
}

// The back pointer, ownership and scene registration are in place before Awake, so Awake can
// already reach its object and sibling components. Moving the unique_ptr leaves `raw` valid.
void GameObject::Attach(std::unique_ptr<Component> component) {
    Component* raw = component.get();
    raw->gameObject = this;
    raw->SetName(GetName());
    components.push_back(std::move(component));
    scene->RegisterComponent(raw);
    raw->Awake();
    // Awake may destroy its own component, which must then not be enabled.
    if (raw->IsAlive()) {
        raw->RefreshEnableState();
    }
}

void GameObject::DestroyNow() {
    // The whole subtree goes: disable hooks first, while everything still reads as alive,
    // then every object and component reads as absent at once.
    std::vector<GameObject*> subtree;
    CollectSubtree(subtree);
    std::vector<Ref<Component>> refs;
    CollectComponentRefs(refs);
    for (const Ref<Component>& ref : refs) {
        if (Component* component = ref.Get()) {
            // Set before the refresh so that RefreshEnableState already sees the flag.
            component->destroyHooked = true;
            component->RefreshEnableState();
        }
    }
    // The hooks may have added, moved or removed objects, so the subtree is collected afresh
    // before anything is marked dead.
    subtree.clear();
    CollectSubtree(subtree);
    for (GameObject* object : subtree) {
        for (const auto& component : object->components) {
            component->destroyHooked = true;
            component->StopAllRoutines();
            component->MarkDead();
        }
        object->MarkDead();
    }
    // Only the top object is queued; its descendants are still linked below it.
    scene->QueueDestroy(this);
}
