// Smooth edges for convex pieces that together make one shape (liquid bands, a stream): every
// edge of a piece says how it is feathered, so that pieces meet without seams on the software
// renderer, which has no anti-aliasing.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <vector>

#include "engine/math/Matrix2D.h"
#include "engine/math/Vector2.h"

class EdgeFeather {
public:
    enum class Rim : std::uint8_t {
        // Shared with a neighbouring piece: exact, no fade.
        NONE,
        // Against empty space: fades across a rim centred on the edge.
        CENTERED,
        // Against a neighbour drawn before: solid up to the edge, fading only outside it, so the
        // neighbour shows through the fade and no gap opens between the two.
        OUTWARD,
    };

    // Appends the triangles of a convex polygon. `points` are in screen pixels in either
    // winding; `rims[i]` is the rim of the edge from points[i] to points[i + 1]; `colors` holds
    // one colour per point or a single colour for all. `toUv` maps pixels to texture coordinates
    // (clamped to 0..1, which is all the software renderer accepts); without it they are 0.
    // Fewer than three distinct corners append nothing.
    static void AppendConvex(const std::vector<Vector2>& points, const std::vector<Rim>& rims,
                             const std::vector<SDL_Color>& colors, float rimPixels, const Matrix2D* toUv,
                             std::vector<SDL_Vertex>& vertices, std::vector<int>& indices);

    // Draws what was appended, in the order it was appended, and empties the buffers.
    static void Flush(SDL_Renderer* renderer, SDL_Texture* texture, std::vector<SDL_Vertex>& vertices,
                      std::vector<int>& indices);
};
