// Drawing the liquid in three passes: the bands (top slot first, so each boundary's fade falls on
// the band above), the film under the surface, then the effect texture over the whole liquid.
#include "puzzle/LiquidImage.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/render/Feather.h"
#include "engine/render/MaterialTextures.h"
#include "puzzle/ColorMarks.h"
#include "puzzle/TiledTexture.h"

namespace {

constexpr float TWO_PI = 2 * std::numbers::pi_v<float>;

SDL_Color ToSdl(Color c, Color tint, float alpha = 1) {
    return Graphic::ToSdlColor({c.r * tint.r, c.g * tint.g, c.b * tint.b, c.a * tint.a * alpha});
}

// Damaged parameters are reported once per kind, not every frame.
void WarnOnce(bool& logged, const std::string& text) {
    if (!logged) {
        Log::Warning(text);
        logged = true;
    }
}

float Finite(float value, float fallback) { return std::isfinite(value) ? value : fallback; }

}  // namespace

LiquidGeometry::Surface LiquidImage::SurfaceOf(const Material& material, double time) {
    static bool badLines = false;
    LiquidGeometry::Surface surface;
    surface.k = material.GetFloat("waterLineK");
    surface.intercepts = material.GetFloatArray("waterLineBs");
    surface.maxIndex = std::min(material.GetInt("waterLineMaxIndex"), static_cast<int>(surface.intercepts.size()) - 1);
    for (int i = 0; i <= surface.maxIndex; ++i) {
        if (!std::isfinite(surface.intercepts[static_cast<std::size_t>(i)])) {
            WarnOnce(badLines, "Liquid material has a surface line that is not a number; the slots above it are not drawn");
            surface.maxIndex = i - 1;
            break;
        }
    }
    const float amplitude = Finite(material.GetFloat("waveAmplitude"), 0);
    const float angularVelocity = Finite(material.GetFloat("waveAngularVelocity"), 0);
    const float frequency = Finite(material.GetFloat("waveRequency"), 0);
    const float phase = Finite(material.GetFloat("initAnimTime"), 0);
    surface.waveAmplitude = amplitude;
    surface.waveFrequency = frequency;
    // Only the fraction of the turn matters; keeping it small keeps sin() precise in long runs.
    const double turns = std::fmod(static_cast<double>(angularVelocity) * time / TWO_PI + phase, 1.0);
    surface.wavePhase = -static_cast<float>(turns) * TWO_PI;
    return surface;
}

LiquidGeometry::Piece LiquidImage::Outline(const Matrix2D& toPixels) const {
    const RectTransform& rect = GetGameObject()->Transform();
    const Vector2 size = rect.RectSize();
    const float pixelsPerUnit = std::hypot(toPixels.a, toPixels.b);
    const float radiusPixels = std::clamp(bottomRadius, 0.0f, 0.5f) * size.x * pixelsPerUnit;
    // About three pixels of arc per corner keeps the curve round at any size.
    const int segments = std::clamp(static_cast<int>(std::ceil(radiusPixels / 3.0f)), 4, 24);
    return LiquidGeometry::RoundBottomOutline(rect.RectMin(), size, bottomRadius, segments);
}

void LiquidImage::Draw(SDL_Renderer* renderer, const Matrix2D& toPixels, Color tint) {
    if (DrawsImage()) {
        Image::Draw(renderer, toPixels, tint);
    }
    if (material == nullptr) {
        return;
    }
    const double time = Time::time();
    const LiquidGeometry::Surface surface = SurfaceOf(*material, time);
    if (surface.maxIndex < 0) {
        return;
    }
    const LiquidGeometry::Piece outline = Outline(toPixels);
    DrawBands(renderer, toPixels, tint, surface, outline);
    DrawSurfaceFilm(renderer, toPixels, tint, surface, outline);
    DrawEffect(renderer, toPixels, tint, surface, outline, time);
    if (ColorMarks::Shown()) {
        DrawMarks(toPixels, tint);
        EdgeFeather::Flush(renderer, nullptr, vertices, indices);
    }
}

