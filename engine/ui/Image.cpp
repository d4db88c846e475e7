// Drawing an image: the texture is asked for at the size the quad covers on screen.
#include "engine/ui/Image.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/render/Feather.h"

void Image::SetNativeSize() {
    if (sprite != nullptr) {
        GetGameObject()->Transform().SetSizeDelta(sprite->NativeSize());
    }
}

void Image::Draw(SDL_Renderer* renderer, const Matrix2D& toPixels, Color tint) {
    const RectTransform& rect = GetGameObject()->Transform();
    Vector2 min = rect.RectMin();
    Vector2 size = rect.RectSize();
    const Color drawn = Tinted(color, tint);
    if (sprite == nullptr) {
        // A flat quad gets a feathered rim, so a tilted one has no stairs.
        if (drawn.a > 0) {
            Feather::FillConvex(renderer,
                                {toPixels.Apply(min), toPixels.Apply({min.x + size.x, min.y}),
                                 toPixels.Apply(min + size), toPixels.Apply({min.x, min.y + size.y})},
                                ToSdlColor(drawn));
        }
        return;
    }
    if (type == Type::SLICED && sprite->NativeSize().x > 0 && sprite->NativeSize().y > 0) {
        DrawSliced(renderer, toPixels, min, size, drawn);
        return;
    }
    if (cropToFill && sprite->NativeSize().x > 0 && sprite->NativeSize().y > 0 && size.x > 0 && size.y > 0) {
        DrawCropped(renderer, toPixels, min, size, drawn);
        return;
    }
    if (preserveAspect && sprite->NativeSize().x > 0 && sprite->NativeSize().y > 0) {
        const float aspect = sprite->NativeSize().x / sprite->NativeSize().y;
        const Vector2 fitted = size.x / size.y > aspect ? Vector2(size.y * aspect, size.y) : Vector2(size.x, size.x / aspect);
        min = min + (size - fitted) / 2.0f;
        size = fitted;
    }
    const float pixelWidth = std::hypot(toPixels.a, toPixels.b) * size.x;
    const float pixelHeight = std::hypot(toPixels.c, toPixels.d) * size.y;
    SDL_Texture* texture =
        sprite->TextureFor(static_cast<int>(std::ceil(pixelWidth)), static_cast<int>(std::ceil(pixelHeight)));
    if (texture != nullptr) {
        DrawQuad(renderer, toPixels, min, size, texture, drawn);
    }
}

void Image::DrawCropped(SDL_Renderer* renderer, const Matrix2D& toPixels, Vector2 min, Vector2 size,
                        Color drawn) {
    const Vector2 native = sprite->NativeSize();
    const float cover = std::max(size.x / native.x, size.y / native.y);
    // The share of the covering picture that lies inside the rect, centred.
    const float shownX = size.x / (native.x * cover);
    const float shownY = size.y / (native.y * cover);
    const SDL_FPoint uvMin{(1 - shownX) / 2, (1 - shownY) / 2};
    const SDL_FPoint uvMax{1 - uvMin.x, 1 - uvMin.y};
    // Rasterized at the size the whole picture covers, so the part shown keeps its proportions.
    const float pixelWidth = std::hypot(toPixels.a, toPixels.b) * native.x * cover;
    const float pixelHeight = std::hypot(toPixels.c, toPixels.d) * native.y * cover;
    SDL_Texture* texture =
        sprite->TextureFor(static_cast<int>(std::ceil(pixelWidth)), static_cast<int>(std::ceil(pixelHeight)));
    if (texture != nullptr) {
        DrawQuad(renderer, toPixels, min, size, texture, drawn, uvMin, uvMax);
    }
}

