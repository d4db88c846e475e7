// An atlas: a list of entries by asset key, the atlas texture first and then its sprites:
//   { "entries": ["GUI/Atlas/Icons.png", "GUI/Sprite/Icon/SoundOnIcon.png", ...] }
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class SpriteAtlas {
public:
    explicit SpriteAtlas(std::vector<std::string> entryKeys) : entries(std::move(entryKeys)) {}

    static bool AcceptsExtension(std::string_view extension) { return extension == ".json"; }
    // Absent (logged) when the file has no list of entry keys.
    static std::shared_ptr<SpriteAtlas> LoadAsset(const std::filesystem::path& file);

    const std::vector<std::string>& Entries() const { return entries; }

private:
    std::vector<std::string> entries;
};
