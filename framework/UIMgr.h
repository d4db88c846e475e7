// Opens and closes the screens by type. Every screen object comes from the object pool, lies
// under one of the two UI canvases, and is kept in the table of open screens until destroyed.
#pragma once

#include "engine/core/Log.h"
#include "framework/Model_UI.h"
#include "framework/ObjectPoolMgr.h"
#include "framework/SceneSingleton.h"

class UIMgr : public SceneSingleton<UIMgr> {
public:
    GameObject* MatchWidthCanvas() const { return matchWidthCanvas.Get(); }
    GameObject* ExpandCanvas() const { return expandCanvas.Get(); }

    // Shows the screen of that type again when it exists (canvasType is then ignored);
    // otherwise builds it from its template under the canvas, view V first, then controller C.
    template <class V, class C>
    GameObject* CreatUI(Model_UI::UIType uiType, Model_UI::CanvasType canvasType) {
        auto& existing = Model_UI::Instance()->existUIObjDict;
        if (const auto it = existing.find(uiType); it != existing.end()) {
            if (GameObject* object = it->second.Get()) {
                // A screen that is already shown is hidden and shown again, so that its enable
                // hooks (the opening animation) run again without registering listeners twice.
                object->SetActive(false);
                object->SetActive(true);
                return object;
            }
            existing.erase(it);
        }
        const auto info = Model_UI::GetUIInfo(uiType);
        if (!info) {
            Log::Error("No screen is defined for UI type " + std::to_string(static_cast<int>(uiType)));
            return nullptr;
        }
        GameObject* parent = canvasType == Model_UI::CanvasType::EXPAND ? expandCanvas.Get() : matchWidthCanvas.Get();
        V* view = nullptr;
        C* controller = nullptr;
        GameObject* object =
            ObjectPoolMgr::Instance()->GetObjWithComponent<V, C>(info->path, info->name, parent, view, controller);
        if (object != nullptr) {
            existing[uiType] = object;
        }
        return object;
    }

    // Hides the screen (it stays in the table) or destroys it (it is forgotten and not pooled).
    void RemoveUI(Model_UI::UIType uiType, bool isDestroy);
    bool GetUIExistState(Model_UI::UIType uiType) const;

protected:
    void Awake() override;

private:
    Ref<GameObject> matchWidthCanvas;
    Ref<GameObject> expandCanvas;
};
