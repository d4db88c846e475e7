// Liquid pieces are cut in a frame turned with the surface lines (s along them, t across), where
// every line is t = constant and a ripple is t = constant + wave(s); a rippling line is cut
// into slabs across s, each bounded by the wave's chord, so every piece stays convex.
#include "puzzle/LiquidGeometry.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/core/Log.h"

namespace {

constexpr float PI = std::numbers::pi_v<float>;

// Turned coordinate frame anchored at the rect's min corner. along and up are perpendicular unit
// vectors, so distances measured in s and t are true local distances and no scaling is needed on
// the way back.
struct Frame {
    Vector2 origin;
    Vector2 along;
    // Across the lines, a quarter turn counter-clockwise from along; t grows from the liquid
    // towards the space above it.
    Vector2 up;
    // Local distance across the lines per unit of intercept.
    float lineScale = 1;
    float width = 1;
    // Stays false for an empty or NaN-sized rect, and callers must test it before using the axes.
    bool ok = false;
};

// An infinite slope also becomes level rather than MAX_SLOPE; only finite values are clamped. The
// static flag limits the warning to one per run.
float SafeSlope(float k) {
    if (!std::isfinite(k)) {
        static bool logged = false;
        if (!logged) {
            Log::Warning("Liquid surface slope is not a number; drawing it level");
            logged = true;
        }
        return 0;
    }
    return std::clamp(k, -LiquidGeometry::MAX_SLOPE, LiquidGeometry::MAX_SLOPE);
}

Frame MakeFrame(Vector2 min, Vector2 size, float k) {
    Frame frame;
    // Written as a negated comparison so that NaN sizes are refused along with zero and negative
    // ones.
    if (!(size.x > 0) || !(size.y > 0)) {
        return frame;
    }
    // The slope is given in the unit square, so it is rescaled to local units first. With k = 1
    // and a 3 by 4 rect, m = 4/3 and length = 5/3, giving along (0.6, 0.8), up (-0.8, 0.6) and
    // lineScale 2.4. The line with intercept 0.5 passes through (0, 2), whose t is 2 * 0.6 = 1.2 =
    // 0.5 * 2.4.
    const double m = static_cast<double>(SafeSlope(k)) * size.y / size.x;
    const double length = std::sqrt(1.0 + m * m);
    frame.origin = min;
    frame.along = {static_cast<float>(1.0 / length), static_cast<float>(m / length)};
    frame.up = {static_cast<float>(-m / length), static_cast<float>(1.0 / length)};
    frame.lineScale = static_cast<float>(size.y / length);
    frame.width = size.x;
    frame.ok = true;
    return frame;
}

// Projects onto the two unit axes; FromFrame is the exact inverse, apart from rounding, only while
// they stay perpendicular and of length 1.
Vector2 ToFrame(const Frame& frame, Vector2 p) {
    const Vector2 d = p - frame.origin;
    return {d.x * frame.along.x + d.y * frame.along.y, d.x * frame.up.x + d.y * frame.up.y};
}

Vector2 FromFrame(const Frame& frame, Vector2 st) { return frame.origin + frame.along * st.x + frame.up * st.y; }

float Dot(Vector2 a, Vector2 b) { return a.x * b.x + a.y * b.y; }

// A rippling line t = base + wave(s), in the frame.
struct Ripple {
    float amplitude = 0;  // local units
    float frequency = 0;  // radians per local unit
    float phase = 0;
    float At(float s) const { return amplitude * std::sin(frequency * s + phase); }
};

Ripple RippleOf(const Frame& frame, const LiquidGeometry::Surface& surface) {
    Ripple ripple;
    // One non-finite value drops the whole ripple, leaving amplitude 0 and so straight lines.
    if (std::isfinite(surface.waveAmplitude) && std::isfinite(surface.waveFrequency) &&
        std::isfinite(surface.wavePhase)) {
        ripple.amplitude = surface.waveAmplitude * frame.width;
        // The wave runs across the tube's width, as in the unit square, so a tube on its side
        // shows the same few ripples stretched along its long surface.
        ripple.frequency = surface.waveFrequency * frame.along.x / frame.width;
        ripple.phase = surface.wavePhase;
    }
    return ripple;
}

// Negative when there is nothing to draw. The size is cast before subtracting, so an empty list
// gives -1 and not a huge unsigned number.
int LastSlot(const LiquidGeometry::Surface& surface) {
    return std::min(surface.maxIndex, static_cast<int>(surface.intercepts.size()) - 1);
}

// The outline in the frame, cut into the slabs a ripple needs, with each slab's s range.
struct Slab {
    LiquidGeometry::Piece piece;
    float from = 0;
    float to = 0;
};

std::vector<Slab> Slabs(const Frame& frame, const LiquidGeometry::Piece& outline, const Ripple& ripple) {
    LiquidGeometry::Piece turned = outline;
    for (Vector2& p : turned.points) {
        p = ToFrame(frame, p);
    }
    if (turned.points.empty()) {
        return {};
    }
    // The s range comes from the turned outline, not the rect, as a tilted outline spans a
    // different length along the lines.
    float low = turned.points.front().x, high = low;
    for (const Vector2 p : turned.points) {
        low = std::min(low, p.x);
        high = std::max(high, p.x);
    }
    int count = 1;
    if (ripple.amplitude != 0 && ripple.frequency != 0) {
        // A span of 18 radians at 0.35 per piece gives 51.4, so 52 slabs; beyond 22.4 radians the
        // cap of 64 holds and the chords grow coarser. A straight line needs just one slab.
        const float radians = std::fabs(ripple.frequency) * (high - low);
        count = std::clamp(static_cast<int>(std::ceil(radians / LiquidGeometry::WAVE_RADIANS_PER_PIECE)), 1,
                           LiquidGeometry::MAX_WAVE_PIECES);
    }
    std::vector<Slab> slabs;
    slabs.reserve(static_cast<std::size_t>(count));
    for (int j = 0; j < count; ++j) {
        // One slab's to is computed by the same expression as the next one's from, so neighbours
        // get identical wave heights at their shared side and no crack opens.
        const float from = low + (high - low) * static_cast<float>(j) / static_cast<float>(count);
        const float to = low + (high - low) * static_cast<float>(j + 1) / static_cast<float>(count);
        LiquidGeometry::Piece piece = turned;
        // The outermost sides are left uncut, so rounding in from and to cannot shave the
        // outline's own edges. This cut keeps s >= from, written as -s <= -from.
        if (j > 0) {
            piece = LiquidGeometry::Clip(piece, {-1, 0}, -from, LiquidGeometry::Rim::NONE);
        }
        if (j + 1 < count) {
            piece = LiquidGeometry::Clip(piece, {1, 0}, to, LiquidGeometry::Rim::NONE);
        }
        if (!piece.points.empty()) {
            slabs.push_back({std::move(piece), from, to});
        }
    }
    return slabs;
}

// Keeps the part of a slab below (or above) the rippling line t = base + ripple, taking the
// ripple's chord across the slab.
LiquidGeometry::Piece CutAtLine(const LiquidGeometry::Piece& piece, const Slab& slab, const Ripple& ripple,
                                float base, bool keepBelow, LiquidGeometry::Rim rim) {
    const float w0 = ripple.At(slab.from);
    const float w1 = ripple.At(slab.to);
    const float span = slab.to - slab.from;
    // A slab of no width gets a level chord instead of a division by zero.
    const float slope = span > 0 ? (w1 - w0) / span : 0.0f;
    // t <= base + w0 + slope * (s - from)  <=>  (-slope, 1) . (s, t) <= base + w0 - slope * from
    const float offset = base + w0 - slope * slab.from;
    const float length = std::sqrt(1 + slope * slope);
    if (keepBelow) {
        return LiquidGeometry::Clip(piece, Vector2(-slope, 1) / length, offset / length, rim);
    }
    // The same line with normal and offset both negated, so the two halves meet exactly.
    return LiquidGeometry::Clip(piece, Vector2(slope, -1) / length, -offset / length, rim);
}

// Turns a finished piece back to local coordinates and appends it, dropping empty ones. The turn
// is a pure rotation and shift, so winding and the match of rims to edges survive.
void Emit(const Frame& frame, LiquidGeometry::Piece piece, int slot, std::vector<LiquidGeometry::Piece>& out) {
    if (piece.points.size() < 3) {
        return;
    }
    for (Vector2& p : piece.points) {
        p = FromFrame(frame, p);
    }
    piece.slot = slot;
    out.push_back(std::move(piece));
}

}  // namespace

