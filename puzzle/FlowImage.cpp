// Drawing the stream: a feathered trapezoid, then its texture tiled down it.
#include "puzzle/FlowImage.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/Feather.h"
#include "engine/render/MaterialTextures.h"
#include "puzzle/TiledTexture.h"

namespace {

// Draws the pouring stream in two layers: a plain band with soft edges, then a moving texture cut
// to the same outline. Outline gives the shape in local units and Draw converts it to pixels.
// LayEffect works out the texture's tile, resolution and fall for both Draw and Describe, so that
// the record follows what is drawn.
SDL_Color ToSdl(Color c, Color tint) {
    return Graphic::ToSdlColor({c.r * tint.r, c.g * tint.g, c.b * tint.b, c.a * tint.a});
}

// A width of 0 becomes 0.05 and 1.5 becomes 1, so the band neither vanishes nor leaves its rect. A
// value that is not finite gives the fallback.
float Fraction(const Material* material, const char* name, float fallback) {
    const float value = material != nullptr ? material->GetFloat(name, fallback) : fallback;
    return std::isfinite(value) ? std::clamp(value, 0.05f, 1.0f) : fallback;
}

}  // namespace

LiquidGeometry::Piece FlowImage::Outline() const {
    LiquidGeometry::Piece piece;
    const RectTransform& rect = GetGameObject()->Transform();
    const Vector2 min = rect.RectMin();
    const Vector2 size = rect.RectSize();
    // Written as negated comparisons so that a NaN size also ends here with an empty outline.
    if (!(size.x > 0) || !(size.y > 0.5f)) {
        return piece;
    }
    const float centre = min.x + size.x / 2;
    // Half widths, measured from the centre: a rect 40 wide with a bottom fraction of 0.75 reaches
    // 15 to each side.
    const float top = Fraction(material.get(), "_TopWidth", DEFAULT_TOP_WIDTH) * size.x / 2;
    const float bottom = Fraction(material.get(), "_BottomWidth", DEFAULT_BOTTOM_WIDTH) * size.x / 2;
    // The corners run round the outline from the top left, down and across, with one rim entry for
    // each.
    piece.points = {{centre - top, min.y + size.y}, {centre - bottom, min.y}, {centre + bottom, min.y},
                    {centre + top, min.y + size.y}};
    piece.rims.assign(4, LiquidGeometry::Rim::CENTERED);
    return piece;
}

// Needs a material; both callers return before this when there is none.
FlowImage::EffectLayout FlowImage::LayEffect(const Matrix2D& toPixels, Color tint, double time) const {
    EffectLayout layout;
    const Color effectColor = material->GetColor("_EffectColor", Color::White());
    if (effectColor.a * tint.a <= 0) {
        return layout;
    }
    layout.picture = MaterialTextures::Find(material->GetTexture("_EffectTex"));
    if (layout.picture == nullptr || !(layout.picture->NativeSize().x > 0)) {
        // Callers test only the picture, so one without a usable width is dropped here, before it
        // is divided by below.
        layout.picture = nullptr;
        return layout;
    }
    const Vector2 size = GetGameObject()->Transform().RectSize();
    float across = material->GetTextureScale("_EffectTex").x;
    if (!(across > 0) || !std::isfinite(across)) {
        across = 1;
    }
    const Vector2 native = layout.picture->NativeSize();
    // The tile keeps the picture's proportions: a rect 40 wide with 2 pictures across and a 64 by
    // 128 picture gives tiles 20 wide and 40 high.
    layout.tile = {size.x / across, size.x / across * native.y / native.x};
    const float speed = material->GetFloat("_EffectSpeed");
    // The pattern repeats every tile, so only the remainder matters: 125 units fallen with tiles
    // 40 high leaves 5.
    layout.fall = std::isfinite(speed) ? static_cast<float>(std::fmod(speed * time, layout.tile.y)) : 0.0f;
    // The lengths of the matrix's axes give pixels per local unit even when the stream is rotated.
    layout.textureWidth = static_cast<int>(std::ceil(std::hypot(toPixels.a, toPixels.b) * layout.tile.x));
    layout.textureHeight = static_cast<int>(std::ceil(std::hypot(toPixels.c, toPixels.d) * layout.tile.y));
    return layout;
}

bool FlowImage::Describe(const Matrix2D& toPixels, DrawRecord& out) {
    const RectTransform& rect = GetGameObject()->Transform();
    out.Add(color);
    out.Add(rect.RectMin());
    out.Add(rect.RectSize());
    if (material == nullptr) {
        return true;
    }
    out.Add(material->Revision());
    // A stream that draws nothing records nothing that moves.
    if (material->GetColor("_Color", color).a <= 0 || Outline().points.empty()) {
        return true;
    }
    // The tint is in the drawer's own record; a clear one leaves the texture out of the draw only.
    const EffectLayout effect = LayEffect(toPixels, Color::White(), Time::time());
    if (effect.picture != nullptr) {
        out.Add(effect.picture->Serial());
        out.Add(effect.picture->InfoFor(effect.textureWidth, effect.textureHeight));
        out.Add(effect.tile);
        out.Add(effect.fall);
    }
    return true;
}

void FlowImage::Draw(SDL_Renderer* renderer, const Matrix2D& toPixels, Color tint) {
    const Color stream = material != nullptr ? material->GetColor("_Color", color) : color;
    if (stream.a * tint.a <= 0) {
        return;
    }
    const LiquidGeometry::Piece piece = Outline();
    if (piece.points.empty()) {
        return;
    }
    pixels.clear();
    for (const Vector2 p : piece.points) {
        pixels.push_back(toPixels.Apply(p));
    }
    EdgeFeather::AppendConvex(pixels, piece.rims, {ToSdl(stream, tint)}, Feather::DEFAULT_RIM_PIXELS, nullptr,
                              vertices, indices);
    // The band is flushed before the texture is added, so that the texture lands on top of it.
    EdgeFeather::Flush(renderer, nullptr, vertices, indices);

    if (material == nullptr) {
        return;
    }
    const EffectLayout effect = LayEffect(toPixels, tint, Time::time());
    if (effect.picture == nullptr) {
        return;
    }
    const Color effectColor = material->GetColor("_EffectColor", Color::White());
    const Vector2 tile = effect.tile;
    const Vector2 min = GetGameObject()->Transform().RectMin();
    // Moving the origin down by the fall makes the picture run towards the bottom of the rect.
    const Vector2 origin{min.x, min.y - effect.fall};
    SDL_Texture* texture = effect.picture->TextureFor(effect.textureWidth, effect.textureHeight);
    if (texture == nullptr) {
        return;
    }
    TiledTexture::Append(piece, origin, tile, toPixels, ToSdl(effectColor, tint), Feather::DEFAULT_RIM_PIXELS,
                         vertices, indices);
    const bool additive = material->GetInt("_EffectBlend") == 1;
    if (additive) {
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_ADD);
    }
    EdgeFeather::Flush(renderer, texture, vertices, indices);
    // The blend mode belongs to the texture, not to this draw, so it is put back; otherwise later
    // draws of the same texture would be added too.
    if (additive) {
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    }
}
