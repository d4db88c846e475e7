// Sprite decoding and the per-size texture cache.
#include "engine/render/Sprite.h"

#include <SDL_image.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <sstream>
#include <string_view>

#include "engine/core/Log.h"
#include "engine/render/RenderTarget.h"

namespace {
// A few sizes per sprite cover a scale animation and a resize without unbounded memory.
constexpr std::size_t MAX_CACHED_SIZES = 4;
// Rasterized sizes are rounded up to these steps, so nearby sizes share a texture.
constexpr int SIZE_STEP = 16;

int RoundUpToStep(int pixels) {
    return std::clamp((pixels + SIZE_STEP - 1) / SIZE_STEP * SIZE_STEP, SIZE_STEP, Sprite::MAX_RASTER_SIDE);
}

// A number of an SVG attribute: plain or in pixels ("128", "128px"); nullopt for other units.
std::optional<double> SvgLength(std::string_view text) {
    while (!text.empty() && text.front() == ' ') {
        text.remove_prefix(1);
    }
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    std::string_view unit(end, static_cast<std::size_t>(text.data() + text.size() - end));
    while (!unit.empty() && unit.back() == ' ') {
        unit.remove_suffix(1);
    }
    if (error != std::errc() || !std::isfinite(value) || (!unit.empty() && unit != "px")) {
        return std::nullopt;
    }
    return value;
}

// The size an SVG declares in its root tag, as the decoder takes it: width and height, else the
// viewBox's; nullopt when it declares none that can be read here.
std::optional<Vector2> SvgDeclaredSize(std::string_view svg) {
    const std::size_t open = svg.find("<svg");
    const std::size_t close = open == std::string_view::npos ? open : svg.find('>', open);
    if (close == std::string_view::npos) {
        return std::nullopt;
    }
    const std::string_view tag = svg.substr(open + 4, close - open - 4);
    const auto attribute = [tag](std::string_view name) -> std::optional<std::string_view> {
        for (std::size_t at = tag.find(name); at != std::string_view::npos; at = tag.find(name, at + 1)) {
            const bool wholeName =
                at > 0 && (tag[at - 1] == ' ' || tag[at - 1] == '\n' || tag[at - 1] == '\t');
            std::size_t i = at + name.size();
            while (i < tag.size() && tag[i] == ' ') {
                ++i;
            }
            if (!wholeName || i >= tag.size() || tag[i] != '=') {
                continue;
            }
            for (++i; i < tag.size() && tag[i] == ' '; ++i) {
            }
            if (i >= tag.size() || (tag[i] != '"' && tag[i] != '\'')) {
                return std::nullopt;
            }
            const std::size_t end = tag.find(tag[i], i + 1);
            return end == std::string_view::npos ? std::nullopt
                                                 : std::optional(tag.substr(i + 1, end - i - 1));
        }
        return std::nullopt;
    };
    const auto width = attribute("width");
    const auto height = attribute("height");
    if (width && height) {
        const auto w = SvgLength(*width);
        const auto h = SvgLength(*height);
        if (w && h) {
            return Vector2(static_cast<float>(std::min(*w, 1e9)), static_cast<float>(std::min(*h, 1e9)));
        }
    }
    if (const auto box = attribute("viewBox")) {
        std::string numbers(*box);
        std::replace(numbers.begin(), numbers.end(), ',', ' ');
        std::istringstream in(numbers);
        double x = 0, y = 0, w = 0, h = 0;
        if (in >> x >> y >> w >> h && std::isfinite(w) && std::isfinite(h)) {
            return Vector2(static_cast<float>(std::min(w, 1e9)), static_cast<float>(std::min(h, 1e9)));
        }
    }
    return std::nullopt;
}

// The width and height in a PNG's header chunk; nullopt when the bytes do not start like a PNG.
std::optional<Vector2> PngDeclaredSize(std::string_view png) {
    static constexpr std::string_view SIGNATURE("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR", 16);
    if (png.size() < 24 || png.substr(0, SIGNATURE.size()) != SIGNATURE) {
        return std::nullopt;
    }
    const auto big = [png](std::size_t at) {
        std::uint32_t value = 0;
        for (std::size_t i = 0; i < 4; ++i) {
            value = value << 8 | static_cast<unsigned char>(png[at + i]);
        }
        return static_cast<float>(value);
    };
    return Vector2(big(16), big(20));
}

}  // namespace

Sprite::Sprite(std::string fileBytes, bool isSvg, std::string spriteName)
    : bytes(std::move(fileBytes)), svg(isSvg), name(std::move(spriteName)) {}

Sprite::~Sprite() { DropTextures(); }

void Sprite::DropTextures() {
    // Textures of an earlier renderer were freed with it.
    if (generation == RenderTarget::Generation()) {
        for (Cached& cached : textures) {
            SDL_DestroyTexture(cached.texture);
        }
    }
    textures.clear();
}

bool Sprite::FitsTheRasterLimits(float width, float height) {
    return width <= static_cast<float>(MAX_RASTER_SIDE) && height <= static_cast<float>(MAX_RASTER_SIDE) &&
           static_cast<double>(width) * static_cast<double>(height) <= static_cast<double>(MAX_RASTER_PIXELS);
}

