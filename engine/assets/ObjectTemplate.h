// An object template: a JSON node tree that instantiates into scene objects. A node:
//   { "name": "IMG_Panel", "active": true,
//     "rect": { "anchorMin": [x, y], "anchorMax": [x, y], "pivot": [x, y], "size": [w, h],
//               "position": [x, y] or [x, y, z], "rotation": degrees, "scale": [x, y] or [x, y, z] },
//     "components": [ { "type": "Image", ...fields of that component... } ],
//     "children": [ ...nodes... ] }
// Every key is optional; a missing rect value keeps the engine's default.
#pragma once

#include <nlohmann/json.hpp>

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

class GameObject;

class ObjectTemplate {
public:
    // Nodes nested deeper than this are refused when the template loads.
    static constexpr int MAX_DEPTH = 48;

    explicit ObjectTemplate(nlohmann::json rootNode) : root(std::move(rootNode)) {}

    static bool AcceptsExtension(std::string_view extension) { return extension == ".json"; }
    // Absent (logged) for unreadable, malformed or too deeply nested files.
    static std::shared_ptr<ObjectTemplate> LoadAsset(const std::filesystem::path& file);
    static std::shared_ptr<ObjectTemplate> FromText(std::string_view text, std::string_view what);

    // Builds the tree under `parent` (or at the root) and returns its root object, whose active
    // state is the template's. All objects exist before any component is added, and components
    // are added in pre-order before the root takes its active state, so creation hooks see the
    // whole tree and enable hooks run once, after it is complete.
    GameObject* Instantiate(GameObject* parent) const;

    const nlohmann::json& Root() const { return root; }

private:
    static bool CheckNode(const nlohmann::json& node, int depth, std::string& problem);

    nlohmann::json root;
};
