// The shapes a tube's liquid is drawn with: the rounded-bottom inside of the tube, and the bands
// of the slots between its surface lines, cut out of it as convex pieces that know how each of
// their edges is feathered. Surface lines are given in the liquid rect's unit square (x right,
// y up): y = k * x + b.
#pragma once

#include <vector>

#include "engine/math/Vector2.h"
#include "engine/render/EdgeFeather.h"

class LiquidGeometry {
public:
    using Rim = EdgeFeather::Rim;

    // A convex polygon, counter-clockwise; rims[i] belongs to the edge from points[i] to
    // points[i + 1]. `slot` names the band a piece belongs to (-1 when none).
    struct Piece {
        std::vector<Vector2> points;
        std::vector<Rim> rims;
        int slot = -1;
    };

    // The liquid's surface as its material describes it.
    struct Surface {
        float k = 0;
        // One intercept per slot, bottom first; slots up to `maxIndex` are drawn.
        std::vector<float> intercepts;
        int maxIndex = -1;
        // Every surface line ripples across itself by amplitude * sin(frequency * x + phase),
        // with the amplitude in widths of the rect and x how far along the line it has gone
        // across the rect, in widths (0 .. 1 from one side to the other).
        float waveAmplitude = 0;
        float waveFrequency = 0;
        float wavePhase = 0;
    };

    // Steeper lines than this are taken as this steep: a tube held sideways.
    static constexpr float MAX_SLOPE = 1e6f;
    // Pieces a rippling line is cut into at most, and the wave's angle per piece.
    static constexpr int MAX_WAVE_PIECES = 64;
    static constexpr float WAVE_RADIANS_PER_PIECE = 0.35f;

    // The part of `piece` where dot(normal, p) <= offset; the cut edge gets `rim`.
    static Piece Clip(const Piece& piece, Vector2 normal, float offset, Rim rim);
    // Signed: positive for counter-clockwise points.
    static float Area(const std::vector<Vector2>& points);

    // The inside of a tube in the rect (min, size): straight sides and a round bottom of
    // `bottomRadius` widths (0 .. 0.5, clamped; no taller than the rect), every edge centred-rim.
    static Piece RoundBottomOutline(Vector2 min, Vector2 size, float bottomRadius, int arcSegments);

    // The band of every drawn slot, cut from `outline`, top slot first (the order they are drawn
    // in: the rim on a band's top edge fades over the band above). The top surface fades both
    // ways, band boundaries fade over the upper band, cuts between ripple pieces are exact.
    static void BuildBands(const Piece& outline, Vector2 min, Vector2 size, const Surface& surface,
                           std::vector<Piece>& out);
    // All the liquid at once (everything below the top surface), for overlays across the bands.
    static void BuildLiquid(const Piece& outline, Vector2 min, Vector2 size, const Surface& surface,
                            std::vector<Piece>& out);
    // The layer of the liquid at most `depth` local units below its top surface.
    static void BuildSurfaceLayer(const Piece& outline, Vector2 min, Vector2 size, const Surface& surface,
                                  float depth, std::vector<Piece>& out);
    // How far below the rippling line of `slot` a local point lies, in local units across the
    // line (negative above it); 0 when the slot has no line.
    static float DepthBelowLine(Vector2 min, Vector2 size, const Surface& surface, int slot, Vector2 local);
};
