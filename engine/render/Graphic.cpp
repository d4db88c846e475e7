// The quad every graphic draws with.
#include "engine/render/Graphic.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/Sprite.h"

// Turns a graphic's local rectangle into pixels and draws it by the cheapest route that suits its
// transform. DrawQuad first tries a one-to-one texture copy, then splits large turned pictures
// into a grid of tiles, and otherwise submits two triangles. The copy route changes colour, alpha
// and sometimes blend state on the texture itself, so that state is put back before returning. The
// describing and bounds queries have base versions that answer false, and the remaining helpers do
// hit testing and pixel rounding.
SDL_Color Graphic::ToSdlColor(Color color) {
    const auto byte = [](float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
    return {byte(color.r), byte(color.g), byte(color.b), byte(color.a)};
}

// All four edges count as inside, so a point on the border shared by two touching graphics hits
// both.
bool Graphic::ContainsLocal(Vector2 local) const {
    const RectTransform& rect = GetGameObject()->Transform();
    const Vector2 min = rect.RectMin();
    const Vector2 size = rect.RectSize();
    return local.x >= min.x && local.y >= min.y && local.x <= min.x + size.x && local.y <= min.y + size.y;
}

// The base versions of these four queries answer false and leave their output arguments untouched,
// so the result must be checked before an output is used.
bool Graphic::Describe(const Matrix2D&, DrawRecord&) { return false; }

bool Graphic::PixelBounds(const Matrix2D&, SDL_Rect&) const { return false; }

bool Graphic::OpaqueRect(const Matrix2D&, Color, SDL_Rect&) { return false; }

bool Graphic::DrawsExactlyUnderClip(const Matrix2D&) { return false; }

// Rounds up, but forgives an excess of up to 1/64 pixel so that float noise does not add a pixel:
// 10.01 gives 10, while 10.02 gives 11.
int Graphic::PixelsCovering(float pixels) {
    return static_cast<int>(std::ceil(pixels - 1.0f / 64.0f));
}

// All four corners are transformed because under a rotation a different corner can become the
// extreme on each side.
SDL_Rect Graphic::BoundsOf(const Matrix2D& toPixels, Vector2 min, Vector2 size, float pad) {
    const Vector2 corners[4] = {min, {min.x + size.x, min.y}, min + size, {min.x, min.y + size.y}};
    float left = 0, right = 0, top = 0, bottom = 0;
    for (int i = 0; i < 4; ++i) {
        const Vector2 p = toPixels.Apply(corners[i]);
        left = i == 0 ? p.x : std::min(left, p.x);
        right = i == 0 ? p.x : std::max(right, p.x);
        top = i == 0 ? p.y : std::min(top, p.y);
        bottom = i == 0 ? p.y : std::max(bottom, p.y);
    }
    // Far outside any screen the rect is clamped; it only ever meets the screen's rect.
    const auto whole = [](float v) { return static_cast<int>(std::clamp(v, -1e6f, 1e6f)); };
    // Rounding outward keeps partly covered pixels inside. With left 2.3, right 5.1 and pad 1, x
    // is floor(1.3) = 1 and the width is ceil(6.1) - 1 = 6.
    const int x = whole(std::floor(left - pad));
    const int y = whole(std::floor(top - pad));
    return {x, y, whole(std::ceil(right + pad)) - x, whole(std::ceil(bottom + pad)) - y};
}

// Decides whether the quad can be drawn as an unscaled copy, and if so fills both rectangles. On
// false neither rectangle has been written.
bool Graphic::WholePixelCopy(const Matrix2D& toPixels, Vector2 min, Vector2 size, SDL_Texture* texture,
                             SDL_FPoint uvMin, SDL_FPoint uvMax, SDL_Rect& source, SDL_Rect& destination) {
    // Upright and not mirrored: local x runs right and local y up, as the texture's u and -v.
    if (texture == nullptr || toPixels.b != 0 || toPixels.c != 0 || !(toPixels.a > 0) || !(toPixels.d < 0) ||
        !(uvMax.x > uvMin.x) || !(uvMax.y > uvMin.y)) {
        return false;
    }
    int textureWidth = 0;
    int textureHeight = 0;
    if (SDL_QueryTexture(texture, nullptr, nullptr, &textureWidth, &textureHeight) != 0) {
        return false;
    }
    const Vector2 topLeft = toPixels.Apply({min.x, min.y + size.y});
    const Vector2 bottomRight = toPixels.Apply({min.x + size.x, min.y});
    const float width = bottomRight.x - topLeft.x;
    const float height = bottomRight.y - topLeft.y;
    const float texelsX = (uvMax.x - uvMin.x) * static_cast<float>(textureWidth);
    const float texelsY = (uvMax.y - uvMin.y) * static_cast<float>(textureHeight);
    // The drawn size may differ from the texel size by half a pixel at most: 64.4 pixels for 64
    // texels passes, 64.6 does not. The negated comparisons also reject NaN, and the 1e6 bound
    // keeps the rounded position within int.
    if (!(std::fabs(width - texelsX) <= 0.5f) || !(std::fabs(height - texelsY) <= 0.5f) ||
        !(std::fabs(topLeft.x) < 1e6f) || !(std::fabs(topLeft.y) < 1e6f)) {
        return false;
    }
    const int w = static_cast<int>(std::lround(texelsX));
    const int h = static_cast<int>(std::lround(texelsY));
    // Rounding start and size separately can overrun the texture. For u from 0.5 to 1 on a texture
    // 101 wide, both round from 50.5 to 51, and the clamp moves the start back to 50.
    const int u = std::clamp(static_cast<int>(std::lround(uvMin.x * static_cast<float>(textureWidth))), 0,
                             textureWidth - w);
    const int v = std::clamp(static_cast<int>(std::lround(uvMin.y * static_cast<float>(textureHeight))), 0,
                             textureHeight - h);
    if (w < 1 || h < 1) {
        return false;
    }
    source = {u, v, w, h};
    // Both rectangles share w and h, so nothing is resampled; the position snaps to the nearest
    // whole pixel.
    destination = {static_cast<int>(std::lround(topLeft.x)), static_cast<int>(std::lround(topLeft.y)), w, h};
    return true;
}

void Graphic::DrawQuad(SDL_Renderer* renderer, const Matrix2D& toPixels, Vector2 min, Vector2 size,
                       SDL_Texture* texture, Color color, SDL_FPoint uvMin, SDL_FPoint uvMax, bool opaqueTexture) {
    if (color.a <= 0.0f) {
        return;
    }
    const SDL_Color c = ToSdlColor(color);
    if (SDL_Rect source, destination;
        WholePixelCopy(toPixels, min, size, texture, uvMin, uvMax, source, destination)) {
        SDL_SetTextureColorMod(texture, c.r, c.g, c.b);
        SDL_SetTextureAlphaMod(texture, c.a);
        SDL_BlendMode mode = SDL_BLENDMODE_BLEND;
        SDL_GetTextureBlendMode(texture, &mode);
        // Nothing shows through an opaque texel, so blending it would only cost time.
        const bool plain = opaqueTexture && c.a == 255 && mode == SDL_BLENDMODE_BLEND;
        // Blend mode belongs to the texture, not to this draw, so the switch must be undone after
        // the copy or later draws of the same texture would stop blending.
        if (plain) {
            SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_NONE);
        }
        SDL_RenderCopy(renderer, texture, &source, &destination);
        if (plain) {
            SDL_SetTextureBlendMode(texture, mode);
        }
        // The modulation is reset to neutral, not to its earlier values, so a colour or alpha set
        // on the texture beforehand does not survive this route.
        SDL_SetTextureColorMod(texture, 255, 255, 255);
        SDL_SetTextureAlphaMod(texture, 255);
        return;
    }
    // The software renderer's triangle arithmetic overflows on a large turned textured triangle
    // and shows texels from the wrong place, so such quads go in tiles of at most
    // TURNED_TILE_PIXELS a side. Upright quads stay whole: they take the renderer's copy path.
    const bool turned = toPixels.b != 0 || toPixels.c != 0;
    // Measures each side in pixels after the transform, so scale counts as well as local size.
    const float longerSide =
        std::max(std::hypot(toPixels.a, toPixels.b) * size.x, std::hypot(toPixels.c, toPixels.d) * size.y);
    if (texture != nullptr && turned && longerSide > TURNED_TILE_PIXELS) {
        // The longer side sets the count for both directions: a side of 2.5 tile lengths gives a 3
        // x 3 grid. The upper limit bounds the number of vertices.
        const int tiles =
            std::clamp(static_cast<int>(std::ceil(longerSide / TURNED_TILE_PIXELS)), 2, MAX_TURNED_TILES);
        DrawQuadTiles(renderer, toPixels, min, size, texture, c, uvMin, uvMax, tiles);
        return;
    }
    // Local corners, y up: top-left, top-right, bottom-right, bottom-left; texture v runs down.
    const Vector2 corners[4] = {{min.x, min.y + size.y}, {min.x + size.x, min.y + size.y}, {min.x + size.x, min.y}, min};
    const SDL_FPoint uvs[4] = {{uvMin.x, uvMin.y}, {uvMax.x, uvMin.y}, {uvMax.x, uvMax.y}, {uvMin.x, uvMax.y}};
    SDL_Vertex vertices[4];
    float left = 0, right = 0, top = 0, bottom = 0;
    for (int i = 0; i < 4; ++i) {
        const Vector2 p = toPixels.Apply(corners[i]);
        vertices[i] = {{p.x, p.y}, c, uvs[i]};
        left = i == 0 ? p.x : std::min(left, p.x);
        right = i == 0 ? p.x : std::max(right, p.x);
        top = i == 0 ? p.y : std::min(top, p.y);
        bottom = i == 0 ? p.y : std::max(bottom, p.y);
    }
    // The software renderer scales a textured quad through a surface of the quad's own size, so
    // one drawn larger than any screen would take memory without bound: it is left out.
    if (texture != nullptr && !Sprite::FitsTheRasterLimits(right - left, bottom - top)) {
        // Static, so the warning appears once per run instead of on every frame that draws such a
        // picture.
        static bool told = false;
        if (!told) {
            told = true;
            Log::Warning("A picture drawn larger than the raster limits (" +
                         std::to_string(Sprite::MAX_RASTER_SIDE) + " pixels a side) is left out");
        }
        return;
    }
    // Both triangles share the diagonal from top-left to bottom-right, which relies on the corner
    // order above.
    static const int indices[6] = {0, 1, 2, 0, 2, 3};
    SDL_RenderGeometry(renderer, texture, vertices, 4, indices, 6);
}

