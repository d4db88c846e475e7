// Drawing an image: the texture is asked for at the size the quad covers on screen.
#include "engine/Image.h"

#include <cmath>

#include "engine/GameObject.h"

// Sizes a node to its sprite, or draws the sprite into the node's rect after tinting and optional
// fitting.
void Image::SetNativeSize() {
    if (sprite != nullptr) {
        GetGameObject()->Transform().SetSizeDelta(sprite->NativeSize());
    }
}

void Image::Draw(SDL_Renderer* renderer, const Matrix2D& toPixels, Color tint) {
    const RectTransform& rect = GetGameObject()->Transform();
    Vector2 min = rect.RectMin();
    Vector2 size = rect.RectSize();
    const Color drawn{color.r * tint.r, color.g * tint.g, color.b * tint.b, color.a * tint.a};
    if (sprite == nullptr) {
        DrawQuad(renderer, toPixels, min, size, nullptr, drawn);
        return;
    }
    if (preserveAspect && sprite->NativeSize().x > 0 && sprite->NativeSize().y > 0) {
        const float aspect = sprite->NativeSize().x / sprite->NativeSize().y;
        // A rect wider than the sprite keeps its height, otherwise its width: a square sprite in a
        // 200 by 100 rect becomes 100 by 100, and min moves right by 50.
        const Vector2 fitted = size.x / size.y > aspect ? Vector2(size.y * aspect, size.y) : Vector2(size.x, size.x / aspect);
        min = min + (size - fitted) / 2.0f;
        size = fitted;
    }
    // The length of each matrix column is the scale along that axis, which holds under rotation
    // too.
    const float pixelWidth = std::hypot(toPixels.a, toPixels.b) * size.x;
    const float pixelHeight = std::hypot(toPixels.c, toPixels.d) * size.y;
    SDL_Texture* texture =
        sprite->TextureFor(static_cast<int>(std::ceil(pixelWidth)), static_cast<int>(std::ceil(pixelHeight)));
    // Without a texture nothing is drawn, as a null one would give a plain coloured quad.
    if (texture != nullptr) {
        DrawQuad(renderer, toPixels, min, size, texture, drawn);
    }
}
