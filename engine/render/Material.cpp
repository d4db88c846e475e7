// Reading materials; a malformed parameter is logged and skipped, the rest still loads.
#include "engine/render/Material.h"

#include "engine/assets/JsonFieldReader.h"
#include "engine/assets/TextAsset.h"
#include "engine/core/Log.h"

namespace {

// Builds a Material from a JSON object, one group of parameters at a time. LoadAsset reads the
// text and parses it, then FromJson runs EachEntry over each group with a small reader that checks
// a value's type and stores it in the matching map. A reader answers false for a bad value, and
// EachEntry logs the entry's name and goes on to the next. Only a root that is not an object, or a
// text that does not load, gives a null material.
template <class F>
void EachEntry(const nlohmann::json& root, const char* group, std::string_view what, F&& read) {
    const auto it = root.find(group);
    // A group that is absent is normal and stays silent; one of the wrong type is logged and
    // passed over whole.
    if (it == root.end()) {
        return;
    }
    if (!it->is_object()) {
        Log::Warning("Material " + std::string(what) + ": \"" + group + "\" is not an object");
        return;
    }
    for (const auto& [name, value] : it->items()) {
        if (!read(name, value)) {
            Log::Warning("Material " + std::string(what) + ": " + group + "." + name + " has a bad value");
        }
    }
}

}  // namespace

std::shared_ptr<Material> Material::LoadAsset(const std::filesystem::path& file) {
    const std::shared_ptr<TextAsset> text = TextAsset::LoadAsset(file);
    if (text == nullptr) {
        return nullptr;
    }
    // The false argument turns parse exceptions off: broken text gives a discarded value, which
    // FromJson's is_object() test rejects and logs.
    const nlohmann::json root = nlohmann::json::parse(text->Text(), nullptr, false);
    return FromJson(root, file.string());
}

std::shared_ptr<Material> Material::FromJson(const nlohmann::json& root, std::string_view what) {
    if (!root.is_object()) {
        Log::Error("Material " + std::string(what) + " is not a JSON object");
        return nullptr;
    }
    auto material = std::make_shared<Material>(root.value("shader", std::string()));
    EachEntry(root, "floats", what, [&](const std::string& name, const nlohmann::json& v) {
        // The comma makes the expression true after the assignment, so a value of 0 still counts
        // as read. The type test runs first, so a bad value leaves no entry behind.
        return v.is_number() && (material->floats[name] = v.get<float>(), true);
    });
    EachEntry(root, "ints", what, [&](const std::string& name, const nlohmann::json& v) {
        // A number written with a fraction is held as a float, so 2.0 is turned away here as well
        // as 2.5.
        return v.is_number_integer() && (material->ints[name] = v.get<int>(), true);
    });
    EachEntry(root, "colors", what, [&](const std::string& name, const nlohmann::json& v) {
        Color color;
        return JsonFieldReader::ParseColor(v, color) && (material->colors[name] = color, true);
    });
    EachEntry(root, "floatArrays", what, [&](const std::string& name, const nlohmann::json& v) {
        if (!v.is_array()) {
            return false;
        }
        // Collected apart and moved in only once each element has passed: [1, "x", 3] leaves no
        // array at all rather than one holding just 1.
        std::vector<float> values;
        for (const nlohmann::json& e : v) {
            if (!e.is_number()) {
                return false;
            }
            values.push_back(e.get<float>());
        }
        material->floatArrays[name] = std::move(values);
        return true;
    });
    EachEntry(root, "colorArrays", what, [&](const std::string& name, const nlohmann::json& v) {
        if (!v.is_array()) {
            return false;
        }
        std::vector<Color> values;
        for (const nlohmann::json& e : v) {
            Color color;
            if (!JsonFieldReader::ParseColor(e, color)) {
                return false;
            }
            values.push_back(color);
        }
        material->colorArrays[name] = std::move(values);
        return true;
    });
    EachEntry(root, "textureScales", what, [&](const std::string& name, const nlohmann::json& v) {
        // The size test must stay ahead of v[0] and v[1], because indexing a const JSON array past
        // its end is undefined.
        if (!v.is_array() || v.size() != 2 || !v[0].is_number() || !v[1].is_number()) {
            return false;
        }
        material->textureScales[name] = {v[0].get<float>(), v[1].get<float>()};
        return true;
    });
    EachEntry(root, "textures", what, [&](const std::string& name, const nlohmann::json& v) {
        return v.is_string() && (material->textures[name] = v.get<std::string>(), true);
    });
    // The readers fill the maps without going through Put, so the revision is renewed by hand once
    // they are done.
    material->Touch();
    return material;
}
