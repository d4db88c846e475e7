// Building the starting scene.
#include "app/StartingScene.h"

#include "engine/core/GameObject.h"
#include "engine/render/Canvas.h"
#include "engine/render/CanvasScaler.h"
#include "framework/Model_UI.h"
#include "game/GameLaunch.h"
#include "screens/ScreenCatalog.h"
#include "screens/input/DeviceInputMgr.h"
#include "services/ServicesCatalog.h"

void StartingScene::Build() {
    ScreenCatalog::Register();
    ServicesCatalog::Register();
    GameObject* launch = GameObject::Create("GameLaunch");
    const auto makeCanvas = [](const char* name, CanvasScaler::ScaleMode mode) {
        GameObject* canvas = GameObject::Create(name);
        canvas->AddComponent<Canvas>()->SetSortingLayerName(Model_UI::SORTING_LAYER_NAME);
        canvas->AddComponent<CanvasScaler>()->SetMode(mode);
    };
    makeCanvas("CanvasExpand", CanvasScaler::ScaleMode::EXPAND);
    makeCanvas("CanvasMatchWidth", CanvasScaler::ScaleMode::MATCH_WIDTH);
    launch->AddComponent<GameLaunch>();
    // Keys and pads play from the first frame; on an object of its own, found again when the
    // scene is built twice.
    DeviceInputMgr::Instance();
}
