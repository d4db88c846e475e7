// Smooth edges for flat shapes on the software renderer, which has no anti-aliasing: a convex
// polygon is drawn solid inside and fades to transparent across a thin rim on its outline.
#pragma once

#include <SDL.h>

#include <vector>

#include "engine/math/Vector2.h"

class Feather {
public:
    // Width of the fading rim in screen pixels: about one pixel hides the stairs.
    static constexpr float DEFAULT_RIM_PIXELS = 1.2f;

    // `points` are the polygon's corners in screen pixels, in either winding; a polygon with
    // fewer than three corners draws nothing.
    static void FillConvex(SDL_Renderer* renderer, const std::vector<Vector2>& points, SDL_Color color,
                           float rimPixels = DEFAULT_RIM_PIXELS);
    // The vertices and indices FillConvex draws, for callers that batch or test them.
    static void BuildConvex(const std::vector<Vector2>& points, SDL_Color color, float rimPixels,
                            std::vector<SDL_Vertex>& vertices, std::vector<int>& indices);
};
