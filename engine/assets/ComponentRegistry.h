// Component types by name, so that object templates (JSON node trees) can name the
// components of each node. Each type is registered once at start-up with a factory that adds
// the component to an object and reads its fields.
#pragma once

#include <nlohmann/json.hpp>

#include <functional>
#include <string>
#include <unordered_map>

class Component;
class GameObject;

class ComponentRegistry {
public:
    using Factory = std::function<Component*(GameObject& object, const nlohmann::json& fields)>;

    static void Register(const std::string& typeName, Factory factory);
    static bool Has(const std::string& typeName);
    // Adds the named component to `object`; absent (logged) for an unknown type.
    static Component* Create(const std::string& typeName, GameObject& object, const nlohmann::json& fields);

private:
    static std::unordered_map<std::string, Factory>& Factories();
};
