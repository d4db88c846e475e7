// The quad every graphic draws with.
#include "engine/render/Graphic.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/Sprite.h"

SDL_Color Graphic::ToSdlColor(Color color) {
    const auto byte = [](float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
    return {byte(color.r), byte(color.g), byte(color.b), byte(color.a)};
}

bool Graphic::ContainsLocal(Vector2 local) const {
    const RectTransform& rect = GetGameObject()->Transform();
    const Vector2 min = rect.RectMin();
    const Vector2 size = rect.RectSize();
    return local.x >= min.x && local.y >= min.y && local.x <= min.x + size.x && local.y <= min.y + size.y;
}

void Graphic::DrawQuad(SDL_Renderer* renderer, const Matrix2D& toPixels, Vector2 min, Vector2 size,
                       SDL_Texture* texture, Color color, SDL_FPoint uvMin, SDL_FPoint uvMax) {
    if (color.a <= 0.0f) {
        return;
    }
    const SDL_Color c = ToSdlColor(color);
    // The software renderer's triangle arithmetic overflows on a large turned textured triangle
    // and shows texels from the wrong place, so such quads go in tiles of at most
    // TURNED_TILE_PIXELS a side. Upright quads stay whole: they take the renderer's copy path.
    const bool turned = toPixels.b != 0 || toPixels.c != 0;
    const float longerSide =
        std::max(std::hypot(toPixels.a, toPixels.b) * size.x, std::hypot(toPixels.c, toPixels.d) * size.y);
    if (texture != nullptr && turned && longerSide > TURNED_TILE_PIXELS) {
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
        static bool told = false;
        if (!told) {
            told = true;
            Log::Warning("A picture drawn larger than the raster limits (" +
                         std::to_string(Sprite::MAX_RASTER_SIDE) + " pixels a side) is left out");
        }
        return;
    }
    static const int indices[6] = {0, 1, 2, 0, 2, 3};
    SDL_RenderGeometry(renderer, texture, vertices, 4, indices, 6);
}

void Graphic::DrawQuadTiles(SDL_Renderer* renderer, const Matrix2D& toPixels, Vector2 min, Vector2 size,
                            SDL_Texture* texture, SDL_Color color, SDL_FPoint uvMin, SDL_FPoint uvMax,
                            int tiles) {
    // A (tiles + 1) x (tiles + 1) grid, rows from the top; neighbouring tiles share their edges.
    std::vector<SDL_Vertex> vertices;
    vertices.reserve(static_cast<std::size_t>((tiles + 1) * (tiles + 1)));
    for (int row = 0; row <= tiles; ++row) {
        const float t = static_cast<float>(row) / static_cast<float>(tiles);
        for (int column = 0; column <= tiles; ++column) {
            const float s = static_cast<float>(column) / static_cast<float>(tiles);
            const Vector2 p = toPixels.Apply({min.x + s * size.x, min.y + size.y - t * size.y});
            vertices.push_back(
                {{p.x, p.y}, color, {uvMin.x + s * (uvMax.x - uvMin.x), uvMin.y + t * (uvMax.y - uvMin.y)}});
        }
    }
    std::vector<int> indices;
    indices.reserve(static_cast<std::size_t>(6 * tiles * tiles));
    for (int row = 0; row < tiles; ++row) {
        for (int column = 0; column < tiles; ++column) {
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
