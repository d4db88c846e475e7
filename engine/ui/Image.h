// A picture drawn over its node's rect: a sprite tinted by the colour, or a plain colour when
// there is no sprite (backdrops). With preserveAspect the sprite is fitted inside the rect; with
// cropToFill it covers the rect at its own proportions and what sticks out is cut off evenly on
// both sides (full-screen backdrops on screens of any shape).
// A sliced image keeps its corners at their size (the border, in the sprite's own units, which
// are reference units) and stretches only its edges and middle: panels and buttons of any size.
#pragma once

#include <memory>

#include "engine/render/Graphic.h"
#include "engine/render/Sprite.h"

class Image : public Graphic {
public:
    const std::shared_ptr<Sprite>& GetSprite() const { return sprite; }
    void SetSprite(std::shared_ptr<Sprite> value) { sprite = std::move(value); }
    bool PreserveAspect() const { return preserveAspect; }
    void SetPreserveAspect(bool value) { preserveAspect = value; }
    bool CropToFill() const { return cropToFill; }
    void SetCropToFill(bool value) { cropToFill = value; }
    enum class Type { SIMPLE, SLICED };
    Type GetType() const { return type; }
    void SetType(Type value) { type = value; }
    // Left, top, right, bottom.
    struct Border {
        float left = 0, top = 0, right = 0, bottom = 0;
    };
    Border GetBorder() const { return border; }
    void SetBorder(Border value) { border = value; }

    // Sizes the rect to the sprite's native size.
    void SetNativeSize();

    void Draw(SDL_Renderer* renderer, const Matrix2D& toPixels, Color tint) override;
    bool Describe(const Matrix2D& toPixels, DrawRecord& out) override;
    bool PixelBounds(const Matrix2D& toPixels, SDL_Rect& out) const override;
    bool OpaqueRect(const Matrix2D& toPixels, Color tint, SDL_Rect& out) override;
    bool DrawsExactlyUnderClip(const Matrix2D& toPixels) override;

protected:
    // What Image::Draw reads, for kinds of image that draw it as their own first layer.
    void DescribeImage(const Matrix2D& toPixels, DrawRecord& out);

private:
    // Where and how the sprite goes: the quad, the share of the texture on it and the texture
    // size to ask for.
    struct Layout {
        enum Kind { FLAT, SIMPLE, SLICED } kind = SIMPLE;
        Vector2 min;
        Vector2 size;
        SDL_FPoint uvMin{0, 0};
        SDL_FPoint uvMax{1, 1};
        int textureWidth = 0;
        int textureHeight = 0;
    };
    Layout Lay(const Matrix2D& toPixels) const;
    void DrawSliced(SDL_Renderer* renderer, const Matrix2D& toPixels, Vector2 min, Vector2 size, Color drawn,
                    const Layout& layout);

    std::shared_ptr<Sprite> sprite;
    Type type = Type::SIMPLE;
    Border border;
    bool preserveAspect = false;
    bool cropToFill = false;
};
