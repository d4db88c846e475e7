// The sliding bar of a texture progress bar ("IMG_BarMask/IMG_Bar"), drawn only where it lies
// inside its parent, the mask. The part that shows is drawn as a whole bar, its round ends kept
// (the sprite is sliced across by the image's left and right borders), so a bar slid half out of
// its mask reads as a bar half full. The bar must not be turned or scaled against its mask.
#pragma once

#include "engine/ui/Image.h"

class MaskedBarImage : public Image {
public:
    // The part of the bar inside the mask, in the bar's own units: bottom-left and size (a zero
    // width when nothing shows). The whole rect without a parent.
    void VisibleRect(Vector2& min, Vector2& size) const;

    void Draw(SDL_Renderer* renderer, const Matrix2D& toPixels, Color tint) override;
    // The part that shows and the texture it is cut from; all of it lies inside the bar's rect.
    bool Describe(const Matrix2D& toPixels, DrawRecord& out) override;

private:
    // The texture size the draw asks for (the sprite's native size at the bar's scale).
    static void TextureSize(const Matrix2D& toPixels, Vector2 native, int& width, int& height);
};