bool LiquidImage::Describe(const Matrix2D& toPixels, DrawRecord& out) {
    const bool image = DrawsImage();
    out.Add(image);
    if (image) {
        DescribeImage(toPixels, out);
    }
    if (material == nullptr) {
        return true;
    }
    const RectTransform& rect = GetGameObject()->Transform();
    out.Add(material->Revision());
    // The colour-mark switch is no material value, yet every liquid draws its marks by it.
    out.Add(ColorMarks::Shown());
    out.Add(rect.RectMin());
    out.Add(rect.RectSize());
    out.Add(bottomRadius);
    const double time = Time::time();
    // Without an amplitude every line is straight whatever its phase.
    const float amplitude = material->GetFloat("waveAmplitude");
    out.Add(amplitude != 0 ? SurfaceOf(*material, time).wavePhase : 0.0f);
    // The tint is in the drawer's own record; a clear one leaves the effect out of the draw only.
    const EffectLayout effect = LayEffect(toPixels, Color::White(), time);
    if (effect.picture != nullptr) {
        out.Add(effect.picture->Serial());
        out.Add(effect.picture->InfoFor(effect.textureWidth, effect.textureHeight));
        out.Add(effect.tile);
        out.Add(effect.rise);
    }
    return true;
}

LiquidImage::EffectLayout LiquidImage::LayEffect(const Matrix2D& toPixels, Color tint, double time) const {
    static bool badScale = false;
    EffectLayout layout;
    const Color effectColor = material->GetColor("_EffectColor", Color::White());
    if (effectColor.a * tint.a <= 0) {
        return layout;
    }
    layout.picture = MaterialTextures::Find(material->GetTexture("_EffectTex"));
    if (layout.picture == nullptr) {
        return layout;
    }
    Vector2 scale = material->GetTextureScale("_EffectTex");
    if (!(scale.x > 0) || !(scale.y > 0) || !std::isfinite(scale.x) || !std::isfinite(scale.y)) {
        WarnOnce(badScale, "Liquid material has a bad _EffectTex scale; using 1, 1");
        scale = {1, 1};
    }
    const Vector2 size = GetGameObject()->Transform().RectSize();
    layout.tile = {size.x / scale.x, size.y / scale.y};
    const float speed = Finite(material->GetFloat("_EffectSpeed"), 0);
    layout.rise = static_cast<float>(std::fmod(static_cast<double>(speed) * time, 1.0));
    layout.textureWidth = static_cast<int>(std::ceil(std::hypot(toPixels.a, toPixels.b) * layout.tile.x));
    layout.textureHeight = static_cast<int>(std::ceil(std::hypot(toPixels.c, toPixels.d) * layout.tile.y));
    return layout;
}

Color LiquidImage::Shaded(Color base, float shade, float height) {
    const float lift = shade * (std::clamp(height, 0.0f, 1.0f) - 0.5f);
    const Color toward = lift > 0 ? Color{1, 1, 1, base.a} : Color{0, 0, 0, base.a};
    return Color::Lerp(base, toward, std::fabs(lift));
}

