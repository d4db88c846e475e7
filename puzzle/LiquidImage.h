// A tube's liquid, drawn from its content material: every slot a band of its colour inside the
// tube's rounded-bottom shape, the surface lines level however the tube is turned, ripples while
// it pours, a light film under the surface and the material's effect texture over it all.
//
// The material's parameters (its rect's unit square has x right and y up):
//   "waterColors"        colour array: slot i's colour, bottom slot first
//   "waterLineK"         float: slope k of every surface line y = k * x + b
//   "waterLineBs"        float array: b of the line on top of each slot
//   "waterLineMaxIndex"  int: the last slot drawn (slot i lies between line i - 1, or the bottom,
//                        and line i)
//   "waveAmplitude", "waveAngularVelocity", "waveRequency"
//                        floats: every line ripples by amplitude (in widths of the rect) *
//                        sin(frequency * x - angularVelocity * time - 2 pi * initAnimTime), x how
//                        far across the rect the line has gone, in widths
//   "initAnimTime"       float in 0..1: this liquid's phase, so tubes do not ripple in step
//   "_EffectTex"         texture (asset key) and texture scale: the picture repeats scale.x times
//                        across and scale.y times up the rect, its bottom edge on the rect's bottom
//   "_EffectColor"       colour the effect texture is tinted with (white)
//   "_EffectBlend"       int: 0 blends the effect over the liquid, 1 adds it (glows) (0)
//   "_EffectSpeed"       float: pictures per second the effect rises by (0)
//   "_SurfaceColor"      colour of the film under the top surface, fading out with depth (clear)
//   "_SurfaceDepth"      float: that film's depth in local units (12)
//   "_BandShade"         float 0..1: each band lighter towards its top and darker towards its
//                        bottom by half this much (0)
//   "waterMarks"         float array: slot i's colour mark (a ColorMarks symbol), negative for
//                        none; drawn over everything while ColorMarks::Shown(), at the middle of
//                        the slot's band, shrinking with the band as it empties
// Without a material it draws as a plain image. The image's own sprite and colour, when set, are
// the tube's empty inside, drawn behind the liquid.
#pragma once

#include <SDL.h>

#include <memory>
#include <vector>

#include "engine/render/Material.h"
#include "engine/ui/Image.h"
#include "puzzle/LiquidGeometry.h"

class LiquidImage : public Image {
public:
    static constexpr float DEFAULT_SURFACE_DEPTH = 12;
    // A colour mark's size in widths of the rect, and the least share of that size a thinning
    // band still shows its mark at (below it the mark would stick out of the band).
    static constexpr float MARK_SIZE = 0.55f;
    static constexpr float MARK_MIN_SHARE = 0.45f;

    LiquidImage() { SetRaycastTarget(false); }

    const std::shared_ptr<Material>& GetMaterial() const { return material; }
    // The material is shared with whoever writes its parameters; it is read at every draw.
    void SetMaterial(std::shared_ptr<Material> value) { material = std::move(value); }
    // The round bottom's radius in widths of the rect, 0 (square) .. 0.5 (a half circle).
    float BottomRadius() const { return bottomRadius; }
    void SetBottomRadius(float value) { bottomRadius = value; }

    void Draw(SDL_Renderer* renderer, const Matrix2D& toPixels, Color tint) override;
    // The material by its revision, and of the clock only what moves the drawing: the ripple's
    // phase while it ripples and the effect's rise while it rises. A liquid at rest records the
    // same every frame and is not drawn again.
    bool Describe(const Matrix2D& toPixels, DrawRecord& out) override;

    // The surface the material describes at `time` seconds (ripple phase included).
    static LiquidGeometry::Surface SurfaceOf(const Material& material, double time);
    // A band's colour at `height` (0 at its bottom, 1 at its top) for a band shade of `shade`.
    static Color Shaded(Color base, float shade, float height);

private:
    void DrawBands(SDL_Renderer* renderer, const Matrix2D& toPixels, Color tint,
                   const LiquidGeometry::Surface& surface, const LiquidGeometry::Piece& outline);
    void DrawSurfaceFilm(SDL_Renderer* renderer, const Matrix2D& toPixels, Color tint,
                         const LiquidGeometry::Surface& surface, const LiquidGeometry::Piece& outline);
    void DrawEffect(SDL_Renderer* renderer, const Matrix2D& toPixels, Color tint,
                    const LiquidGeometry::Surface& surface, const LiquidGeometry::Piece& outline, double time);
    void DrawMarks(const Matrix2D& toPixels, Color tint);
    LiquidGeometry::Piece Outline(const Matrix2D& toPixels) const;
    // The effect texture as a draw at `time` lays it: one picture's size in local units, the
    // texture size asked for and how far it has risen (0..1 of a picture). No picture: nothing.
    struct EffectLayout {
        std::shared_ptr<Sprite> picture;
        Vector2 tile;
        int textureWidth = 0;
        int textureHeight = 0;
        float rise = 0;
    };
    EffectLayout LayEffect(const Matrix2D& toPixels, Color tint, double time) const;
    // Whether Image::Draw paints the image's own sprite or colour first.
    bool DrawsImage() const { return GetSprite() != nullptr ? color.a > 0 : material == nullptr; }

    // Each drawn slot's band: its area (local units) and area-weighted centre, from DrawBands.
    struct BandPlace {
        float area = 0;
        Vector2 weighted{0, 0};
    };

    std::shared_ptr<Material> material;
    float bottomRadius = 0.5f;
    // Reused every draw so drawing allocates nothing once warm.
    std::vector<LiquidGeometry::Piece> pieces;
    std::vector<Vector2> pixels;
    std::vector<SDL_Color> colors;
    std::vector<SDL_Vertex> vertices;
    std::vector<int> indices;
    std::vector<BandPlace> bandPlaces;
};