void Image::DrawSliced(SDL_Renderer* renderer, const Matrix2D& toPixels, Vector2 min, Vector2 size, Color drawn) {
    if (drawn.a <= 0) {
        return;
    }
    const Vector2 native = sprite->NativeSize();
    // Rasterized at the scale the corners are drawn at, so they stay crisp and round.
    const float pixelsPerUnit = std::max(std::hypot(toPixels.a, toPixels.b), std::hypot(toPixels.c, toPixels.d));
    const int textureWidth = static_cast<int>(std::ceil(native.x * pixelsPerUnit));
    const int textureHeight = static_cast<int>(std::ceil(native.y * pixelsPerUnit));
    SDL_Texture* texture = sprite->TextureFor(textureWidth, textureHeight);
    if (texture == nullptr) {
        return;
    }
    // Corners shrink together when the rect is smaller than the borders.
    const float fitX = border.left + border.right > size.x ? size.x / (border.left + border.right) : 1.0f;
    const float fitY = border.top + border.bottom > size.y ? size.y / (border.top + border.bottom) : 1.0f;
    const float fit = std::min(fitX, fitY);
    const float xs[4] = {min.x, min.x + border.left * fit, min.x + size.x - border.right * fit, min.x + size.x};
    // Rows from the top (y up), as the texture's v runs down.
    const float ys[4] = {min.y + size.y, min.y + size.y - border.top * fit, min.y + border.bottom * fit, min.y};
    float us[4] = {0, border.left / native.x, 1 - border.right / native.x, 1};
    float vs[4] = {0, border.top / native.y, 1 - border.bottom / native.y, 1};
    // Borders that meet leave the middle no texture to stretch (the renderer then draws a blank):
    // it stretches the one texel line where they meet.
    const auto atLeastOneTexel = [](float& from, float& to, int texels) {
        const float texel = 1.0f / static_cast<float>(std::max(texels, 1));
        if (to - from < texel) {
            const float middle = std::clamp((from + to) / 2, texel / 2, 1 - texel / 2);
            from = middle - texel / 2;
            to = middle + texel / 2;
        }
    };
    atLeastOneTexel(us[1], us[2], textureWidth);
    atLeastOneTexel(vs[1], vs[2], textureHeight);
    const SDL_Color c = ToSdlColor(drawn);
    SDL_Vertex vertices[25];
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < 4; ++column) {
            const Vector2 p = toPixels.Apply({xs[column], ys[row]});
            vertices[row * 4 + column] = {{p.x, p.y}, c, {us[column], vs[row]}};
        }
    }
    int indices[108];
    int n = 0;
    if (toPixels.b == 0 && toPixels.c == 0) {
        // Upright: the software renderer copies each two-triangle cell as a whole-pixel rect,
        // its fastest path. Cell borders on whole pixels keep neighbouring rects from leaving a
        // row or column between them.
        for (SDL_Vertex& v : vertices) {
            v.position = {std::round(v.position.x), std::round(v.position.y)};
        }
        for (int row = 0; row < 3; ++row) {
            for (int column = 0; column < 3; ++column) {
                const int topLeft = row * 4 + column;
                for (int index : {topLeft, topLeft + 1, topLeft + 5, topLeft, topLeft + 5, topLeft + 4}) {
                    indices[n++] = index;
                }
            }
        }
        SDL_RenderGeometry(renderer, texture, vertices, 16, indices, n);
        return;
    }
    // Turned: each cell fans out from a centre vertex, so that no cell is taken for a rect and
    // neighbouring cells share their exact edges.
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column) {
            const int topLeft = row * 4 + column;
            const int centre = 16 + row * 3 + column;
            const Vector2 p = toPixels.Apply({(xs[column] + xs[column + 1]) / 2, (ys[row] + ys[row + 1]) / 2});
            vertices[centre] = {{p.x, p.y}, c, {(us[column] + us[column + 1]) / 2, (vs[row] + vs[row + 1]) / 2}};
            const int corners[5] = {topLeft, topLeft + 1, topLeft + 5, topLeft + 4, topLeft};
            for (int k = 0; k < 4; ++k) {
                indices[n++] = centre;
                indices[n++] = corners[k];
                indices[n++] = corners[k + 1];
            }
        }
    }
    SDL_RenderGeometry(renderer, texture, vertices, 25, indices, 108);
}