void LiquidImage::DrawBands(SDL_Renderer* renderer, const Matrix2D& toPixels, Color tint,
                            const LiquidGeometry::Surface& surface, const LiquidGeometry::Piece& outline) {
    const RectTransform& rect = GetGameObject()->Transform();
    const Vector2 min = rect.RectMin();
    const Vector2 size = rect.RectSize();
    const std::vector<Color> slotColors = material->GetColorArray("waterColors");
    const float shade = std::clamp(Finite(material->GetFloat("_BandShade"), 0), 0.0f, 1.0f);
    // The bottom band reaches down to the lowest point of the tube's inside.
    float bottomDepth = 0;
    for (const Vector2 p : outline.points) {
        bottomDepth = std::max(bottomDepth, LiquidGeometry::DepthBelowLine(min, size, surface, 0, p));
    }
    pieces.clear();
    LiquidGeometry::BuildBands(outline, min, size, surface, pieces);
    const auto append = [&](const LiquidGeometry::Piece& piece, Color slotColor, float thickness) {
        pixels.clear();
        colors.clear();
        for (const Vector2 p : piece.points) {
            pixels.push_back(toPixels.Apply(p));
            if (shade > 0 && thickness > 0) {
                const float below = LiquidGeometry::DepthBelowLine(min, size, surface, piece.slot, p);
                colors.push_back(ToSdl(Shaded(slotColor, shade, 1.0f - below / thickness), tint));
            }
        }
        if (colors.empty()) {
            colors.push_back(ToSdl(slotColor, tint));
        }
        EdgeFeather::AppendConvex(pixels, piece.rims, colors, Feather::DEFAULT_RIM_PIXELS, nullptr, vertices,
                                  indices);
    };
    bandPlaces.assign(static_cast<std::size_t>(surface.maxIndex + 1), BandPlace{});
    for (const LiquidGeometry::Piece& piece : pieces) {
        const std::size_t slot = static_cast<std::size_t>(piece.slot);
        if (slot < bandPlaces.size() && piece.points.size() >= 3) {
            // A convex piece's centre is the area-weighted centre of its fan of triangles.
            const Vector2 first = piece.points.front();
            for (std::size_t i = 1; i + 1 < piece.points.size(); ++i) {
                const Vector2 b = piece.points[i], c = piece.points[i + 1];
                const float area = std::fabs((b.x - first.x) * (c.y - first.y) - (c.x - first.x) * (b.y - first.y)) / 2;
                bandPlaces[slot].area += area;
                bandPlaces[slot].weighted += (first + b + c) * (area / 3);
            }
        }
        const Color slotColor = slot < slotColors.size() ? slotColors[slot] : Color::Clear();
        if (slotColor.a * tint.a <= 0) {
            continue;
        }
        const float thickness =
            piece.slot == 0 ? bottomDepth
                            : LiquidGeometry::DepthBelowLine(min, size, surface, piece.slot, piece.points.front()) -
                                  LiquidGeometry::DepthBelowLine(min, size, surface, piece.slot - 1, piece.points.front());
        // The shade lightens towards white above the band's middle and darkens towards black
        // below it; corners alone would blend the two across the middle into a greyed, muddy
        // colour (orange turned brown). Cut at the middle, each half blends exactly and the
        // middle shows the band's own colour. A rippling band is drawn whole.
        if (shade > 0 && thickness > 0 && surface.waveAmplitude == 0 && !piece.points.empty()) {
            // Below the still line the depth is affine in the point: depth(p) = g . p + h.
            const Vector2 p0 = piece.points.front();
            const float d0 = LiquidGeometry::DepthBelowLine(min, size, surface, piece.slot, p0);
            const Vector2 g{LiquidGeometry::DepthBelowLine(min, size, surface, piece.slot, p0 + Vector2(1, 0)) - d0,
                            LiquidGeometry::DepthBelowLine(min, size, surface, piece.slot, p0 + Vector2(0, 1)) - d0};
            const float h = d0 - (g.x * p0.x + g.y * p0.y);
            const float middle = 0.5f * thickness;
            // Upper half: depth <= middle; lower half: depth >= middle.
            append(LiquidGeometry::Clip(piece, g, middle - h, LiquidGeometry::Rim::NONE), slotColor, thickness);
            append(LiquidGeometry::Clip(piece, {-g.x, -g.y}, h - middle, LiquidGeometry::Rim::NONE), slotColor,
                   thickness);
        } else {
            append(piece, slotColor, thickness);
        }
    }
    EdgeFeather::Flush(renderer, nullptr, vertices, indices);
}

void LiquidImage::DrawSurfaceFilm(SDL_Renderer* renderer, const Matrix2D& toPixels, Color tint,
                                  const LiquidGeometry::Surface& surface, const LiquidGeometry::Piece& outline) {
    const Color film = material->GetColor("_SurfaceColor", Color::Clear());
    const float depth = Finite(material->GetFloat("_SurfaceDepth", DEFAULT_SURFACE_DEPTH), 0);
    if (film.a * tint.a <= 0 || !(depth > 0) || surface.maxIndex < 0) {
        return;
    }
    const RectTransform& rect = GetGameObject()->Transform();
    const Vector2 min = rect.RectMin();
    const Vector2 size = rect.RectSize();
    pieces.clear();
    LiquidGeometry::BuildSurfaceLayer(outline, min, size, surface, depth, pieces);
    for (const LiquidGeometry::Piece& piece : pieces) {
        pixels.clear();
        colors.clear();
        for (const Vector2 p : piece.points) {
            pixels.push_back(toPixels.Apply(p));
            const float below = LiquidGeometry::DepthBelowLine(min, size, surface, surface.maxIndex, p);
            colors.push_back(ToSdl(film, tint, std::clamp(1.0f - below / depth, 0.0f, 1.0f)));
        }
        EdgeFeather::AppendConvex(pixels, piece.rims, colors, Feather::DEFAULT_RIM_PIXELS, nullptr, vertices,
                                  indices);
    }
    EdgeFeather::Flush(renderer, nullptr, vertices, indices);
}

