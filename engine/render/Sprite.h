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
    // No picture is decoded, rasterised or drawn wider or taller than this many pixels, nor of
    // more pixels in all (32 MB; a 2160 x 3840 screen has a little less): the software renderer
    // scales a drawn quad through a surface of the quad's own size.
    static constexpr int MAX_RASTER_SIDE = 4096;
    static constexpr long long MAX_RASTER_PIXELS = 4096LL * 2048LL;

    ~Sprite();
    Sprite(const Sprite&) = delete;
    Sprite& operator=(const Sprite&) = delete;

    static bool AcceptsExtension(std::string_view extension) { return extension == ".svg" || extension == ".png"; }
    // Absent (logged) when the file cannot be read, does not decode, or declares a size past
    // the raster limits (an SVG must declare its size, by width and height or by its viewBox).
    static std::shared_ptr<Sprite> LoadAsset(const std::filesystem::path& file);
    static std::shared_ptr<Sprite> FromMemory(std::string bytes, bool svg, std::string_view what);
    // True when a picture of that many pixels a side (not a NaN) is within the raster limits.
    static bool FitsTheRasterLimits(float width, float height);

    // The size the file declares, in pixels (an SVG's width and height).
    Vector2 NativeSize() const { return nativeSize; }
    bool IsVector() const { return svg; }
    // A texture covering at least that many pixels (SVG) or the one texture (PNG), made for the
    // current renderer; absent when there is none, and when the size asked for is past the
    // raster limits (such a sprite is not drawn; logged once). An SVG is rasterised within them.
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
    bool toldTooLarge = false;
};
