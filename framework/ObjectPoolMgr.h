// Hands out scene objects made from object templates and takes them back for reuse. Templates
// and idle lists are keyed by the object's name, not its path: the first template loaded for a
// name serves every later request for that name. Idle objects are never destroyed.
#pragma once

#include <deque>
#include <memory>
#include <string>
#include <unordered_map>

#include "engine/assets/ObjectTemplate.h"
#include "engine/core/GameObject.h"
#include "framework/SceneSingleton.h"

class Base_Controller;

class ObjectPoolMgr : public SceneSingleton<ObjectPoolMgr> {
public:
    // An idle object of that name (oldest first), or a new one from the template at `path`;
    // attached under `parent` with its local values kept. Absent when the template cannot load.
    GameObject* GetObj(const std::string& path, const std::string& name, GameObject* parent);
    // GetObj, then T and V attached when the object lacks them (their creation hooks run).
    template <class T, class V>
    GameObject* GetObjWithComponent(const std::string& path, const std::string& name, GameObject* parent,
                                    T*& component1, V*& component2) {
        component1 = nullptr;
        component2 = nullptr;
        GameObject* object = GetObj(path, name, parent);
        if (object == nullptr) {
            return nullptr;
        }
        component1 = object->GetComponent<T>();
        if (component1 == nullptr) {
            component1 = object->AddComponent<T>();
        }
        component2 = object->GetComponent<V>();
        if (component2 == nullptr) {
            component2 = object->AddComponent<V>();
        }
        return object;
    }
    // Files the object under its current name, inactive, below the pool's own object.
    void RecycleObj(GameObject* object);
    void RecycleGameCtrlObj(Base_Controller* controller);

    std::size_t IdleCount(const std::string& name) const;

private:
    std::unordered_map<std::string, std::shared_ptr<ObjectTemplate>> templateDict;
    std::unordered_map<std::string, std::deque<Ref<GameObject>>> objListDict;
};
