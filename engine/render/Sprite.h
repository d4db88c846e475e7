// A picture asset from an SVG file (rasterized at exactly the size it is drawn once that size
// holds, in steps while it keeps changing so that an animation does not rasterize every frame)
// or a PNG file (one texture, scaled).
#pragma once

#include <SDL.h>

#include <cstdint>
#include <filesystem>
#include <list>
#include <memory>
#include <optional>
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

    // The size the file declares, in pixels (an SVG's width and height, read from its root tag
    // as the decoder reads them: each of width and height in any CSS unit at 96 dots an inch,
    // else the viewBox's; a percentage counts as not given).
    Vector2 NativeSize() const { return nativeSize; }
    // The size an SVG's root tag declares, as NativeSize reads it; nullopt when it declares none.
    static std::optional<Vector2> SvgDeclaredSize(std::string_view svg);
    bool IsVector() const { return svg; }
    // A texture for a quad of that many pixels, made for the current renderer: an SVG exactly
    // that size when it was drawn at that size before (or never drawn yet), else one covering it
    // in steps of a few pixels; the one texture of a PNG. Absent when there is none, and when
    // the size asked for is past the raster limits (such a sprite is not drawn; logged once).
    SDL_Texture* TextureFor(int pixelWidth, int pixelHeight);
    // Which texture TextureFor gives for that size, made if need be: its size and whether it is
    // exact (zeros when there is none). Within one frame the same size gives the same texture.
    struct TextureInfo {
        int width = 0;
        int height = 0;
        bool exact = false;
    };
    TextureInfo InfoFor(int pixelWidth, int pixelHeight);
    // Whether every texel of a texture this sprite made is fully opaque.
    bool IsOpaque(const SDL_Texture* texture) const;
    // A number no other sprite of this run has: what a drawing is made from, even when a sprite
    // is freed and another made at its address.
    std::uint64_t Serial() const { return serial; }
    // Rasterizes to a new surface of about that width (tools and tests); the caller frees it.
    SDL_Surface* Rasterize(int pixelWidth) const;
    // Rasterizes an SVG to a new surface of exactly that size, stretched when its proportions
    // differ; null for a PNG or a size past the limits. The caller frees it.
    SDL_Surface* RasterizeExact(int pixelWidth, int pixelHeight) const;

private:
    Sprite(std::string fileBytes, bool isSvg, std::string name);

    struct Cached {
        int width;
        int height;
        bool exact;  // rasterised at exactly width x height
        bool opaque;
        SDL_Texture* texture;
    };
    SDL_Texture* Keep(SDL_Surface* surface, int width, int height, bool exact);
    void DropTextures();

    std::string bytes;
    bool svg;
    std::string name;
    Vector2 nativeSize;
    std::list<Cached> textures;  // most recently used first
    // Sizes asked for that had no exact texture, most recent first: a size asked for again is
    // one that holds, and gets its exact texture.
    struct Asked {
        int width;
        int height;
        std::int64_t frame;  // when it was first asked for
    };
    std::list<Asked> askedSizes;
    std::uint64_t serial = 0;
    std::uint64_t generation = 0;
    bool toldTooLarge = false;
};
