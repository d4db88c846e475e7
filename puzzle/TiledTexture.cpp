// Cutting pieces into tiles and mapping each tile's corners to its picture.
#include "puzzle/TiledTexture.h"

#include <algorithm>
#include <cmath>

// Clips the piece against each tile its bounding box touches and hands every remaining part to
// EdgeFeather with a matrix that finds the picture coordinates from pixels. Appends to `vertices`
// and `indices` without clearing them.
void TiledTexture::Append(const LiquidGeometry::Piece& piece, Vector2 tileOrigin, Vector2 tileSize,
                          const Matrix2D& toPixels, SDL_Color color, float rimPixels,
                          std::vector<SDL_Vertex>& vertices, std::vector<int>& indices) {
    // Written as !(x > 0) so that NaN is turned away too.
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
        tileSize = tileSize * 2.0f;
    }
    // floor, not a plain cast, keeps tiles left of the origin apart: with origin 0 and width 10, x
    // from -3 to 25 covers columns -1 to 2.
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
            // The four cuts keep x0 to x0 + width and y0 to y0 + height. Their new edges are
            // marked Rim::NONE, which keeps seams between tiles distinct from the piece's own
            // rims.
            cut = LiquidGeometry::Clip(cut, {-1, 0}, -x0, LiquidGeometry::Rim::NONE);
            cut = LiquidGeometry::Clip(cut, {1, 0}, x0 + tileSize.x, LiquidGeometry::Rim::NONE);
            cut = LiquidGeometry::Clip(cut, {0, -1}, -y0, LiquidGeometry::Rim::NONE);
            cut = LiquidGeometry::Clip(cut, {0, 1}, y0 + tileSize.y, LiquidGeometry::Rim::NONE);
            // The bounding box can include tiles the piece itself misses.
            if (cut.points.size() < 3) {
                continue;
            }
            // Local -> picture: u right across the tile, v down from its top.
            const Matrix2D localToUv{1 / tileSize.x, 0, 0, -1 / tileSize.y, -x0 / tileSize.x, 1 + y0 / tileSize.y};
            // The points are passed on in pixels, so the mapping first goes back to local space
            // and then to the picture.
            const Matrix2D pixelsToUv = localToUv * fromPixels;
            pixels.clear();
            for (const Vector2 p : cut.points) {
                pixels.push_back(toPixels.Apply(p));
            }
            EdgeFeather::AppendConvex(pixels, cut.rims, colors, rimPixels, &pixelsToUv, vertices, indices);
        }
    }
}

// Draws the rect as whole-pixel cells, one quad each, when the transform has no rotation or skew.
// On false nothing is appended and the covered range is left untouched.
bool TiledTexture::AppendUprightRect(Vector2 rectMin, Vector2 rectMax, Vector2 tileOrigin, Vector2 tileSize,
                                     const Matrix2D& toPixels, SDL_Color color, float& coveredBottom,
                                     float& coveredTop, std::vector<SDL_Vertex>& vertices,
                                     std::vector<int>& indices) {
    if (toPixels.b != 0 || toPixels.c != 0 || toPixels.a == 0 || toPixels.d == 0 || !(tileSize.x > 0) ||
        !(tileSize.y > 0) || color.a == 0) {
        return false;
    }
    const auto pixelX = [&](float x) { return toPixels.a * x + toPixels.tx; };
    const auto pixelY = [&](float y) { return toPixels.d * y + toPixels.ty; };
    const auto localX = [&](float px) { return (px - toPixels.tx) / toPixels.a; };
    const auto localY = [&](float py) { return (py - toPixels.ty) / toPixels.d; };
    const float left = std::round(std::min(pixelX(rectMin.x), pixelX(rectMax.x)));
    const float right = std::round(std::max(pixelX(rectMin.x), pixelX(rectMax.x)));
    // Top and bottom round inwards, so pixel rows 10.3 to 20.8 become 11 to 20. The covered range
    // returned at the end tells the caller which part was drawn.
    const float upper = std::ceil(std::min(pixelY(rectMin.y), pixelY(rectMax.y)));
    const float lower = std::floor(std::max(pixelY(rectMin.y), pixelY(rectMax.y)));
    if (lower - upper < 2 || right - left < 1) {
        return false;
    }
    // Whole-pixel cuts: the rect's own edges and every tile border inside it.
    const auto cuts = [](float from, float to, float origin, float step, const auto& toPixel) {
        std::vector<float> at{from, to};
        const float a = toPixel(origin), b = toPixel(origin + step);
        // The scale may be negative, so a step along local y can run up the screen.
        const float pitch = std::fabs(b - a);
        // Tiles narrower than a pixel add no cuts, which also keeps a zero pitch out of the
        // division.
        if (pitch >= 1) {
            // The first border at or after `from`: with a = 3, pitch 10 and from = 20 it is 23.
            const float first = a + std::ceil((from - a) / pitch) * pitch;
            for (float p = first; p < to && at.size() < static_cast<std::size_t>(MAX_TILES_PER_PIECE); p += pitch) {
                if (p > from) {
                    at.push_back(std::round(p));
                }
            }
        }
        std::sort(at.begin(), at.end());
        // A border may round onto an edge or another border; dropping repeats avoids cells of no
        // width.
        at.erase(std::unique(at.begin(), at.end()), at.end());
        return at;
    };
    const std::vector<float> columns = cuts(left, right, tileOrigin.x, tileSize.x, pixelX);
    const std::vector<float> rows = cuts(upper, lower, tileOrigin.y, tileSize.y, pixelY);
    for (std::size_t r = 0; r + 1 < rows.size(); ++r) {
        for (std::size_t c = 0; c + 1 < columns.size(); ++c) {
            const float x0 = localX(columns[c]), x1 = localX(columns[c + 1]);
            const float y0 = localY(rows[r]), y1 = localY(rows[r + 1]);
            // The tile this cell lies in, from its middle.
            const float column = std::floor(((x0 + x1) / 2 - tileOrigin.x) / tileSize.x);
            const float row = std::floor(((y0 + y1) / 2 - tileOrigin.y) / tileSize.y);
            const float baseX = tileOrigin.x + column * tileSize.x;
            const float baseY = tileOrigin.y + row * tileSize.y;
            const auto uv = [&](float x, float y) {
                // Rounding can put a corner slightly outside its tile; clamping keeps it from
                // reading beyond the picture's edge.
                return SDL_FPoint{std::clamp((x - baseX) / tileSize.x, 0.0f, 1.0f),
                                  std::clamp(1 - (y - baseY) / tileSize.y, 0.0f, 1.0f)};
            };
            const int first = static_cast<int>(vertices.size());
            vertices.push_back({{columns[c], rows[r]}, color, uv(x0, y0)});
            vertices.push_back({{columns[c + 1], rows[r]}, color, uv(x1, y0)});
            vertices.push_back({{columns[c + 1], rows[r + 1]}, color, uv(x1, y1)});
            vertices.push_back({{columns[c], rows[r + 1]}, color, uv(x0, y1)});
            // Two triangles sharing the diagonal from the first corner to the third.
            indices.insert(indices.end(), {first, first + 1, first + 2, first, first + 2, first + 3});
        }
    }
    // Either pixel edge may be the lower one in local space, depending on the sign of the scale.
    coveredBottom = std::min(localY(upper), localY(lower));
    coveredTop = std::max(localY(upper), localY(lower));
    return true;
}
