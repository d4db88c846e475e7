// Drawing the visible part of the bar.
#include "screens/main/MaskedBarImage.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"

// Draws a bar that slides behind its parent's rect as textured geometry, without a clip.
// VisibleRect intersects the two rects in the bar's own space, and Draw stretches the whole
// picture over that part, so the bar keeps both its ends however little of it shows. Describe
// records the values the drawing depends on and shares VisibleRect and TextureSize with Draw, so
// both work from the same numbers.
void MaskedBarImage::VisibleRect(Vector2& min, Vector2& size) const {
    const RectTransform& rect = GetGameObject()->Transform();
    min = rect.RectMin();
    size = rect.RectSize();
    const GameObject* mask = GetGameObject()->GetParent();
    if (mask == nullptr) {
        return;
    }
    // The mask's rect in the bar's space: the bar only moves against it.
    const Matrix2D toMask = rect.LocalToParent();
    // For a bar and mask both spanning -100 to 100, a bar moved by -50 sees the mask from -50 to
    // 150, which leaves -50 to 100 visible.
    const Vector2 offset = toMask.Apply({0, 0});
    const Vector2 maskMin = mask->Transform().RectMin() - offset;
    const Vector2 maskMax = maskMin + mask->Transform().RectSize();
    const float left = std::max(min.x, maskMin.x);
    const float right = std::min(min.x + size.x, maskMax.x);
    const float bottom = std::max(min.y, maskMin.y);
    const float top = std::min(min.y + size.y, maskMax.y);
    min = {left, bottom};
    // Rects that do not overlap would give a negative size; zero makes Draw skip the bar.
    size = {std::max(0.0f, right - left), std::max(0.0f, top - bottom)};
}

void MaskedBarImage::TextureSize(const Matrix2D& toPixels, Vector2 native, int& width, int& height) {
    // The hypotenuses are the pixel lengths of one unit along each axis. The larger one serves
    // both directions, keeping the picture's proportions: scales of 2 and 3 turn a 10 by 10
    // picture into 30 by 30.
    const float pixelsPerUnit =
        std::max(std::hypot(toPixels.a, toPixels.b), std::hypot(toPixels.c, toPixels.d));
    width = static_cast<int>(std::ceil(native.x * pixelsPerUnit));
    height = static_cast<int>(std::ceil(native.y * pixelsPerUnit));
}

bool MaskedBarImage::Describe(const Matrix2D& toPixels, DrawRecord& out) {
    Vector2 min;
    Vector2 size;
    VisibleRect(min, size);
    // A value that Draw newly reads from this object belongs here too, or a change in it would not
    // show in the record.
    out.Add(GetColor());
    out.Add(GetBorder());
    out.Add(min);
    out.Add(size);
    if (const std::shared_ptr<Sprite>& picture = GetSprite(); picture != nullptr) {
        int textureWidth = 0;
        int textureHeight = 0;
        TextureSize(toPixels, picture->NativeSize(), textureWidth, textureHeight);
        out.Add(picture->Serial());
        out.Add(picture->NativeSize());
        out.Add(picture->InfoFor(textureWidth, textureHeight));
    }
    return true;
}

void MaskedBarImage::Draw(SDL_Renderer* renderer, const Matrix2D& toPixels, Color tint) {
    const std::shared_ptr<Sprite>& picture = GetSprite();
    const Color drawn = Tinted(GetColor(), tint);
    Vector2 min;
    Vector2 size;
    VisibleRect(min, size);
    if (picture == nullptr || drawn.a <= 0 || size.x <= 0 || size.y <= 0) {
        return;
    }
    const Vector2 native = picture->NativeSize();
    if (native.x <= 0 || native.y <= 0) {
        return;
    }
    int textureWidth = 0;
    int textureHeight = 0;
    TextureSize(toPixels, native, textureWidth, textureHeight);
    SDL_Texture* texture = picture->TextureFor(textureWidth, textureHeight);
    if (texture == nullptr) {
        return;
    }
    // Ends of the bar's height at most, shrinking together when the part is shorter than both.
    const Border border = GetBorder();
    // With ends of 10 each and 15 visible, fit is 0.75: both ends become 7.5 wide and the middle
    // has no width.
    const float fit = border.left + border.right > size.x ? size.x / (border.left + border.right) : 1.0f;
    const float xs[4] = {min.x, min.x + border.left * fit, min.x + size.x - border.right * fit,
                         min.x + size.x};
    // These stay at the full border even when fit shrinks the ends on screen, so an end is
    // squeezed rather than cut.
    const float us[4] = {0, border.left / native.x, 1 - border.right / native.x, 1};
    // The upper edge comes first, so row 0 takes the texture's top at v = 0.
    const float ys[2] = {min.y + size.y, min.y};
    const SDL_Color c = ToSdlColor(drawn);
    SDL_Vertex vertices[8];
    // Under rotation or skew, rounding each corner alone would bend the shape, so it is left out
    // there.
    const bool upright = toPixels.b == 0 && toPixels.c == 0;
    for (int row = 0; row < 2; ++row) {
        for (int column = 0; column < 4; ++column) {
            Vector2 p = toPixels.Apply({xs[column], ys[row]});
            if (upright) {
                // Whole pixels keep neighbouring cells from leaving a seam between them.
                p = {std::round(p.x), std::round(p.y)};
            }
            vertices[row * 4 + column] = {{p.x, p.y}, c, {us[column], static_cast<float>(row)}};
        }
    }
    int indices[18];
    int n = 0;
    for (int column = 0; column < 3; ++column) {
        // Vertices 0 to 3 are the upper row and 4 to 7 the lower. Column 0 gives triangles 0, 1, 5
        // and 0, 5, 4; three columns of six fill the 18 indices.
        for (int index : {column, column + 1, column + 5, column, column + 5, column + 4}) {
            indices[n++] = index;
        }
    }
    SDL_RenderGeometry(renderer, texture, vertices, 8, indices, n);
}
