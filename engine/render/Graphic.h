// Base of everything a canvas draws (images, texts): a colour, and whether it takes pointer
// hits. The drawer hands it the matrix from its local space to screen pixels.
#pragma once

#include <SDL.h>

#include "engine/core/Component.h"
#include "engine/render/DrawRecord.h"
#include "engine/math/Color.h"
#include "engine/math/Matrix2D.h"

class Graphic : public Component {
public:
    Color GetColor() const { return color; }
    void SetColor(Color value) { color = value; }
    bool RaycastTarget() const { return raycastTarget; }
    void SetRaycastTarget(bool value) { raycastTarget = value; }

    // Draws with `toPixels` (local units -> screen pixels) and a tint multiplied into the colour.
    virtual void Draw(SDL_Renderer* renderer, const Matrix2D& toPixels, Color tint) = 0;
    // Whether a point in local units lies on the graphic (its rect by default).
    virtual bool ContainsLocal(Vector2 local) const;

    // Appends everything this frame's drawing reads besides the drawer's matrix and tint (which
    // the drawer records itself), so that equal records draw equal pixels; false when the
    // graphic cannot tell (the default: it is taken to change every frame).
    virtual bool Describe(const Matrix2D& toPixels, DrawRecord& out);
    // A rect in screen pixels that holds every pixel the drawing touches; false when unknown
    // (the default: the whole screen).
    virtual bool PixelBounds(const Matrix2D& toPixels, SDL_Rect& out) const;
    // Whether drawing under a clip rect paints, inside it, exactly the pixels the whole draw
    // does: true for whole-pixel copies, fills and triangles, false for scaled copies (the
    // software renderer rounds a clipped scaled copy's source differently). False by default: the
    // drawer then redraws such an item whole wherever it redraws any of it.
    virtual bool DrawsExactlyUnderClip(const Matrix2D& toPixels);
    // The screen rect this draw paints fully opaque with plain copies (nothing shows through
    // it); false when there is none.
    virtual bool OpaqueRect(const Matrix2D& toPixels, Color tint, SDL_Rect& out);

    // Whole pixels covering a length that float arithmetic may have put a hair over a whole
    // number: 540.00006 is 540, not 541.
    static int PixelsCovering(float pixels);
    // The pixel rect around a local rect's corners, widened by `pad` pixels on every side.
    static SDL_Rect BoundsOf(const Matrix2D& toPixels, Vector2 min, Vector2 size, float pad);

    // 0..1 channels to bytes, rounded and clamped; and a colour times a tint, channel by channel.
    static SDL_Color ToSdlColor(Color color);
    static Color Tinted(Color color, Color tint) {
        return {color.r * tint.r, color.g * tint.g, color.b * tint.b, color.a * tint.a};
    }

protected:
    // A turned textured quad larger than this on screen is drawn in tiles of at most this size.
    static constexpr float TURNED_TILE_PIXELS = 256;
    static constexpr int MAX_TURNED_TILES = 32;

    // A quad over the local rect (min, size) with a texture (or none) and a colour.
    // An upright quad whose texels fall on whole pixels (within half a pixel over the whole quad)
    // is one whole-pixel copy, without blending when the texture is opaque and the colour is too.
    static void DrawQuad(SDL_Renderer* renderer, const Matrix2D& toPixels, Vector2 min, Vector2 size,
                         SDL_Texture* texture, Color color, SDL_FPoint uvMin = {0, 0}, SDL_FPoint uvMax = {1, 1},
                         bool opaqueTexture = false);
    // The whole-pixel copy DrawQuad makes of such a quad: false when the quad is not one.
    static bool WholePixelCopy(const Matrix2D& toPixels, Vector2 min, Vector2 size, SDL_Texture* texture,
                               SDL_FPoint uvMin, SDL_FPoint uvMax, SDL_Rect& source, SDL_Rect& destination);

    Color color = Color::White();
    bool raycastTarget = true;

private:
    static void DrawQuadTiles(SDL_Renderer* renderer, const Matrix2D& toPixels, Vector2 min, Vector2 size,
                              SDL_Texture* texture, SDL_Color color, SDL_FPoint uvMin, SDL_FPoint uvMax,
                              int tiles);
};