// Walks the edges once, keeping inside corners and adding a point where an edge crosses the cut.
// Cutting the square (0,0), (2,0), (2,2), (0,2) with normal (0,1) and offset 1 leaves (0,0),
// (2,0), (2,1), (0,1), and the edge from (2,1) to (0,1) gets rim.
LiquidGeometry::Piece LiquidGeometry::Clip(const Piece& piece, Vector2 normal, float offset, Rim rim) {
    Piece out;
    out.slot = piece.slot;
    const std::size_t n = piece.points.size();
    if (n < 3) {
        return out;
    }
    // A straight cut through a convex polygon adds at most one point overall.
    out.points.reserve(n + 1);
    out.rims.reserve(n + 1);
    for (std::size_t i = 0; i < n; ++i) {
        const Vector2 current = piece.points[i];
        const Vector2 next = piece.points[(i + 1) % n];
        const Rim edge = i < piece.rims.size() ? piece.rims[i] : Rim::NONE;
        const float dc = Dot(normal, current) - offset;
        const float dn = Dot(normal, next) - offset;
        // Points on the cut count as inside. One that is followed by an outside point is pushed
        // twice, the first with a zero-length edge, so rims still pair with points.
        const bool currentIn = dc <= 0;
        const bool nextIn = dn <= 0;
        if (currentIn) {
            out.points.push_back(current);
            out.rims.push_back(edge);
        }
        if (currentIn != nextIn) {
            // One distance is positive and the other is not, so the divisor cannot be zero. With
            // dc = -1 and dn = 3, t is 0.25, a quarter of the way to next.
            const float t = dc / (dc - dn);
            out.points.push_back(current + (next - current) * t);
            // Leaving, the new edge runs along the cut; entering, it goes on along this edge.
            out.rims.push_back(currentIn ? rim : edge);
        }
    }
    // Leftovers without area become fully empty, which lets callers test points.empty() alone.
    if (out.points.size() < 3) {
        out.points.clear();
        out.rims.clear();
    }
    return out;
}

