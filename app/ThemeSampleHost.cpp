// Nine pooled tubes, one per theme, in three rows of three on the level play background.
#include "app/ThemeSampleHost.h"

#include "engine/assets/ObjectTemplate.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "framework/ObjectPoolMgr.h"
#include "framework/ResMgr.h"
#include "puzzle/Controller_Container.h"
#include "puzzle/Model_Container.h"
#include "puzzle/Model_Content.h"
#include "puzzle/UICtrl_Container.h"

namespace {

// The play area without its level: the background, with the level badge and buttons hidden.
constexpr const char* BACKGROUND_PATH = "GameElement/Prefab/LevelPlayArea";

}  // namespace

// Returns null when the template is missing or cannot be instantiated. Otherwise the host is
// attached to the instantiated background itself, and BuildSamples then finds its place through
// that object.
ThemeSampleHost* ThemeSampleHost::Open() {
    const std::shared_ptr<ObjectTemplate> area = ResMgr::Instance()->GetAssetCache<ObjectTemplate>(BACKGROUND_PATH);
    if (area == nullptr) {
        Log::Error("The theme sample cannot be built: the play background's template is missing");
        return nullptr;
    }
    Scene* scene = Scene::Active();
    GameObject* canvas = scene != nullptr ? scene->FindObject("CanvasExpand") : nullptr;
    GameObject* root = area->Instantiate(canvas);
    if (root == nullptr) {
        return nullptr;
    }
    // PH_Map has to stay active because BuildSamples hangs the tubes under it; its sibling nodes
    // are only switched off, not destroyed.
    for (GameObject* child : root->GetChildren()) {
        if (child->GetName() != "PH_Map") {
            child->SetActive(false);
        }
    }
    auto* host = root->AddComponent<ThemeSampleHost>();
    host->BuildSamples();
    return host;
}

void ThemeSampleHost::BuildSamples() {
    GameObject* map = GetGameObject()->FindChild("PH_Map");
    GameObject* parent = map != nullptr ? map : GetGameObject();
    using ColorType = Model_MapInfo::ColorType;
    // Four colours for a capacity of four, so the tubes are full.
    const Model_MapInfo::ContainerMap layers{
        SAMPLE_CAPACITY, {ColorType::TYPE_6, ColorType::TYPE_3, ColorType::TYPE_4, ColorType::TYPE_1}};
    const int themes = Model_Content::GetThemeNum();
    // Index i fills the grid row by row. For i = 5, row is 1 and column is 2, so x = (2 - 1) * 230
    // = 230 and y = (0.5 - 1) * 520 - 40 = -300. The three rows stand at y = 220, -300 and -820.
    for (int i = 0; i < themes; ++i) {
        Controller_Container* container = nullptr;
        UICtrl_Container* view = nullptr;
        ObjectPoolMgr::Instance()->GetObjWithComponent(Model_Container::PATH, Model_Container::NAME, parent,
                                                       container, view);
        // Without a container from the pool the loop ends early; samples then holds just the tubes
        // built so far, so callers cannot count on one per theme.
        if (container == nullptr) {
            return;
        }
        const int row = i / 3;
        const int column = i % 3;
        // Tubes stand on their bottom centre: rows go down from above the middle.
        const Vector3 slot{(static_cast<float>(column) - 1) * COLUMN_PITCH,
                           (0.5f - static_cast<float>(row)) * ROW_PITCH - 40, 0};
        // Theme values start at 1 while i starts at 0, hence i + 1.
        container->Init(slot, layers, static_cast<Model_Content::ThemeType>(i + 1), false, 0);
        container->IgnoreRaycastTarget();
        samples.emplace_back(container);
    }
}
