// Base of the managers: one registered component per class, living on a scene object that
// survives scene changes. Reached through Instance(), which finds or creates it on first use.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Scene.h"
#include "engine/core/TypeName.h"

template <class T>
class SceneSingleton : public Component {
public:
    // The registered T; found in the scene or made on a new object named after T when absent.
    // Main thread only. Absent (nullptr) only when there is no scene at all.
    static T* Instance() {
        if (T* registered = _instance.Get()) {
            return registered;
        }
        Scene* scene = Scene::Active();
        if (scene == nullptr) {
            return nullptr;
        }
        if (T* found = scene->FindComponent<T>(true)) {
            _instance = found;
            return found;
        }
        GameObject* holder = GameObject::Create(TypeName<T>());
        holder->DontDestroyOnLoad();
        T* made = holder->AddComponent<T>();
        if (_instance.Get() == nullptr) {
            _instance = made;
        }
        return _instance.Get();
    }

    // Whether a live instance is registered, without creating one.
    static bool HasInstance() { return static_cast<bool>(_instance); }

protected:
    // The creation hook. A derived manager with its own creation work calls this first and
    // stops when the component is no longer alive (it was a duplicate and has been destroyed).
    void Awake() override {
        GetGameObject()->DontDestroyOnLoad();
        T* self = static_cast<T*>(this);
        if (T* registered = _instance.Get(); registered != nullptr && registered != self) {
            Object::Destroy(GetGameObject());
            return;
        }
        _instance = self;
    }

private:
    static inline Ref<T> _instance;
};