float LiquidGeometry::Area(const std::vector<Vector2>& points) {
    float twice = 0;
    const std::size_t n = points.size();
    for (std::size_t i = 0; i < n; ++i) {
        const Vector2 a = points[i];
        const Vector2 b = points[(i + 1) % n];
        // Sums cross products over the closed loop; a unit square taken counter-clockwise adds up
        // to 2 and is halved to 1.
        twice += a.x * b.y - b.x * a.y;
    }
    return twice / 2;
}

LiquidGeometry::Piece LiquidGeometry::RoundBottomOutline(Vector2 min, Vector2 size, float bottomRadius,
                                                         int arcSegments) {
    Piece outline;
    if (!(size.x > 0) || !(size.y > 0)) {
        return outline;
    }
    const float fraction = std::isfinite(bottomRadius) ? std::clamp(bottomRadius, 0.0f, 0.5f) : 0.0f;
    // Limiting by the height keeps the arcs inside a shallow rect: width 2, height 0.6 and
    // fraction 0.5 give 0.6, not 1.
    const float radius = std::min(fraction * size.x, size.y);
    const int segments = std::clamp(arcSegments, 1, 64);
    // Skips a point that repeats the last one, as happens where the arcs meet at half-width radius
    // or where a full-height arc starts at the top corner.
    const auto add = [&outline](Vector2 p) {
        if (outline.points.empty() || (outline.points.back() - p).Length() > 1e-4f) {
            outline.points.push_back(p);
        }
    };
    // Counter-clockwise with y up: top left, down the left side, along the bottom, then up the
    // right side. Clip's rims and Area's sign rely on this order.
    add({min.x, min.y + size.y});
    if (radius <= 0) {
        add(min);
        add({min.x + size.x, min.y});
    } else {
        const Vector2 leftCentre{min.x + radius, min.y + radius};
        const Vector2 rightCentre{min.x + size.x - radius, min.y + radius};
        for (int i = 0; i <= segments; ++i) {
            // The left arc turns from pointing left to pointing down; the right one continues from
            // down to right.
            const float angle = PI + PI / 2 * static_cast<float>(i) / static_cast<float>(segments);
            add(leftCentre + Vector2(std::cos(angle), std::sin(angle)) * radius);
        }
        for (int i = 0; i <= segments; ++i) {
            const float angle = PI * 1.5f + PI / 2 * static_cast<float>(i) / static_cast<float>(segments);
            add(rightCentre + Vector2(std::cos(angle), std::sin(angle)) * radius);
        }
    }
    add(min + size);
    // Assigned last because add may have dropped points, and the counts must agree.
    outline.rims.assign(outline.points.size(), Rim::CENTERED);
    return outline;
}

