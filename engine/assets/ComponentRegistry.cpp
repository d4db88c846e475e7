// The name -> factory table behind object templates.
#include "engine/assets/ComponentRegistry.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

// Keeps one table from component type name to factory, which Register fills and Create consults to
// build a template's components. The table is a function-local static, built on first use, so
// registering from another file's static initializer also works.
std::unordered_map<std::string, ComponentRegistry::Factory>& ComponentRegistry::Factories() {
    static std::unordered_map<std::string, Factory> factories;
    return factories;
}

void ComponentRegistry::Register(const std::string& typeName, Factory factory) {
    // Registering a name again replaces its earlier factory.
    Factories()[typeName] = std::move(factory);
}

bool ComponentRegistry::Has(const std::string& typeName) { return Factories().count(typeName) != 0; }

Component* ComponentRegistry::Create(const std::string& typeName, GameObject& object, const nlohmann::json& fields) {
    const auto it = Factories().find(typeName);
    if (it == Factories().end()) {
        Log::Warning("Template node " + object.GetName() + " names the unknown component type " + typeName);
        return nullptr;
    }
    return it->second(object, fields);
}
