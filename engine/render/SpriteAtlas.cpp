// Reading an atlas's entry list.
#include "engine/render/SpriteAtlas.h"

#include <nlohmann/json.hpp>

#include "engine/assets/TextAsset.h"
#include "engine/core/Log.h"

// Turns a JSON text asset into a SpriteAtlas, all or nothing: the keys are copied in file order,
// and one entry that is not a string rejects the whole list. An empty array is accepted and gives
// an atlas without keys.
std::shared_ptr<SpriteAtlas> SpriteAtlas::LoadAsset(const std::filesystem::path& file) {
    const std::shared_ptr<TextAsset> text = TextAsset::LoadAsset(file);
    if (text == nullptr) {
        return nullptr;
    }
    const nlohmann::json root = nlohmann::json::parse(text->Text(), nullptr, false);
    // Parsing runs with exceptions off, so malformed text arrives here as a discarded value and
    // fails is_object. The contains test must come first, because operator[] on a const object
    // requires the key to exist.
    if (!root.is_object() || !root.contains("entries") || !root["entries"].is_array()) {
        Log::Error("Sprite atlas " + file.string() + " has no \"entries\" list");
        return nullptr;
    }
    std::vector<std::string> keys;
    for (const nlohmann::json& entry : root["entries"]) {
        if (!entry.is_string()) {
            Log::Error("Sprite atlas " + file.string() + " has an entry that is not an asset key");
            return nullptr;
        }
        keys.push_back(entry.get<std::string>());
    }
    return std::make_shared<SpriteAtlas>(std::move(keys));
}
