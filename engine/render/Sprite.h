// A picture asset from an SVG file (rasterized at the size it is drawn, in steps so that an
// animation does not rasterize every frame) or a PNG file (one texture, scaled).
#pragma once

#include <SDL.h>

#include <cstdint>
#include <filesystem>
#include <list>
#include <memory>
#include <string>
#include <string_view>

#include "engine/math/Vector2.h"

class Sprite {
public:
    ~Sprite();
    Sprite(const Sprite&) = delete;
    Sprite& operator=(const Sprite&) = delete;

    static bool AcceptsExtension(std::string_view extension) { return extension == ".svg" || extension == ".png"; }
    // Absent (logged) when the file cannot be read or does not decode.
    static std::shared_ptr<Sprite> LoadAsset(const std::filesystem::path& file);
    static std::shared_ptr<Sprite> FromMemory(std::string bytes, bool svg, std::string_view what);

    // The size the file declares, in pixels (an SVG's width and height).
    Vector2 NativeSize() const { return nativeSize; }
    bool IsVector() const { return svg; }
    // A texture covering at least that many pixels (SVG) or the one texture (PNG), made for the
    // current renderer; absent when there is none.
    SDL_Texture* TextureFor(int pixelWidth, int pixelHeight);
    // Rasterizes to a new surface of about that width (tools and tests); the caller frees it.
    SDL_Surface* Rasterize(int pixelWidth) const;

private:
    Sprite(std::string fileBytes, bool isSvg, std::string name);

    struct Cached {
        int width;
        int height;
        SDL_Texture* texture;
    };
    void DropTextures();

    std::string bytes;
    bool svg;
    std::string name;
    Vector2 nativeSize;
    std::list<Cached> textures;  // most recently used first
    std::uint64_t generation = 0;
};
