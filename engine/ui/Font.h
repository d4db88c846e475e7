// A font asset: a TrueType file opened by SDL_ttf at each pixel size it is drawn at.
#pragma once

#include <SDL_ttf.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string_view>

class Font {
public:
    explicit Font(std::filesystem::path file) : path(std::move(file)) {}
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    static bool AcceptsExtension(std::string_view extension) { return extension == ".ttf" || extension == ".otf"; }
    static std::shared_ptr<Font> LoadAsset(const std::filesystem::path& file);

    // The face at that size, opened on first use; absent (logged once) when it cannot open.
    TTF_Font* AtSize(int pixelSize);
    const std::filesystem::path& Path() const { return path; }

private:
    std::filesystem::path path;
    std::map<int, TTF_Font*> faces;
    bool failed = false;
};