std::shared_ptr<Sprite> Sprite::LoadAsset(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        Log::Error("Cannot open the sprite " + file.string());
        return nullptr;
    }
    std::ostringstream content;
    content << in.rdbuf();
    return FromMemory(content.str(), file.extension() == ".svg", file.string());
}

std::shared_ptr<Sprite> Sprite::FromMemory(std::string bytes, bool svg, std::string_view what) {
    // Checked before decoding: the decoder allocates the whole declared size at once.
    const std::optional<Vector2> declared = svg ? SvgDeclaredSize(bytes) : PngDeclaredSize(bytes);
    if (!declared && svg) {
        Log::Error("Cannot decode the sprite " + std::string(what) +
                   ": it declares no size (width and height, or viewBox)");
        return nullptr;
    }
    if (declared && !FitsTheRasterLimits(declared->x, declared->y)) {
        Log::Error("Refusing the sprite " + std::string(what) + ": it declares " +
                   std::to_string(static_cast<long long>(declared->x)) + " x " +
                   std::to_string(static_cast<long long>(declared->y)) + " pixels, larger than " +
                   std::to_string(MAX_RASTER_SIDE) + " a side or " + std::to_string(MAX_RASTER_PIXELS) +
                   " in all");
        return nullptr;
    }
    auto sprite = std::shared_ptr<Sprite>(new Sprite(std::move(bytes), svg, std::string(what)));
    SDL_RWops* source = SDL_RWFromConstMem(sprite->bytes.data(), static_cast<int>(sprite->bytes.size()));
    SDL_Surface* probe = svg ? IMG_LoadSVG_RW(source) : IMG_LoadPNG_RW(source);
    SDL_RWclose(source);
    if (probe == nullptr) {
        Log::Error("Cannot decode the sprite " + std::string(what) + ": " + IMG_GetError());
        return nullptr;
    }
    sprite->nativeSize = {static_cast<float>(probe->w), static_cast<float>(probe->h)};
    SDL_FreeSurface(probe);
    return sprite;
}

SDL_Surface* Sprite::Rasterize(int pixelWidth) const {
    SDL_RWops* source = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    SDL_Surface* surface = svg ? IMG_LoadSizedSVG_RW(source, pixelWidth, 0) : IMG_LoadPNG_RW(source);
    SDL_RWclose(source);
    return surface;
}

SDL_Texture* Sprite::TextureFor(int pixelWidth, int pixelHeight) {
    SDL_Renderer* renderer = RenderTarget::Renderer();
    if (renderer == nullptr) {
        return nullptr;
    }
    if (generation != RenderTarget::Generation()) {
        textures.clear();
        generation = RenderTarget::Generation();
    }
    // A negative size is a quad drawn mirrored, just as large.
    if (!FitsTheRasterLimits(static_cast<float>(std::llabs(static_cast<long long>(pixelWidth))),
                             static_cast<float>(std::llabs(static_cast<long long>(pixelHeight))))) {
        if (!toldTooLarge) {
            toldTooLarge = true;
            Log::Warning("The sprite " + name + " is drawn " + std::to_string(pixelWidth) + " x " +
                         std::to_string(pixelHeight) + " pixels, larger than " +
                         std::to_string(MAX_RASTER_SIDE) + " a side or " + std::to_string(MAX_RASTER_PIXELS) +
                         " in all; it is not drawn at that size");
        }
        return nullptr;
    }
    int width = 0;
    if (svg && nativeSize.x > 0 && nativeSize.y > 0) {
        // Keep the drawing's aspect and cover both sides of the quad it is drawn on, within the
        // limit on both sides.
        const float aspect = nativeSize.x / nativeSize.y;
        const float wanted = std::max(static_cast<float>(std::max(pixelWidth, 1)),
                                      static_cast<float>(std::max(pixelHeight, 1)) * aspect);
        const float byArea = std::sqrt(static_cast<float>(MAX_RASTER_PIXELS) * aspect);
        const float widest =
            std::min({static_cast<float>(MAX_RASTER_SIDE),
                      std::floor(static_cast<float>(MAX_RASTER_SIDE) * aspect), std::floor(byArea)});
        width = std::min(RoundUpToStep(static_cast<int>(std::ceil(wanted))),
                         std::max(1, static_cast<int>(widest)));
    }
    for (auto it = textures.begin(); it != textures.end(); ++it) {
        if (!svg || it->width == width) {
            textures.splice(textures.begin(), textures, it);
            return textures.front().texture;
        }
    }
    SDL_Surface* surface = Rasterize(width);
    if (surface == nullptr) {
        Log::Error("Cannot rasterize the sprite " + name + ": " + IMG_GetError());
        return nullptr;
    }
    SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer, surface);
    const int madeWidth = surface->w;
    const int madeHeight = surface->h;
    SDL_FreeSurface(surface);
    if (texture == nullptr) {
        Log::Error("Cannot make a texture for " + name + ": " + SDL_GetError());
        return nullptr;
    }
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
    textures.push_front({svg ? width : madeWidth, madeHeight, texture});
    while (textures.size() > MAX_CACHED_SIZES) {
        SDL_DestroyTexture(textures.back().texture);
        textures.pop_back();
    }
    return texture;
}
