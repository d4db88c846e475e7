// A texture repeated over convex pieces: each piece is cut at the tile borders so every vertex
// keeps its texture coordinates within 0..1 (the software renderer refuses others). Tiles are
// counted from a local origin upwards and to the right, so a tile's bottom edge is the bottom of
// its picture.
#pragma once

#include <SDL.h>

#include <vector>

#include "engine/math/Matrix2D.h"
#include "puzzle/LiquidGeometry.h"

class TiledTexture {
public:
    // More tiles than this per piece make the tiles larger instead (a damaged scale).
    static constexpr int MAX_TILES_PER_PIECE = 256;

    // Appends `piece` (local units) tiled by pictures of `tileSize` whose tile (0, 0) has its
    // bottom-left corner at `tileOrigin`, tinted by `color`. Tile borders are exact cuts, the
    // piece's own edges keep their rims.
    static void Append(const LiquidGeometry::Piece& piece, Vector2 tileOrigin, Vector2 tileSize,
                       const Matrix2D& toPixels, SDL_Color color, float rimPixels,
                       std::vector<SDL_Vertex>& vertices, std::vector<int>& indices);

    // For a transform that does not turn: covers the local rect (rectMin .. rectMax) with one
    // two-triangle quad per tile, every corner on a whole pixel, which the software renderer
    // copies as plain rects, its fastest path. Its top and bottom rows are rounded inwards, and
    // `coveredBottom` and `coveredTop` receive the local heights actually covered. False (and
    // nothing appended) when the transform turns or the rect is under two pixels tall.
    static bool AppendUprightRect(Vector2 rectMin, Vector2 rectMax, Vector2 tileOrigin, Vector2 tileSize,
                                  const Matrix2D& toPixels, SDL_Color color, float& coveredBottom,
                                  float& coveredTop, std::vector<SDL_Vertex>& vertices, std::vector<int>& indices);
};
