// Per-edge rims: each corner's inner and outer rim points are where the offset lines of its two
// edges cross, so a rim ends exactly on the line of an unfeathered neighbour edge.
#include "engine/render/EdgeFeather.h"

#include <algorithm>
#include <cmath>

namespace {

// Corners closer than this (pixels) are one corner.
constexpr float MERGE_DISTANCE = 1e-3f;
// A sharp corner's mitre is cut back to this many rim widths, so thin wedges do not spike.
constexpr float MAX_MITRE = 4.0f;

struct Offsets {
    float inner;
    float outer;
};

Offsets OffsetsOf(EdgeFeather::Rim rim, float width) {
    switch (rim) {
        case EdgeFeather::Rim::CENTERED:
            return {-width / 2.0f, width / 2.0f};
        case EdgeFeather::Rim::OUTWARD:
            return {0.0f, width};
        case EdgeFeather::Rim::NONE:
            break;
    }
    return {0.0f, 0.0f};
}

// The vector v with v . a = da and v . b = db: the corner's move for its two edges' offsets.
Vector2 CornerShift(Vector2 a, float da, Vector2 b, float db) {
    if (da == 0.0f && db == 0.0f) {
        return {0, 0};
    }
    const float det = a.x * b.y - a.y * b.x;
    Vector2 v;
    if (std::fabs(det) < 1e-4f) {
        // Nearly straight on: both edges lie on one line.
        v = (a * da + b * db) / 2.0f;
    } else {
        v = {(da * b.y - db * a.y) / det, (a.x * db - b.x * da) / det};
    }
    const float reach = std::max(std::fabs(da), std::fabs(db)) * MAX_MITRE;
    const float length = v.Length();
    return length > reach ? v * (reach / length) : v;
}

SDL_FPoint UvAt(const Matrix2D* toUv, Vector2 p) {
    if (toUv == nullptr) {
        return {0, 0};
    }
    const Vector2 uv = toUv->Apply(p);
    return {std::clamp(uv.x, 0.0f, 1.0f), std::clamp(uv.y, 0.0f, 1.0f)};
}

}  // namespace