void Graphic::DrawQuadTiles(SDL_Renderer* renderer, const Matrix2D& toPixels, Vector2 min, Vector2 size,
                            SDL_Texture* texture, SDL_Color color, SDL_FPoint uvMin, SDL_FPoint uvMax,
                            int tiles) {
    // A (tiles + 1) x (tiles + 1) grid, rows from the top; neighbouring tiles share their edges.
    std::vector<SDL_Vertex> vertices;
    // With 3 tiles a side this is 16 shared vertices, and 54 indices below.
    vertices.reserve(static_cast<std::size_t>((tiles + 1) * (tiles + 1)));
    for (int row = 0; row <= tiles; ++row) {
        const float t = static_cast<float>(row) / static_cast<float>(tiles);
        for (int column = 0; column <= tiles; ++column) {
            const float s = static_cast<float>(column) / static_cast<float>(tiles);
            // t grows downward with the texture's v while local y grows upward, hence the
            // subtraction from the top edge.
            const Vector2 p = toPixels.Apply({min.x + s * size.x, min.y + size.y - t * size.y});
            vertices.push_back(
                {{p.x, p.y}, color, {uvMin.x + s * (uvMax.x - uvMin.x), uvMin.y + t * (uvMax.y - uvMin.y)}});
        }
    }
    std::vector<int> indices;
    indices.reserve(static_cast<std::size_t>(6 * tiles * tiles));
    for (int row = 0; row < tiles; ++row) {
        for (int column = 0; column < tiles; ++column) {
            // A vertex row holds tiles + 1 entries. With 3 tiles, row 1 and column 2 give topLeft
            // 6 and bottomLeft 10, so the triangles are 6, 7, 11 and 6, 11, 10.
            const int topLeft = row * (tiles + 1) + column;
            const int bottomLeft = topLeft + tiles + 1;
            for (int index : {topLeft, topLeft + 1, bottomLeft + 1, topLeft, bottomLeft + 1, bottomLeft}) {
                indices.push_back(index);
            }
        }
    }
    SDL_RenderGeometry(renderer, texture, vertices.data(), static_cast<int>(vertices.size()), indices.data(),
                       static_cast<int>(indices.size()));
}
