// Sprite decoding and the per-size texture cache.
#include "engine/render/Sprite.h"

#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>

#include "engine/core/Log.h"
#include "engine/render/RenderTarget.h"

namespace {
// A few sizes per sprite cover a scale animation and a resize without unbounded memory.
constexpr std::size_t MAX_CACHED_SIZES = 4;
// Rasterized sizes are rounded up to these steps, so nearby sizes share a texture.
constexpr int SIZE_STEP = 16;
constexpr int MAX_PIXELS_PER_SIDE = 4096;

int RoundUpToStep(int pixels) { return std::clamp((pixels + SIZE_STEP - 1) / SIZE_STEP * SIZE_STEP, SIZE_STEP, MAX_PIXELS_PER_SIDE); }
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
    int width = 0;
    if (svg && nativeSize.x > 0 && nativeSize.y > 0) {
        // Keep the drawing's aspect and cover both sides of the quad it is drawn on.
        const float aspect = nativeSize.x / nativeSize.y;
        const float wanted = std::max(static_cast<float>(std::max(pixelWidth, 1)),
                                      static_cast<float>(std::max(pixelHeight, 1)) * aspect);
        width = RoundUpToStep(static_cast<int>(std::ceil(wanted)));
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
