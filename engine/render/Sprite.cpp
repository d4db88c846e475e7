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
#include <utility>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/render/RenderTarget.h"

namespace {
// A few sizes per sprite cover a scale animation and a resize without unbounded memory.
constexpr std::size_t MAX_CACHED_SIZES = 4;
// Rasterized sizes are rounded up to these steps, so nearby sizes share a texture.
constexpr int SIZE_STEP = 16;

int RoundUpToStep(int pixels) {
    return std::clamp((pixels + SIZE_STEP - 1) / SIZE_STEP * SIZE_STEP, SIZE_STEP, Sprite::MAX_RASTER_SIDE);
}

// CSS units as the decoder converts them, at 96 dots an inch.
constexpr double DOTS_PER_INCH = 96;

// A length of an SVG root attribute in pixels ("128", "128px", "2in", "10mm"), read as the
// decoder reads it: the number from the first character on, then a unit of two letters (or "%")
// right after it; anything else after the number leaves plain user units. nullopt for what does
// not start with a number, for zero and for a percentage or a font-relative unit (the decoder
// knows no font size and no parent at the root: all of these read as "not given").
std::optional<double> SvgLength(std::string_view text) {
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
    }
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    const std::string_view unit(end, static_cast<std::size_t>(text.data() + text.size() - end));
    if (error != std::errc() || !std::isfinite(value) || value == 0 || unit.starts_with("%") ||
        unit.starts_with("em") || unit.starts_with("ex")) {
        return std::nullopt;
    }
    static constexpr std::pair<std::string_view, double> UNITS[] = {
        {"px", 1},
        {"pt", DOTS_PER_INCH / 72},
        {"pc", DOTS_PER_INCH / 6},
        {"mm", DOTS_PER_INCH / 25.4},
        {"cm", DOTS_PER_INCH / 2.54},
        {"in", DOTS_PER_INCH},
    };
    for (const auto& [name, pixels] : UNITS) {
        if (unit.starts_with(name)) {
            return value * pixels;
        }
    }
    return value;
}

// The root tag's attributes (between "<svg" and ">"), or nullopt when there is no root tag.
std::optional<std::pair<std::size_t, std::size_t>> RootTag(std::string_view svg) {
    const std::size_t open = svg.find("<svg");
    const std::size_t close = open == std::string_view::npos ? open : svg.find('>', open);
    if (close == std::string_view::npos) {
        return std::nullopt;
    }
    return std::pair(open + 4, close);
}

// Where an attribute of a tag lies: from its name to past its closing quote, and its value.
struct AttributeSpan {
    std::size_t begin = 0;
    std::size_t end = 0;
    std::string_view value;
};

std::optional<AttributeSpan> FindAttribute(std::string_view tag, std::string_view name) {
    const auto space = [](char c) { return c == ' ' || c == '\n' || c == '\t' || c == '\r'; };
    for (std::size_t at = tag.find(name); at != std::string_view::npos; at = tag.find(name, at + 1)) {
        const bool wholeName = at > 0 && space(tag[at - 1]);
        std::size_t i = at + name.size();
        while (i < tag.size() && space(tag[i])) {
            ++i;
        }
        if (!wholeName || i >= tag.size() || tag[i] != '=') {
            continue;
        }
        for (++i; i < tag.size() && space(tag[i]); ++i) {
        }
        if (i >= tag.size() || (tag[i] != '"' && tag[i] != '\'')) {
            return std::nullopt;
        }
        const std::size_t end = tag.find(tag[i], i + 1);
        if (end == std::string_view::npos) {
            return std::nullopt;
        }
        return AttributeSpan{at, end + 1, tag.substr(i + 1, end - i - 1)};
    }
    return std::nullopt;
}

struct ViewBox {
    double x = 0, y = 0, width = 0, height = 0;
};

std::optional<ViewBox> ParseViewBox(std::string_view text) {
    std::string numbers(text);
    std::replace(numbers.begin(), numbers.end(), ',', ' ');
    std::istringstream in(numbers);
    ViewBox box;
    if (in >> box.x >> box.y >> box.width >> box.height && std::isfinite(box.x) && std::isfinite(box.y) &&
        std::isfinite(box.width) && std::isfinite(box.height)) {
        return box;
    }
    return std::nullopt;
}

