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

SDL_Color ToSdl(Color c, Color tint) {
    return Graphic::ToSdlColor({c.r * tint.r, c.g * tint.g, c.b * tint.b, c.a * tint.a});
}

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
    if (!(size.x > 0) || !(size.y > 0.5f)) {
        return piece;
    }
    const float centre = min.x + size.x / 2;
    const float top = Fraction(material.get(), "_TopWidth", DEFAULT_TOP_WIDTH) * size.x / 2;
    const float bottom = Fraction(material.get(), "_BottomWidth", DEFAULT_BOTTOM_WIDTH) * size.x / 2;
    piece.points = {{centre - top, min.y + size.y}, {centre - bottom, min.y}, {centre + bottom, min.y},
                    {centre + top, min.y + size.y}};
    piece.rims.assign(4, LiquidGeometry::Rim::CENTERED);
    return piece;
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
    EdgeFeather::Flush(renderer, nullptr, vertices, indices);

    if (material == nullptr) {
        return;
    }
    const std::shared_ptr<Sprite> picture = MaterialTextures::Find(material->GetTexture("_EffectTex"));
    const Color effectColor = material->GetColor("_EffectColor", Color::White());
    if (picture == nullptr || effectColor.a * tint.a <= 0 || !(picture->NativeSize().x > 0)) {
        return;
    }
    const RectTransform& rect = GetGameObject()->Transform();
    const Vector2 min = rect.RectMin();
    const Vector2 size = rect.RectSize();
    float across = material->GetTextureScale("_EffectTex").x;
    if (!(across > 0) || !std::isfinite(across)) {
        across = 1;
    }
    const Vector2 tile{size.x / across, size.x / across * picture->NativeSize().y / picture->NativeSize().x};
    const float speed = material->GetFloat("_EffectSpeed");
    const float fall = std::isfinite(speed) ? static_cast<float>(std::fmod(speed * Time::time(), tile.y)) : 0.0f;
    const Vector2 origin{min.x, min.y - fall};
    SDL_Texture* texture =
        picture->TextureFor(static_cast<int>(std::ceil(std::hypot(toPixels.a, toPixels.b) * tile.x)),
                            static_cast<int>(std::ceil(std::hypot(toPixels.c, toPixels.d) * tile.y)));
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
    if (additive) {
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    }
}
