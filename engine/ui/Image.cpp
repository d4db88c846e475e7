// Drawing an image: the texture is asked for at the size the quad covers on screen.
#include "engine/ui/Image.h"

#include <algorithm>
#include <cmath>
#include <typeinfo>

#include "engine/core/GameObject.h"
#include "engine/render/Feather.h"

void Image::SetNativeSize() {
    if (sprite != nullptr) {
        GetGameObject()->Transform().SetSizeDelta(sprite->NativeSize());
    }
}

Image::Layout Image::Lay(const Matrix2D& toPixels) const {
    const RectTransform& rect = GetGameObject()->Transform();
    Layout layout;
    layout.min = rect.RectMin();
    layout.size = rect.RectSize();
    if (sprite == nullptr) {
        layout.kind = Layout::FLAT;
        return layout;
    }
    const Vector2 native = sprite->NativeSize();
    const bool sized = native.x > 0 && native.y > 0;
    if (type == Type::SLICED && sized) {
        // Rasterized at the scale the corners are drawn at, so they stay crisp and round.
        const float pixelsPerUnit =
            std::max(std::hypot(toPixels.a, toPixels.b), std::hypot(toPixels.c, toPixels.d));
        layout.kind = Layout::SLICED;
        layout.textureWidth = PixelsCovering(native.x * pixelsPerUnit);
        layout.textureHeight = PixelsCovering(native.y * pixelsPerUnit);
        return layout;
    }
    Vector2 covered = layout.size;
    if (cropToFill && sized && layout.size.x > 0 && layout.size.y > 0) {
        const float cover = std::max(layout.size.x / native.x, layout.size.y / native.y);
        // The share of the covering picture that lies inside the rect, centred.
        const float shownX = layout.size.x / (native.x * cover);
        const float shownY = layout.size.y / (native.y * cover);
        layout.uvMin = {(1 - shownX) / 2, (1 - shownY) / 2};
        layout.uvMax = {1 - layout.uvMin.x, 1 - layout.uvMin.y};
        // Rasterized at the size the whole picture covers, so the part shown keeps its proportions.
        covered = {native.x * cover, native.y * cover};
    } else if (preserveAspect && sized) {
        const float aspect = native.x / native.y;
        const Vector2 fitted = layout.size.x / layout.size.y > aspect ? Vector2(layout.size.y * aspect, layout.size.y)
                                                                      : Vector2(layout.size.x, layout.size.x / aspect);
        layout.min = layout.min + (layout.size - fitted) / 2.0f;
        layout.size = fitted;
        covered = fitted;
    }
    layout.textureWidth = PixelsCovering(std::hypot(toPixels.a, toPixels.b) * covered.x);
    layout.textureHeight = PixelsCovering(std::hypot(toPixels.c, toPixels.d) * covered.y);
    return layout;
}

void Image::Draw(SDL_Renderer* renderer, const Matrix2D& toPixels, Color tint) {
    const Layout layout = Lay(toPixels);
    const Color drawn = Tinted(color, tint);
    if (layout.kind == Layout::FLAT) {
        // A flat quad gets a feathered rim, so a tilted one has no stairs.
        if (drawn.a > 0) {
            const Vector2 min = layout.min;
            const Vector2 size = layout.size;
            Feather::FillConvex(renderer,
                                {toPixels.Apply(min), toPixels.Apply({min.x + size.x, min.y}),
                                 toPixels.Apply(min + size), toPixels.Apply({min.x, min.y + size.y})},
                                ToSdlColor(drawn));
        }
        return;
    }
    if (layout.kind == Layout::SLICED) {
        DrawSliced(renderer, toPixels, layout.min, layout.size, drawn, layout);
        return;
    }
    SDL_Texture* texture = sprite->TextureFor(layout.textureWidth, layout.textureHeight);
    if (texture != nullptr) {
        DrawQuad(renderer, toPixels, layout.min, layout.size, texture, drawn, layout.uvMin, layout.uvMax,
                 sprite->IsOpaque(texture));
    }
}

bool Image::Describe(const Matrix2D& toPixels, DrawRecord& out) {
    // A kind of image that draws more than this one does says so itself.
    if (typeid(*this) != typeid(Image)) {
        return false;
    }
    DescribeImage(toPixels, out);
    return true;
}

void Image::DescribeImage(const Matrix2D& toPixels, DrawRecord& out) {
    const Layout layout = Lay(toPixels);
    out.Add(color);
    out.Add(layout.kind);
    out.Add(layout.min);
    out.Add(layout.size);
    out.Add(layout.uvMin);
    out.Add(layout.uvMax);
    if (layout.kind == Layout::SLICED) {
        out.Add(border);
    }
    if (sprite != nullptr) {
        // The texture the draw will use: the same size may first be drawn from a stepped
        // texture and then from its exact one.
        const Sprite::TextureInfo info = sprite->InfoFor(layout.textureWidth, layout.textureHeight);
        out.Add(sprite->Serial());
        out.Add(info);
    }
}

bool Image::PixelBounds(const Matrix2D& toPixels, SDL_Rect& out) const {
    const RectTransform& rect = GetGameObject()->Transform();
    // Feathered rims reach a little past the rect.
    out = BoundsOf(toPixels, rect.RectMin(), rect.RectSize(), 3);
    return true;
}

bool Image::OpaqueRect(const Matrix2D& toPixels, Color tint, SDL_Rect& out) {
    if (Tinted(color, tint).a < 1.0f || sprite == nullptr || typeid(*this) != typeid(Image)) {
        return false;
    }
    const Layout layout = Lay(toPixels);
    if (layout.kind != Layout::SIMPLE) {
        return false;
    }
    SDL_Texture* texture = sprite->TextureFor(layout.textureWidth, layout.textureHeight);
    SDL_Rect source;
    return texture != nullptr && sprite->IsOpaque(texture) &&
           WholePixelCopy(toPixels, layout.min, layout.size, texture, layout.uvMin, layout.uvMax, source, out);
}

bool Image::DrawsExactlyUnderClip(const Matrix2D& toPixels) {
    if (typeid(*this) != typeid(Image)) {
        return false;
    }
    const Layout layout = Lay(toPixels);
    if (layout.kind == Layout::FLAT) {
        return true;
    }
    if (layout.kind != Layout::SIMPLE) {
        return false;
    }
    SDL_Texture* texture = sprite->TextureFor(layout.textureWidth, layout.textureHeight);
    SDL_Rect source;
    SDL_Rect destination;
    return texture == nullptr || WholePixelCopy(toPixels, layout.min, layout.size, texture, layout.uvMin,
                                                layout.uvMax, source, destination);
}

void Image::DrawSliced(SDL_Renderer* renderer, const Matrix2D& toPixels, Vector2 min, Vector2 size, Color drawn,
                       const Layout& layout) {
    if (drawn.a <= 0) {
        return;
    }
    const Vector2 native = sprite->NativeSize();
    const int textureWidth = layout.textureWidth;
    const int textureHeight = layout.textureHeight;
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
