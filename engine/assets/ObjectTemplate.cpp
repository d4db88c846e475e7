// Template checking at load time and instantiation into scene objects.
#include "engine/assets/ObjectTemplate.h"

#include <algorithm>
#include <fstream>
#include <sstream>
#include <vector>

#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/JsonDocument.h"
#include "engine/assets/TextAsset.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace {

// Leaves `out` untouched on failure, which ApplyRect relies on for the anchors. Elements after the
// second are ignored, so ReadVector3 can use this for the first two of its three.
bool ReadVector2(const nlohmann::json& rect, const char* key, Vector2& out) {
    const auto it = rect.find(key);
    if (it == rect.end() || !it->is_array() || it->size() < 2 || !(*it)[0].is_number() || !(*it)[1].is_number()) {
        return false;
    }
    out = {(*it)[0].get<float>(), (*it)[1].get<float>()};
    return true;
}

// The third element is optional: a position [5, 6] gets z 0 and a scale [2, 2] gets z 1, as
// ApplyRect passes those defaults.
bool ReadVector3(const nlohmann::json& rect, const char* key, Vector3& out, float defaultZ) {
    Vector2 xy;
    if (!ReadVector2(rect, key, xy)) {
        return false;
    }
    // The lookup by [] on a const object needs the key to exist, which the successful ReadVector2
    // has just shown.
    const auto& value = rect[key];
    const float z = value.size() >= 3 && value[2].is_number() ? value[2].get<float>() : defaultZ;
    out = {xy.x, xy.y, z};
    return true;
}

void ApplyRect(const nlohmann::json& node, RectTransform& transform) {
    const auto it = node.find("rect");
    if (it == node.end() || !it->is_object()) {
        return;
    }
    const nlohmann::json& rect = *it;
    // SetAnchors takes both anchors together, so they start from the transform's current values; a
    // rect that gives only one of them keeps the other.
    Vector2 anchorMin = transform.AnchorMin();
    Vector2 anchorMax = transform.AnchorMax();
    ReadVector2(rect, "anchorMin", anchorMin);
    ReadVector2(rect, "anchorMax", anchorMax);
    transform.SetAnchors(anchorMin, anchorMax);
    Vector2 value;
    if (ReadVector2(rect, "pivot", value)) {
        transform.SetPivot(value);
    }
    if (ReadVector2(rect, "size", value)) {
        transform.SetSizeDelta(value);
    }
    Vector3 v3;
    if (ReadVector3(rect, "position", v3, 0)) {
        transform.SetLocalPosition(v3);
    }
    if (ReadVector3(rect, "scale", v3, 1)) {
        transform.SetLocalScale(v3);
    }
    if (const auto rotation = rect.find("rotation"); rotation != rect.end() && rotation->is_number()) {
        transform.SetLocalRotation(rotation->get<float>());
    }
}

// Clamps each number of the rect value `key` (a number or an array of them) into [-limit,
// limit], so that it also fits the float the engine keeps. Values of another shape are left for
// ApplyRect to ignore. JSON text holds no number that is not finite: the parser refuses it.
void BringIntoRange(nlohmann::json& rect, const char* key, float limit, const std::string& where) {
    // Edits the JSON tree in place while the template is being checked, so that instances later
    // read numbers already in range and the warning is not repeated for each instance.
    const auto it = rect.find(key);
    if (it == rect.end()) {
        return;
    }
    bool clamped = false;
    const auto clamp = [&clamped, limit](nlohmann::json& number) {
        if (!number.is_number()) {
            return;
        }
        // Compared as double, because a number like 1e300 is valid JSON but too large for a float.
        const double original = number.get<double>();
        const double inRange = std::clamp(original, -static_cast<double>(limit), static_cast<double>(limit));
        // Numbers within the limit are not rewritten and keep their JSON type. The flag gathers
        // all elements, so one key logs at most one line.
        if (inRange != original) {
            number = inRange;
            clamped = true;
        }
    };
    if (it->is_array()) {
        for (nlohmann::json& element : *it) {
            clamp(element);
        }
    } else {
        clamp(*it);
    }
    if (clamped) {
        Log::Warning(where + ": rect " + key + " is outside -" + std::to_string(static_cast<int>(limit)) +
                     ".." + std::to_string(static_cast<int>(limit)) + "; clamped");
    }
}

// Pairs a created object with the template node it came from, so that Instantiate can go back for
// the active flags and components once all objects exist. The node pointers point into the
// template's tree and must not outlive it.
struct Built {
    GameObject* object;
    const nlohmann::json* node;
};

// Creates the objects depth first and records a parent before its children, so the first entry of
// `built` is the top of the tree. Active flags and components are left to Instantiate.
void BuildObjects(const nlohmann::json& node, GameObject* parent, std::vector<Built>& built) {
    std::string name = "Node";
    if (const auto it = node.find("name"); it != node.end() && it->is_string()) {
        name = it->get<std::string>();
    }
    GameObject* object = GameObject::Create(std::move(name), parent);
    // A failed creation leaves out the node with everything below it. If that is the top node,
    // `built` stays empty and Instantiate returns null.
    if (object == nullptr) {
        return;
    }
    ApplyRect(node, object->Transform());
    built.push_back({object, &node});
    if (const auto children = node.find("children"); children != node.end() && children->is_array()) {
        for (const nlohmann::json& child : *children) {
            BuildObjects(child, object, built);
        }
    }
}

