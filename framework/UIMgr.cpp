// Finding the canvases and removing screens.
#include "framework/UIMgr.h"

#include "engine/core/Scene.h"

// Finds the two canvases at creation, then opens and closes screens by type. The untyped CreatUI
// looks up a registered builder, which calls the typed CreatUI back on this manager; the table in
// Model_UI is the shared record of screens. The base Awake must run first, as it may destroy this
// component as a duplicate.
void UIMgr::Awake() {
    SceneSingleton::Awake();
    if (!IsAlive()) {
        return;
    }
    Scene* scene = Scene::Active();
    matchWidthCanvas = scene->FindObject("CanvasMatchWidth");
    expandCanvas = scene->FindObject("CanvasExpand");
    if (!matchWidthCanvas || !expandCanvas) {
        Log::Error("UI Manager Load Canvas Failed");
    }
}

std::map<Model_UI::UIType, UIMgr::ScreenBuilder>& UIMgr::ScreenBuilders() {
    // Built on the first call, so screens may register even during static initialisation.
    static std::map<Model_UI::UIType, ScreenBuilder> builders;
    return builders;
}

GameObject* UIMgr::CreatUI(Model_UI::UIType uiType, Model_UI::CanvasType canvasType) {
    const auto builder = ScreenBuilders().find(uiType);
    if (builder == ScreenBuilders().end()) {
        // insert reports true only for a type not yet in the set, which limits the warning to one
        // per type.
        if (reportedMissingScreens.insert(uiType).second) {
            Log::Warning("No screen is built for UI type " + std::to_string(static_cast<int>(uiType)) +
                         " in this version; the game goes on without it");
        }
        return nullptr;
    }
    return builder->second(*this, canvasType);
}

void UIMgr::RemoveUI(Model_UI::UIType uiType, bool isDestroy) {
    auto& existing = Model_UI::Instance()->existUIObjDict;
    const auto it = existing.find(uiType);
    if (it == existing.end()) {
        return;
    }
    GameObject* object = it->second.Get();
    if (!isDestroy) {
        if (object != nullptr) {
            object->SetActive(false);
        }
        return;
    }
    // The object was fetched above because erasing invalidates the iterator.
    existing.erase(it);
    Object::Destroy(object);
}

bool UIMgr::GetUIExistState(Model_UI::UIType uiType) const {
    const auto& existing = Model_UI::Instance()->existUIObjDict;
    const auto it = existing.find(uiType);
    // An entry can outlive its object, so the reference is tested too. A hidden screen still
    // counts as existing.
    return it != existing.end() && it->second;
}