// Writes a number as the decoder reads it back, exactly.
std::string Number(double value) {
    char buffer[64];
    const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
    return error == std::errc() ? std::string(buffer, end) : std::string("0");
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

namespace {

std::uint64_t nextSerial = 0;

// The declared size before it is rounded to whole pixels, with the viewBox when there is one.
struct SvgSizing {
    double width = 0;
    double height = 0;
    std::optional<ViewBox> box;
};

std::optional<SvgSizing> ReadSvgSizing(std::string_view svg) {
    const auto root = RootTag(svg);
    if (!root) {
        return std::nullopt;
    }
    const std::string_view tag = svg.substr(root->first, root->second - root->first);
    SvgSizing sizing;
    if (const auto box = FindAttribute(tag, "viewBox")) {
        sizing.box = ParseViewBox(box->value);
    }
    const auto side = [&](std::string_view name, double ViewBox::*boxSide) -> std::optional<double> {
        const auto attribute = FindAttribute(tag, name);
        const std::optional<double> length = attribute ? SvgLength(attribute->value) : std::nullopt;
        if (length) {
            return *length > 0 ? length : std::nullopt;
        }
        if (sizing.box && (*sizing.box).*boxSide > 0) {
            return (*sizing.box).*boxSide;
        }
        return std::nullopt;
    };
    const auto width = side("width", &ViewBox::width);
    const auto height = side("height", &ViewBox::height);
    if (!width || !height) {
        return std::nullopt;
    }
    sizing.width = std::min(*width, 1e9);
    sizing.height = std::min(*height, 1e9);
    return sizing;
}

}  // namespace

std::optional<Vector2> Sprite::SvgDeclaredSize(std::string_view svg) {
    const auto sizing = ReadSvgSizing(svg);
    if (!sizing) {
        return std::nullopt;
    }
    // The decoder's surface is the declared size rounded up to whole pixels.
    return Vector2(static_cast<float>(std::ceil(sizing->width)), static_cast<float>(std::ceil(sizing->height)));
}

Sprite::Sprite(std::string fileBytes, bool isSvg, std::string spriteName)
    : bytes(std::move(fileBytes)), svg(isSvg), name(std::move(spriteName)), serial(++nextSerial) {}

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
    if (svg) {
        // The size comes from the root tag alone: rasterising only to learn it would cost a
        // whole picture at its native size for every SVG at start-up.
        auto sprite = std::shared_ptr<Sprite>(new Sprite(std::move(bytes), svg, std::string(what)));
        sprite->nativeSize = *declared;
        return sprite;
    }
    auto sprite = std::shared_ptr<Sprite>(new Sprite(std::move(bytes), svg, std::string(what)));
    SDL_RWops* source = SDL_RWFromConstMem(sprite->bytes.data(), static_cast<int>(sprite->bytes.size()));
    SDL_Surface* probe = IMG_LoadPNG_RW(source);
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

SDL_Surface* Sprite::RasterizeExact(int pixelWidth, int pixelHeight) const {
    if (!svg || pixelWidth < 1 || pixelHeight < 1 ||
        !FitsTheRasterLimits(static_cast<float>(pixelWidth), static_cast<float>(pixelHeight))) {
        return nullptr;
    }
    const auto sizing = ReadSvgSizing(bytes);
    const auto root = RootTag(bytes);
    if (!sizing || !root) {
        return nullptr;
    }
    // The root tag says the new size itself: the decoder then makes a surface of exactly that
    // size and fits the drawing's viewBox (its own, or the user space of its old size) into it.
    // A drawing whose viewBox has its old size's proportions stretches with the size; one that
    // was letterboxed in its old size keeps its own way of fitting.
    std::string text = bytes;
    const std::string_view tag = std::string_view(text).substr(root->first, root->second - root->first);
    std::vector<AttributeSpan> spans;
    for (const std::string_view name : {"width", "height", "viewBox", "preserveAspectRatio"}) {
        if (const auto span = FindAttribute(tag, name)) {
            spans.push_back(*span);
        }
    }
    const ViewBox box = sizing->box.value_or(ViewBox{0, 0, sizing->width, sizing->height});
    const bool sameProportions =
        box.width > 0 && box.height > 0 &&
        std::fabs(box.width / box.height - sizing->width / sizing->height) <= 1e-4 * (box.width / box.height);
    std::string attributes = " width=\"" + std::to_string(pixelWidth) + "\" height=\"" + std::to_string(pixelHeight) +
                             "\" viewBox=\"" + Number(box.x) + " " + Number(box.y) + " " + Number(box.width) + " " +
                             Number(box.height) + "\"";
    if (sameProportions) {
        attributes += " preserveAspectRatio=\"none\"";
    } else if (const auto kept = FindAttribute(tag, "preserveAspectRatio")) {
        attributes += " preserveAspectRatio=\"" + std::string(kept->value) + "\"";
    }
    std::sort(spans.begin(), spans.end(), [](const AttributeSpan& a, const AttributeSpan& b) { return a.begin > b.begin; });
    for (const AttributeSpan& span : spans) {
        text.erase(root->first + span.begin, span.end - span.begin);
    }
    text.insert(root->first, attributes);
    SDL_RWops* source = SDL_RWFromConstMem(text.data(), static_cast<int>(text.size()));
    SDL_Surface* surface = IMG_LoadSVG_RW(source);
    SDL_RWclose(source);
    if (surface != nullptr && (surface->w != pixelWidth || surface->h != pixelHeight)) {
        SDL_FreeSurface(surface);
        return nullptr;
    }
    return surface;
}

Sprite::TextureInfo Sprite::InfoFor(int pixelWidth, int pixelHeight) {
    const SDL_Texture* texture = TextureFor(pixelWidth, pixelHeight);
    for (const Cached& cached : textures) {
        if (cached.texture == texture && texture != nullptr) {
            return {cached.width, cached.height, cached.exact};
        }
    }
    return {};
}

bool Sprite::IsOpaque(const SDL_Texture* texture) const {
    for (const Cached& cached : textures) {
        if (cached.texture == texture) {
            return cached.opaque;
        }
    }
    return false;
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
    if (!svg) {
        if (!textures.empty()) {
            return textures.front().texture;
        }
        SDL_Surface* surface = Rasterize(0);
        if (surface == nullptr) {
            Log::Error("Cannot rasterize the sprite " + name + ": " + IMG_GetError());
            return nullptr;
        }
        return Keep(surface, surface->w, surface->h, true);
    }
    const int exactWidth = std::max(1, std::abs(pixelWidth));
    const int exactHeight = std::max(1, std::abs(pixelHeight));
    for (auto it = textures.begin(); it != textures.end(); ++it) {
        if (it->exact && it->width == exactWidth && it->height == exactHeight) {
            textures.splice(textures.begin(), textures, it);
            return textures.front().texture;
        }
    }
    // A size asked for in an earlier frame (or the first size ever) holds still: it gets its
    // exact texture. Any other is likely one step of an animation and shares a stepped texture
    // with its neighbours. Frames, not calls, decide, so that one frame asks and draws alike.
    const std::int64_t frame = Time::frameCount();
    auto asked = std::find_if(askedSizes.begin(), askedSizes.end(), [&](const Asked& entry) {
        return entry.width == exactWidth && entry.height == exactHeight;
    });
    if (asked == askedSizes.end()) {
        const bool first = askedSizes.empty() && textures.empty();
        askedSizes.push_front({exactWidth, exactHeight, first ? frame - 1 : frame});
        if (askedSizes.size() > 2 * MAX_CACHED_SIZES) {
            askedSizes.pop_back();
        }
    } else {
        askedSizes.splice(askedSizes.begin(), askedSizes, asked);
    }
    const bool holds = askedSizes.front().frame < frame;
    if (holds) {
        if (SDL_Surface* surface = RasterizeExact(exactWidth, exactHeight)) {
            return Keep(surface, exactWidth, exactHeight, true);
        }
    }
    int width = 0;
    if (nativeSize.x > 0 && nativeSize.y > 0) {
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
        if (!it->exact && it->width == width) {
            textures.splice(textures.begin(), textures, it);
            return textures.front().texture;
        }
    }
    SDL_Surface* surface = Rasterize(width);
    if (surface == nullptr) {
        Log::Error("Cannot rasterize the sprite " + name + ": " + IMG_GetError());
        return nullptr;
    }
    return Keep(surface, width, surface->h, false);
}

SDL_Texture* Sprite::Keep(SDL_Surface* surface, int width, int height, bool exact) {
    bool opaque = surface->format->Amask == 0;
    if (!opaque && surface->format->BytesPerPixel == 4 && SDL_LockSurface(surface) == 0) {
        const Uint32 mask = surface->format->Amask;
        opaque = true;
        for (int y = 0; y < surface->h && opaque; ++y) {
            const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(surface->pixels) +
                                                              static_cast<std::ptrdiff_t>(y) * surface->pitch);
            for (int x = 0; x < surface->w; ++x) {
                if ((row[x] & mask) != mask) {
                    opaque = false;
                    break;
                }
            }
        }
        SDL_UnlockSurface(surface);
    }
    SDL_Texture* texture = SDL_CreateTextureFromSurface(RenderTarget::Renderer(), surface);
    SDL_FreeSurface(surface);
    if (texture == nullptr) {
        Log::Error("Cannot make a texture for " + name + ": " + SDL_GetError());
        return nullptr;
    }
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
    textures.push_front({width, height, exact, opaque, texture});
    while (textures.size() > MAX_CACHED_SIZES) {
        SDL_DestroyTexture(textures.back().texture);
        textures.pop_back();
    }
    return texture;
}