void BringRectIntoRange(nlohmann::json& rect, const std::string& where) {
    BringIntoRange(rect, "anchorMin", ObjectTemplate::MAX_RECT_ANCHOR, where);
    BringIntoRange(rect, "anchorMax", ObjectTemplate::MAX_RECT_ANCHOR, where);
    BringIntoRange(rect, "pivot", ObjectTemplate::MAX_RECT_ANCHOR, where);
    BringIntoRange(rect, "size", ObjectTemplate::MAX_RECT_SIZE, where);
    BringIntoRange(rect, "position", ObjectTemplate::MAX_RECT_POSITION, where);
    BringIntoRange(rect, "scale", ObjectTemplate::MAX_RECT_SCALE, where);
    BringIntoRange(rect, "rotation", ObjectTemplate::MAX_RECT_ROTATION, where);
}

}  // namespace

// Walks the tree depth first and stops at the first problem. Every failure sets `problem`, since
// FromText tests that text and not the returned value. `depth` belongs to one branch, while
// `nodes` is a single count shared by the whole walk.
bool ObjectTemplate::CheckNode(nlohmann::json& node, int depth, int& nodes, std::string_view what,
                               std::string& problem) {
    // The top node has depth 0, so a node at exactly MAX_DEPTH still passes. Testing before the
    // descent also bounds the recursion here and later in BuildObjects.
    if (depth > MAX_DEPTH) {
        problem = "nested deeper than " + std::to_string(MAX_DEPTH);
        return false;
    }
    if (++nodes > MAX_NODES) {
        problem = "more than " + std::to_string(MAX_NODES) + " nodes";
        return false;
    }
    if (!node.is_object()) {
        problem = "a node is not an object";
        return false;
    }
    // A rect that is not an object does not refuse the template; ApplyRect ignores it later.
    if (const auto rect = node.find("rect"); rect != node.end() && rect->is_object()) {
        const auto name = node.find("name");
        BringRectIntoRange(*rect,
                           "Object template " + std::string(what) + ": node " +
                               (name != node.end() && name->is_string() ? name->get<std::string>() : "Node"));
    }
    if (const auto children = node.find("children"); children != node.end()) {
        if (!children->is_array()) {
            problem = "\"children\" is not an array";
            return false;
        }
        for (nlohmann::json& child : *children) {
            if (!CheckNode(child, depth + 1, nodes, what, problem)) {
                return false;
            }
        }
    }
    if (const auto components = node.find("components"); components != node.end()) {
        if (!components->is_array()) {
            problem = "\"components\" is not an array";
            return false;
        }
        for (const nlohmann::json& component : *components) {
            // Instantiate reads "type" as a string without checking again and depends on this
            // test. Whether the type is registered is not checked here; ComponentRegistry::Create
            // logs an unknown one when an instance is built.
            if (!component.is_object() || !component.contains("type") || !component["type"].is_string()) {
                problem = "a component has no \"type\" name";
                return false;
            }
        }
    }
    return true;
}

std::shared_ptr<ObjectTemplate> ObjectTemplate::FromText(std::string_view text, std::string_view what) {
    // A node nests as an object in a children array, with its rect and components one and two
    // levels further in: four levels of JSON per node are plenty. The value budget allows every
    // node a few dozen numbers, the text budget a few hundred bytes of names and texts.
    const JsonDocument::Limits limits{4 * MAX_DEPTH, 10000, 64 * static_cast<std::size_t>(MAX_NODES),
                                      1u << 20};
    std::string problem;
    std::optional<nlohmann::json> root = JsonDocument::Parse(text, limits, problem);
    int nodes = 0;
    // A failed parse has already filled `problem`, so the single test below covers both kinds of
    // refusal, and past it `root` is known to hold a document.
    if (root) {
        CheckNode(*root, 0, nodes, what, problem);
    }
    if (!problem.empty()) {
        Log::Error("Object template " + std::string(what) + " refused: " + problem);
        return nullptr;
    }
    return std::make_shared<ObjectTemplate>(std::move(*root));
}

std::shared_ptr<ObjectTemplate> ObjectTemplate::LoadAsset(const std::filesystem::path& file) {
    const std::shared_ptr<TextAsset> text = TextAsset::LoadAsset(file);
    return text != nullptr ? FromText(text->Text(), file.string()) : nullptr;
}

GameObject* ObjectTemplate::Instantiate(GameObject* parent) const {
    std::vector<Built> built;
    BuildObjects(root, nullptr, built);
    if (built.empty()) {
        return nullptr;
    }
    GameObject* top = built.front().object;
    // Built inactive and detached, so that no enable hook sees a half-made tree.
    top->SetActive(false);
    // Starts at 1 because the top stays inactive until the very end. Only a boolean "active" is
    // applied; a node without one keeps the state it was created with.
    for (std::size_t i = 1; i < built.size(); ++i) {
        const auto active = built[i].node->find("active");
        if (active != built[i].node->end() && active->is_boolean()) {
            built[i].object->SetActive(active->get<bool>());
        }
    }
    // Runs as a separate pass, so that each factory finds all objects of the tree created, placed
    // and with their active flags set. Parents get their components before their children, in the
    // order the template lists them.
    for (const Built& entry : built) {
        // Only absence needs testing, as CheckNode has refused a "components" value that is not an
        // array.
        const auto components = entry.node->find("components");
        if (components == entry.node->end()) {
            continue;
        }
        for (const nlohmann::json& fields : *components) {
            // The result is not needed: an unknown type is logged and skipped, and the remaining
            // components are still added. The factory receives the whole entry, including its
            // "type" key.
            ComponentRegistry::Create(fields["type"].get<std::string>(), *entry.object, fields);
        }
    }
    // The parent is set before the top is switched on, so that activation happens with the
    // finished tree in its final place.
    top->SetParent(parent);
    const auto active = root.find("active");
    // The top becomes active unless the template says false outright: a missing "active" or one
    // that is not a boolean, such as 0, counts as true.
    top->SetActive(active == root.end() || !active->is_boolean() || active->get<bool>());
    return top;
}