void EdgeFeather::AppendConvex(const std::vector<Vector2>& points, const std::vector<Rim>& rims,
                               const std::vector<SDL_Color>& colors, float rimPixels, const Matrix2D* toUv,
                               std::vector<SDL_Vertex>& vertices, std::vector<int>& indices) {
    const std::size_t count = points.size();
    if (count < 3 || colors.empty()) {
        return;
    }
    // A corner repeated keeps the rim of the edge that really leaves it (the later one).
    struct Corner {
        Vector2 p;
        Rim rim;
        SDL_Color color;
    };
    std::vector<Corner> corners;
    corners.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        const Vector2 p = points[i];
        const Rim rim = i < rims.size() ? rims[i] : Rim::NONE;
        const SDL_Color color = colors.size() == count ? colors[i] : colors.front();
        if (!corners.empty() && (corners.back().p - p).Length() < MERGE_DISTANCE) {
            corners.back() = {p, rim, color};
        } else {
            corners.push_back({p, rim, color});
        }
    }
    while (corners.size() > 1 && (corners.back().p - corners.front().p).Length() < MERGE_DISTANCE) {
        corners.front().p = corners.back().p;
        corners.pop_back();
    }
    const int n = static_cast<int>(corners.size());
    if (n < 3) {
        return;
    }
    float area = 0;
    for (int i = 0; i < n; ++i) {
        const Vector2 a = corners[static_cast<std::size_t>(i)].p;
        const Vector2 b = corners[static_cast<std::size_t>((i + 1) % n)].p;
        area += a.x * b.y - b.x * a.y;
    }
    if (std::fabs(area) < 1e-4f) {
        return;
    }
    const float outward = area > 0 ? 1.0f : -1.0f;
    std::vector<Vector2> normals(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
        const Vector2 edge = corners[static_cast<std::size_t>((i + 1) % n)].p - corners[static_cast<std::size_t>(i)].p;
        const float length = edge.Length();
        normals[static_cast<std::size_t>(i)] =
            length > 0 ? Vector2(edge.y * outward, -edge.x * outward) / length : Vector2(0, 0);
    }
    const int base = static_cast<int>(vertices.size());
    bool anyRim = false;
    for (int i = 0; i < n; ++i) {
        const std::size_t previous = static_cast<std::size_t>((i + n - 1) % n);
        const std::size_t current = static_cast<std::size_t>(i);
        const Offsets before = OffsetsOf(corners[previous].rim, rimPixels);
        const Offsets after = OffsetsOf(corners[current].rim, rimPixels);
        anyRim = anyRim || corners[current].rim != Rim::NONE;
        const Vector2 p = corners[current].p;
        const Vector2 inner = p + CornerShift(normals[previous], before.inner, normals[current], after.inner);
        const Vector2 outer = p + CornerShift(normals[previous], before.outer, normals[current], after.outer);
        SDL_Color solid = corners[current].color;
        SDL_Color clear = solid;
        clear.a = 0;
        vertices.push_back({{inner.x, inner.y}, solid, UvAt(toUv, inner)});
        vertices.push_back({{outer.x, outer.y}, clear, UvAt(toUv, outer)});
    }
    if (n > 4) {
        // Across the shape from both ends at once: slices that span the piece, not thin wedges,
        // so the renderer's coarse texture steps stay even inside a round bottom.
        int left = 0;
        int right = n - 1;
        bool fromLeft = true;
        while (right - left >= 2) {
            if (fromLeft) {
                indices.insert(indices.end(), {base + 2 * left, base + 2 * (left + 1), base + 2 * right});
                ++left;
            } else {
                indices.insert(indices.end(), {base + 2 * left, base + 2 * (right - 1), base + 2 * right});
                --right;
            }
            fromLeft = !fromLeft;
        }
    } else {
        // Three or four corners fan out from the centre: the software renderer draws two
        // triangles that make an upright rectangle as a whole-pixel rect instead, which drops a
        // row where two such rects meet at some sub-pixel heights.
        Vector2 centre{0, 0};
        Uint32 r = 0, g = 0, b = 0, a = 0;
        for (int i = 0; i < n; ++i) {
            const SDL_Vertex& inner = vertices[static_cast<std::size_t>(base + 2 * i)];
            centre += Vector2(inner.position.x, inner.position.y);
            r += inner.color.r;
            g += inner.color.g;
            b += inner.color.b;
            a += inner.color.a;
        }
        centre = centre / static_cast<float>(n);
        const auto average = [n](Uint32 sum) {
            return static_cast<Uint8>((sum + static_cast<Uint32>(n) / 2) / static_cast<Uint32>(n));
        };
        const int middle = static_cast<int>(vertices.size());
        vertices.push_back(
            {{centre.x, centre.y}, {average(r), average(g), average(b), average(a)}, UvAt(toUv, centre)});
        for (int i = 0; i < n; ++i) {
            indices.insert(indices.end(), {middle, base + 2 * i, base + 2 * ((i + 1) % n)});
        }
    }
    if (!anyRim) {
        return;
    }
    for (int i = 0; i < n; ++i) {
        if (corners[static_cast<std::size_t>(i)].rim == Rim::NONE) {
            continue;
        }
        const int j = (i + 1) % n;
        const int innerA = base + 2 * i, outerA = innerA + 1, innerB = base + 2 * j, outerB = innerB + 1;
        indices.insert(indices.end(), {innerA, outerA, outerB, innerA, outerB, innerB});
    }
}

void EdgeFeather::Flush(SDL_Renderer* renderer, SDL_Texture* texture, std::vector<SDL_Vertex>& vertices,
                        std::vector<int>& indices) {
    if (!indices.empty()) {
        SDL_RenderGeometry(renderer, texture, vertices.data(), static_cast<int>(vertices.size()), indices.data(),
                           static_cast<int>(indices.size()));
    }
    vertices.clear();
    indices.clear();
}
