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
    // So are templates of more nodes (the largest screen has 45).
    static constexpr int MAX_NODES = 4096;
    // Rect numbers are brought into these bounds when the template loads (shipped ones stay far
    // inside: sizes up to 1120, positions up to 900, scales up to 1).
    static constexpr float MAX_RECT_SIZE = 4096;
    static constexpr float MAX_RECT_POSITION = 100000;
    static constexpr float MAX_RECT_SCALE = 16;
    static constexpr float MAX_RECT_ROTATION = 3600;
    // Anchors and pivot.
    static constexpr float MAX_RECT_ANCHOR = 8;

    explicit ObjectTemplate(nlohmann::json rootNode) : root(std::move(rootNode)) {}

    static bool AcceptsExtension(std::string_view extension) { return extension == ".json"; }
    // Absent (logged) for unreadable or malformed files, and for trees too deep or too large.
    static std::shared_ptr<ObjectTemplate> LoadAsset(const std::filesystem::path& file);
    static std::shared_ptr<ObjectTemplate> FromText(std::string_view text, std::string_view what);

    // Builds the tree under `parent` (or at the root) and returns its root object, whose active
    // state is the template's. All objects exist before any component is added, and components
    // are added in pre-order before the root takes its active state, so creation hooks see the
    // whole tree and enable hooks run once, after it is complete.
    GameObject* Instantiate(GameObject* parent) const;

    const nlohmann::json& Root() const { return root; }

private:
    // Checks the node and those below it, counting them in `nodes`; brings their rect numbers
    // into range (each change logged with `what`).
    static bool CheckNode(nlohmann::json& node, int depth, int& nodes, std::string_view what,
                          std::string& problem);

    nlohmann::json root;
};
