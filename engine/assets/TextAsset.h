// A text file shipped with the game (JSON data, tables, recipes).
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

class TextAsset {
public:
    explicit TextAsset(std::string content) : text(std::move(content)) {}
    const std::string& Text() const { return text; }

    static bool AcceptsExtension(std::string_view extension);
    // Absent (logged) when the file cannot be read or exceeds the size limit.
    static std::shared_ptr<TextAsset> LoadAsset(const std::filesystem::path& file);

    // Shipped text is small; anything larger is a broken or hostile file.
    static constexpr std::uintmax_t MAX_BYTES = 32u * 1024u * 1024u;

private:
    std::string text;
};