void LiquidGeometry::BuildBands(const Piece& outline, Vector2 min, Vector2 size, const Surface& surface,
                                std::vector<Piece>& out) {
    const int last = LastSlot(surface);
    const Frame frame = MakeFrame(min, size, surface.k);
    if (last < 0 || !frame.ok) {
        return;
    }
    const Ripple ripple = RippleOf(frame, surface);
    // Cut once and shared by all slots, so neighbouring bands use the same chords along their
    // common boundary.
    const std::vector<Slab> slabs = Slabs(frame, outline, ripple);
    for (int slot = last; slot >= 0; --slot) {
        const float top = surface.intercepts[static_cast<std::size_t>(slot)] * frame.lineScale;
        const Rim topRim = slot == last ? Rim::CENTERED : Rim::OUTWARD;
        for (const Slab& slab : slabs) {
            Piece piece = CutAtLine(slab.piece, slab, ripple, top, true, topRim);
            // The bottom slot has no line beneath it and runs down to the outline. If a slot's
            // line lies lower than the one below it, this second cut leaves nothing and Emit drops
            // the piece.
            if (slot > 0 && !piece.points.empty()) {
                const float bottom = surface.intercepts[static_cast<std::size_t>(slot - 1)] * frame.lineScale;
                piece = CutAtLine(piece, slab, ripple, bottom, false, Rim::NONE);
            }
            Emit(frame, std::move(piece), slot, out);
        }
    }
}

void LiquidGeometry::BuildLiquid(const Piece& outline, Vector2 min, Vector2 size, const Surface& surface,
                                 std::vector<Piece>& out) {
    const int last = LastSlot(surface);
    const Frame frame = MakeFrame(min, size, surface.k);
    if (last < 0 || !frame.ok) {
        return;
    }
    const Ripple ripple = RippleOf(frame, surface);
    const float top = surface.intercepts[static_cast<std::size_t>(last)] * frame.lineScale;
    for (const Slab& slab : Slabs(frame, outline, ripple)) {
        // Only the top line matters here, and -1 marks the piece as belonging to no band.
        Emit(frame, CutAtLine(slab.piece, slab, ripple, top, true, Rim::CENTERED), -1, out);
    }
}

void LiquidGeometry::BuildSurfaceLayer(const Piece& outline, Vector2 min, Vector2 size, const Surface& surface,
                                       float depth, std::vector<Piece>& out) {
    const int last = LastSlot(surface);
    const Frame frame = MakeFrame(min, size, surface.k);
    if (last < 0 || !frame.ok || !(depth > 0)) {
        return;
    }
    const Ripple ripple = RippleOf(frame, surface);
    const float top = surface.intercepts[static_cast<std::size_t>(last)] * frame.lineScale;
    for (const Slab& slab : Slabs(frame, outline, ripple)) {
        Piece piece = CutAtLine(slab.piece, slab, ripple, top, true, Rim::CENTERED);
        if (!piece.points.empty()) {
            // Both cuts use the same chord slope, so the layer keeps an equal t thickness of depth
            // across the slab, whatever the tilt.
            piece = CutAtLine(piece, slab, ripple, top - depth, false, Rim::NONE);
        }
        Emit(frame, std::move(piece), last, out);
    }
}

float LiquidGeometry::DepthBelowLine(Vector2 min, Vector2 size, const Surface& surface, int slot, Vector2 local) {
    const Frame frame = MakeFrame(min, size, surface.k);
    // The 0 returned here is also the depth of a point lying on the line, so callers cannot tell
    // the two apart.
    if (slot < 0 || slot > LastSlot(surface) || !frame.ok) {
        return 0;
    }
    const Ripple ripple = RippleOf(frame, surface);
    const Vector2 st = ToFrame(frame, local);
    // Uses the sine itself, not the chord the pieces are cut with, so a point on a cut edge
    // between slab sides may come out slightly off 0. In a level rect 4 high, intercept 0.5 and a
    // point 1.5 above the bottom give 2 - 1.5 = 0.5.
    return surface.intercepts[static_cast<std::size_t>(slot)] * frame.lineScale + ripple.At(st.x) - st.y;
}
