// Base of everything a canvas draws (images, texts): a colour, and whether it takes pointer
// hits. The drawer hands it the matrix from its local space to screen pixels.
#pragma once

#include <SDL.h>

#include "engine/core/Component.h"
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
    static void DrawQuad(SDL_Renderer* renderer, const Matrix2D& toPixels, Vector2 min, Vector2 size,
                         SDL_Texture* texture, Color color, SDL_FPoint uvMin = {0, 0}, SDL_FPoint uvMax = {1, 1});

    Color color = Color::White();
    bool raycastTarget = true;

private:
    static void DrawQuadTiles(SDL_Renderer* renderer, const Matrix2D& toPixels, Vector2 min, Vector2 size,
                              SDL_Texture* texture, SDL_Color color, SDL_FPoint uvMin, SDL_FPoint uvMax,
                              int tiles);
};
