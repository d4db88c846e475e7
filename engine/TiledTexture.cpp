// Cutting pieces into tiles and mapping each tile's corners to its picture.
#include "engine/TiledTexture.h"

#include <algorithm>
#include <cmath>

// Fills a piece with a repeating picture by cutting it along a grid of tiles. For each tile within
// the piece's bounding box it clips a copy of the piece, carries the corners to pixels and lets
// EdgeFeather append the geometry. Pieces with fewer than three points, a fully transparent colour
// or an unusable tile size append nothing.
void TiledTexture::Append(const LiquidGeometry::Piece& piece, Vector2 tileOrigin, Vector2 tileSize,
                          const Matrix2D& toPixels, SDL_Color color, float rimPixels,
                          std::vector<SDL_Vertex>& vertices, std::vector<int>& indices) {
    if (piece.points.size() < 3 || color.a == 0 || !(tileSize.x > 0) || !(tileSize.y > 0) ||
        !std::isfinite(tileSize.x) || !std::isfinite(tileSize.y)) {
        return;
    }
    Vector2 low = piece.points.front(), high = low;
    for (const Vector2 p : piece.points) {
        low = {std::min(low.x, p.x), std::min(low.y, p.y)};
        high = {std::max(high.x, p.x), std::max(high.y, p.y)};
    }
    // Larger tiles rather than thousands of cuts.
    while (std::ceil((high.x - low.x) / tileSize.x + 1) * std::ceil((high.y - low.y) / tileSize.y + 1) >
           MAX_TILES_PER_PIECE) {
        // A 90 by 30 box with tiles of 10 counts 10 * 4 = 40; doubled tiles give 6 * 3 = 18.
        tileSize = tileSize * 2.0f;
    }
    // Floor, not a bare cast, keeps tiles before the origin right: -5 with tiles of 10 is column
    // -1, while truncation gives 0.
    const int firstColumn = static_cast<int>(std::floor((low.x - tileOrigin.x) / tileSize.x));
    const int lastColumn = static_cast<int>(std::floor((high.x - tileOrigin.x) / tileSize.x));
    const int firstRow = static_cast<int>(std::floor((low.y - tileOrigin.y) / tileSize.y));
    const int lastRow = static_cast<int>(std::floor((high.y - tileOrigin.y) / tileSize.y));
    const std::vector<SDL_Color> colors{color};
    const Matrix2D fromPixels = toPixels.Inverse();
    std::vector<Vector2> pixels;
    for (int row = firstRow; row <= lastRow; ++row) {
        for (int column = firstColumn; column <= lastColumn; ++column) {
            const float x0 = tileOrigin.x + static_cast<float>(column) * tileSize.x;
            const float y0 = tileOrigin.y + static_cast<float>(row) * tileSize.y;
            LiquidGeometry::Piece cut = piece;
            // The four cuts keep x0 to x0 + tileSize.x and y0 to y0 + tileSize.y. Their new edges
            // are seams inside the piece, not its outline, hence Rim::NONE.
            cut = LiquidGeometry::Clip(cut, {-1, 0}, -x0, LiquidGeometry::Rim::NONE);
            cut = LiquidGeometry::Clip(cut, {1, 0}, x0 + tileSize.x, LiquidGeometry::Rim::NONE);
            cut = LiquidGeometry::Clip(cut, {0, -1}, -y0, LiquidGeometry::Rim::NONE);
            cut = LiquidGeometry::Clip(cut, {0, 1}, y0 + tileSize.y, LiquidGeometry::Rim::NONE);
            // The bounding box can include tiles that the piece itself misses.
            if (cut.points.size() < 3) {
                continue;
            }
            // Local -> picture: u right across the tile, v down from its top.
            const Matrix2D localToUv{1 / tileSize.x, 0, 0, -1 / tileSize.y, -x0 / tileSize.x, 1 + y0 / tileSize.y};
            // Vertices are in pixels, so this goes back to local space first and then to the
            // picture. The tile's corner (x0, y0) lands on (0, 1), the opposite one on (1, 0).
            const Matrix2D pixelsToUv = localToUv * fromPixels;
            pixels.clear();
            for (const Vector2 p : cut.points) {
                pixels.push_back(toPixels.Apply(p));
            }
            EdgeFeather::AppendConvex(pixels, cut.rims, colors, rimPixels, &pixelsToUv, vertices, indices);
        }
    }
}
