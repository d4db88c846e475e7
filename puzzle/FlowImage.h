// The pouring stream: a band from the top of its rect down to the bottom, slightly narrower
// where it lands (falling liquid thins), with smooth sides and a texture running down it.
//
// The material's parameters:
//   "_Color"        the stream's colour (without a material, the image colour is used)
//   "_EffectTex"    texture (asset key) and texture scale: scale.x pictures across the stream,
//                   each as tall as its picture's proportions make it
//   "_EffectColor"  colour the texture is tinted with (white)
//   "_EffectBlend"  int: 0 blends the texture over the stream, 1 adds it (0)
//   "_EffectSpeed"  float: local units per second the texture falls by (0)
//   "_TopWidth", "_BottomWidth"  floats: the stream's width at its top and bottom in widths of
//                   the rect (1 and 0.75)
// Nothing is drawn while the rect is flat or the colour is clear.
#pragma once

#include <SDL.h>

#include <memory>
#include <vector>

#include "engine/render/Material.h"
#include "engine/ui/Image.h"
#include "puzzle/LiquidGeometry.h"

class FlowImage : public Image {
public:
    static constexpr float DEFAULT_TOP_WIDTH = 1.0f;
    static constexpr float DEFAULT_BOTTOM_WIDTH = 0.75f;

    FlowImage() { SetRaycastTarget(false); }

    const std::shared_ptr<Material>& GetMaterial() const { return material; }
    void SetMaterial(std::shared_ptr<Material> value) { material = std::move(value); }

    void Draw(SDL_Renderer* renderer, const Matrix2D& toPixels, Color tint) override;
    // The material by its revision and how far the texture has fallen, which moves while it flows.
    bool Describe(const Matrix2D& toPixels, DrawRecord& out) override;

    // The stream's outline in local units (empty when there is nothing to draw).
    LiquidGeometry::Piece Outline() const;

private:
    // The texture as a draw at `time` lays it: one picture's size in local units, the texture
    // size asked for and how far it has fallen (local units). No picture: no texture is drawn.
    struct EffectLayout {
        std::shared_ptr<Sprite> picture;
        Vector2 tile;
        int textureWidth = 0;
        int textureHeight = 0;
        float fall = 0;
    };
    EffectLayout LayEffect(const Matrix2D& toPixels, Color tint, double time) const;

    std::shared_ptr<Material> material;
    std::vector<Vector2> pixels;
    std::vector<SDL_Vertex> vertices;
    std::vector<int> indices;
};
