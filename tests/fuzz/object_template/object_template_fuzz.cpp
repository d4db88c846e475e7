// Fuzz target: an object template as a screen's file, read and then built into a scene with
// every component type the game registers reading its fields.
#include <cstddef>
#include <cstdint>
#include <memory>

#include "engine/assets/ObjectTemplate.h"
#include "engine/core/AppPaths.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "framework/TemplateComponents.h"
#include "puzzle/LiquidTemplateComponents.h"
#include "tests/fuzz/FuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool registered = [] {
        AppPaths::SetDataDir(POURLUME_DEFAULT_DATA_DIR);
        TemplateComponents::Register();
        LiquidTemplateComponents::Register();
        return true;
    }();
    (void)registered;
    const std::shared_ptr<ObjectTemplate> prefab = ObjectTemplate::FromText(FuzzInput::Text(data, size), "fuzz");
    if (prefab == nullptr) {
        return 0;
    }
    Scene scene;
    GameObject* canvas = GameObject::Create("Canvas");
    (void)prefab->Instantiate(canvas);
    return 0;
}
