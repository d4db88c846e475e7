// Opens and closes the screens by type. Every screen object comes from the object pool, lies
// under one of the two UI canvases, and is kept in the table of open screens until destroyed.
// The flow knows screens only by type: each screen's folder registers how to build it (its view
// and controller classes), so the layers below the screens never name a screen class.
#pragma once

#include <functional>
#include <map>
#include <set>

#include "engine/core/Log.h"
#include "framework/Model_UI.h"
#include "framework/ObjectPoolMgr.h"
#include "framework/SceneSingleton.h"

class UIMgr : public SceneSingleton<UIMgr> {
public:
    GameObject* MatchWidthCanvas() const { return matchWidthCanvas.Get(); }
    GameObject* ExpandCanvas() const { return expandCanvas.Get(); }

    using ScreenBuilder = std::function<GameObject*(UIMgr&, Model_UI::CanvasType)>;

    // How to build the screen of a type: with view V and controller C. A later registration of
    // the same type replaces the earlier one.
    template <class V, class C>
    static void RegisterScreen(Model_UI::UIType uiType) {
        ScreenBuilders()[uiType] = [uiType](UIMgr& manager, Model_UI::CanvasType canvasType) {
            return manager.CreatUI<V, C>(uiType, canvasType);
        };
    }
    static bool IsScreenRegistered(Model_UI::UIType uiType) { return ScreenBuilders().contains(uiType); }

    // Creates the screen of that type with its registered classes. A type nobody registered is
    // logged once per run and yields nothing, so the flow goes on without it.
    GameObject* CreatUI(Model_UI::UIType uiType, Model_UI::CanvasType canvasType);

    // Shows the screen of that type again when it exists (canvasType is then ignored);
    // otherwise builds it from its template under the canvas, view V first, then controller C.
    // A screen that is shown already stays as it is: its enable hooks (the opening animation,
    // listeners registered while shown) run only when a hidden screen is shown again.
    template <class V, class C>
    GameObject* CreatUI(Model_UI::UIType uiType, Model_UI::CanvasType canvasType) {
        auto& existing = Model_UI::Instance()->existUIObjDict;
        if (const auto it = existing.find(uiType); it != existing.end()) {
            if (GameObject* object = it->second.Get()) {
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
    static std::map<Model_UI::UIType, ScreenBuilder>& ScreenBuilders();

    std::set<Model_UI::UIType> reportedMissingScreens;
    Ref<GameObject> matchWidthCanvas;
    Ref<GameObject> expandCanvas;
};
