// A scene object: name, active flag, parent and children in sibling order, a RectTransform and
// its components. The scene owns every object; others hold Ref<GameObject>.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/RectTransform.h"

class Scene;

class GameObject final : public Object {
public:
    // Makes an object in the active scene, under `parent` (or at the root), active.
    static GameObject* Create(std::string name, GameObject* parent = nullptr);
    ~GameObject() override;

    RectTransform& Transform() { return transform; }
    const RectTransform& Transform() const { return transform; }
    Scene* GetScene() const { return scene; }

    // Hierarchy. Children include destroyed ones until the end of the frame (so loops that
    // destroy children while walking the list stay valid); the finders skip them.
    GameObject* GetParent() const { return parent; }
    const std::vector<GameObject*>& GetChildren() const { return children; }
    int GetChildCount() const { return static_cast<int>(children.size()); }
    GameObject* GetChild(int index) const;
    // Moves the object under `newParent` (or to the root for nullptr) as its last child,
    // keeping local position, rotation and scale. Refused when it would create a cycle.
    void SetParent(GameObject* newParent);
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsLastSibling() { SetSiblingIndex(1 << 30); }
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    bool IsChildOf(const GameObject* ancestor) const;
    // A descendant by path of child names joined by "/"; the first live match at each step.
    GameObject* FindChild(std::string_view path) const;

    bool ActiveSelf() const { return activeSelf; }
    bool ActiveInHierarchy() const { return activeInHierarchy; }
    // Runs the enable or disable hooks of everything below whose state changes.
    void SetActive(bool value);

    // Survives scene changes. Only meaningful for root objects.
    void DontDestroyOnLoad() { surviveSceneChange = true; }
    bool SurvivesSceneChange() const { return surviveSceneChange; }

    template <class T, class... Args>
    T* AddComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>);
        auto component = std::unique_ptr<T>(new T(std::forward<Args>(args)...));
        T* raw = component.get();
        Attach(std::move(component));
        return raw;
    }
    // The first live component of type T (or derived) on this object.
    template <class T>
    T* GetComponent() const {
        for (const auto& c : components) {
            if (c->IsAlive()) {
                if (auto* typed = dynamic_cast<T*>(c.get())) {
                    return typed;
                }
            }
        }
        return nullptr;
    }
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!IsAlive() || (!includeInactive && !activeInHierarchy)) {
            return nullptr;
        }
        if (T* own = GetComponent<T>()) {
            return own;
        }
        for (GameObject* child : children) {
            if (T* found = child->GetComponentInChildren<T>(includeInactive)) {
                return found;
            }
        }
        return nullptr;
    }
    // Every component of type T in this object and below, in pre-order.
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> found;
        CollectComponents<T>(includeInactive, found);
        return found;
    }
    const std::vector<std::unique_ptr<Component>>& GetComponents() const { return components; }

private:
    friend class Scene;
    friend class Component;

    GameObject(std::string name, Scene* owner);
    void DestroyNow() override;
    void Attach(std::unique_ptr<Component> component);
    void RecomputeActiveInHierarchy();
    void CollectSubtree(std::vector<GameObject*>& out);
    // Every live component of the subtree (pre-order) as refs, so hooks may change the tree.
    void CollectComponentRefs(std::vector<Ref<Component>>& out);
    void RefreshSubtreeEnableStates();
    void DetachFromParent();

    template <class T>
    void CollectComponents(bool includeInactive, std::vector<T*>& out) const {
        if (!IsAlive() || (!includeInactive && !activeInHierarchy)) {
            return;
        }
        for (const auto& c : components) {
            if (c->IsAlive()) {
                if (auto* typed = dynamic_cast<T*>(c.get())) {
                    out.push_back(typed);
                }
            }
        }
        for (GameObject* child : children) {
            child->CollectComponents<T>(includeInactive, out);
        }
    }

    Scene* scene;
    RectTransform transform;
    GameObject* parent = nullptr;
    std::vector<GameObject*> children;
    std::vector<std::unique_ptr<Component>> components;
    bool activeSelf = true;
    bool activeInHierarchy = true;
    bool surviveSceneChange = false;
};

template <class T>
T* Component::GetComponent() const {
    return gameObject != nullptr ? gameObject->GetComponent<T>() : nullptr;
}
