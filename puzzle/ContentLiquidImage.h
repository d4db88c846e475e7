// Draws a tube's liquid from its content material: slot i is a band in "waterColors"[i] between
// the surface line of the slot below (the bottom edge for slot 0) and the line
// y = "waterLineK" * x + "waterLineBs"[i] of the image's unit square, for the slots up to
// "waterLineMaxIndex", inside the tube's round-bottomed outline. Flat feathered shapes: the
// waves, the effect texture and the shape sprite are left to the final liquid look.
#pragma once

#include <memory>
#include <vector>

#include "engine/Graphic.h"
#include "engine/Material.h"
#include "engine/Sprite.h"

class ContentLiquidImage : public Graphic {
public:
    // Straight segments that make up the round bottom.
    static constexpr int BOTTOM_ARC_SEGMENTS = 16;

    ContentLiquidImage() { SetRaycastTarget(false); }

    const std::shared_ptr<Material>& GetMaterial() const { return material; }
    void SetMaterial(std::shared_ptr<Material> value) { material = std::move(value); }
    // The liquid's outline for its capacity, kept for the final look.
    const std::shared_ptr<Sprite>& GetSprite() const { return sprite; }
    void SetSprite(std::shared_ptr<Sprite> value) { sprite = std::move(value); }

    void Draw(SDL_Renderer* renderer, const Matrix2D& toPixels, Color tint) override;

    // The part of `outline` (convex, counter-clockwise, unit-square coordinates with y up) below
    // the line y = k * x + b; empty when nothing is left.
    static std::vector<Vector2> BelowLine(const std::vector<Vector2>& outline, float k, float b);
    // The inside of a tube in the unit square of a rect `aspectRatio` (height / width) tall:
    // straight sides and a half-round bottom as wide as the rect. Counter-clockwise.
    static std::vector<Vector2> RoundBottomOutline(float aspectRatio);

private:
    std::shared_ptr<Material> material;
    std::shared_ptr<Sprite> sprite;
};