void LiquidImage::DrawEffect(SDL_Renderer* renderer, const Matrix2D& toPixels, Color tint,
                             const LiquidGeometry::Surface& surface, const LiquidGeometry::Piece& outline,
                             double time) {
    const EffectLayout effect = LayEffect(toPixels, tint, time);
    if (effect.picture == nullptr) {
        return;
    }
    const Color effectColor = material->GetColor("_EffectColor", Color::White());
    const RectTransform& rect = GetGameObject()->Transform();
    const Vector2 min = rect.RectMin();
    const Vector2 size = rect.RectSize();
    const Vector2 tile = effect.tile;
    const Vector2 origin{min.x, min.y + (effect.rise - 1.0f) * tile.y};
    SDL_Texture* texture = effect.picture->TextureFor(effect.textureWidth, effect.textureHeight);
    if (texture == nullptr) {
        return;
    }
    pieces.clear();
    LiquidGeometry::BuildLiquid(outline, min, size, surface, pieces);
    const SDL_Color tinted = ToSdl(effectColor, tint);
    // A tube at rest: the straight part between the round bottom and the level surface is one
    // whole-pixel rect per tile, which the software renderer copies far faster than triangles;
    // only the bottom and the strip under the surface are cut as pieces.
    float coveredBottom = 0, coveredTop = 0;
    const float radius = std::min(std::clamp(bottomRadius, 0.0f, 0.5f) * size.x, size.y);
    const bool atRest = surface.k == 0 && surface.waveAmplitude == 0;
    const float top = min.y + surface.intercepts[static_cast<std::size_t>(surface.maxIndex)] * size.y;
    // The rect must lie under the surface: a liquid still inside the round bottom (or none at
    // all) is cut as pieces only, or the rect would paint the bottom's corners above it.
    if (atRest && top > min.y + radius &&
        TiledTexture::AppendUprightRect({min.x, min.y + radius}, {min.x + size.x, std::min(top, min.y + size.y)},
                                        origin, tile, toPixels, tinted, coveredBottom, coveredTop, vertices,
                                        indices)) {
        for (const LiquidGeometry::Piece& piece : pieces) {
            TiledTexture::Append(LiquidGeometry::Clip(piece, {0, 1}, coveredBottom, LiquidGeometry::Rim::NONE),
                                 origin, tile, toPixels, tinted, Feather::DEFAULT_RIM_PIXELS, vertices, indices);
            TiledTexture::Append(LiquidGeometry::Clip(piece, {0, -1}, -coveredTop, LiquidGeometry::Rim::NONE),
                                 origin, tile, toPixels, tinted, Feather::DEFAULT_RIM_PIXELS, vertices, indices);
        }
    } else {
        for (const LiquidGeometry::Piece& piece : pieces) {
            TiledTexture::Append(piece, origin, tile, toPixels, tinted, Feather::DEFAULT_RIM_PIXELS, vertices,
                                 indices);
        }
    }
    const bool additive = material->GetInt("_EffectBlend") == 1;
    if (additive) {
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_ADD);
    }
    EdgeFeather::Flush(renderer, texture, vertices, indices);
    if (additive) {
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    }
}

void LiquidImage::DrawMarks(const Matrix2D& toPixels, Color tint) {
    const std::vector<float> marks = material->GetFloatArray("waterMarks");
    const std::vector<Color> slotColors = material->GetColorArray("waterColors");
    const float width = GetGameObject()->Transform().RectSize().x;
    const float pixelsPerUnit = std::hypot(toPixels.a, toPixels.b);
    const float fullSize = MARK_SIZE * width;
    if (!(fullSize > 0) || !(pixelsPerUnit > 0)) {
        return;
    }
    const std::size_t count = std::min(marks.size(), bandPlaces.size());
    for (std::size_t slot = 0; slot < count; ++slot) {
        const BandPlace& place = bandPlaces[slot];
        if (!(marks[slot] >= 0) || !(place.area > 0)) {
            continue;
        }
        // The band's thickness across the rect bounds the mark, so it stays inside a thin band.
        const float size = std::min(fullSize, 0.8f * place.area / width);
        if (size < MARK_MIN_SHARE * fullSize) {
            continue;
        }
        const float alpha = tint.a * (slot < slotColors.size() ? slotColors[slot].a : 1.0f);
        ColorMarks::Append(static_cast<int>(marks[slot]), toPixels.Apply(place.weighted / place.area),
                           size * pixelsPerUnit, alpha, vertices, indices);
    }
}
