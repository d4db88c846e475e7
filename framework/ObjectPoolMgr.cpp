// Pool bookkeeping: idle lists by name, templates loaded once per name.
#include "framework/ObjectPoolMgr.h"

#include "engine/core/Log.h"
#include "framework/Base_Controller.h"
#include "framework/ResMgr.h"

// Objects circulate between callers and one deque per name: RecycleObj files them at the back, and
// GetObj takes them from the front, instantiating a template when no live one is left. The name an
// object bears on return decides its deque, so renaming a borrowed object changes which requests
// can get it back.
GameObject* ObjectPoolMgr::GetObj(const std::string& path, const std::string& name, GameObject* parent) {
    if (auto idle = objListDict.find(name); idle != objListDict.end()) {
        // Idle objects destroyed by someone else are dropped on the way.
        while (!idle->second.empty()) {
            GameObject* object = idle->second.front().Get();
            idle->second.pop_front();
            if (object != nullptr) {
                // Reparented while still inactive, so that whatever activation sets off already
                // sees the new parent.
                object->SetParent(parent);
                object->SetActive(true);
                return object;
            }
        }
    }
    // The lookup inserts an empty entry for a new name; the failure path below erases it, which
    // ends the reference, so nothing may use prefab after that.
    auto& prefab = templateDict[name];
    if (prefab == nullptr) {
        prefab = ResMgr::Instance()->GetAssetCache<ObjectTemplate>(path);
        if (prefab == nullptr) {
            templateDict.erase(name);
            return nullptr;
        }
    }
    GameObject* object = prefab->Instantiate(parent);
    if (object != nullptr) {
        // RecycleObj files by name, so the object must bear the requested name and not the
        // template's own to be found again by GetObj.
        object->SetName(name);
    }
    return object;
}

void ObjectPoolMgr::RecycleObj(GameObject* object) {
    if (object == nullptr || !object->IsAlive()) {
        return;
    }
    auto& idle = objListDict[object->GetName()];
    // Filing an object twice would hand the same object to two users later.
    for (const Ref<GameObject>& filed : idle) {
        if (filed.Get() == object) {
            Log::Warning("Object " + object->GetName() + " was recycled twice; the second time is ignored");
            return;
        }
    }
    object->SetParent(GetGameObject());
    object->SetActive(false);
    idle.emplace_back(object);
}

void ObjectPoolMgr::RecycleGameCtrlObj(Base_Controller* controller) {
    if (controller == nullptr || !controller->IsAlive()) {
        return;
    }
    controller->HandleOnRecycle();
    RecycleObj(controller->GetGameObject());
}

std::size_t ObjectPoolMgr::IdleCount(const std::string& name) const {
    // Looked up with find, so asking about an unknown name adds no empty list. Destroyed objects
    // still count until GetObj drops them.
    const auto it = objListDict.find(name);
    return it == objListDict.end() ? 0 : it->second.size();
}
