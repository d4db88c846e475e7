// The quad every graphic draws with.
#include "engine/render/Graphic.h"

#include <algorithm>
#include <cmath>
#include <string>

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
