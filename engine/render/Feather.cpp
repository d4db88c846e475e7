// Polygon offsetting for the rim: each corner moves half the rim in and half out along the
// mitre of its two edges, so the rim's middle lies on the true outline.
#include "engine/render/Feather.h"

#include <cmath>

namespace {

Vector2 Normalized(Vector2 v) {
    const float length = v.Length();
    return length > 1e-6f ? v / length : Vector2(0, 0);
}

}  // namespace

void Feather::BuildConvex(const std::vector<Vector2>& points, SDL_Color color, float rimPixels,
                          std::vector<SDL_Vertex>& vertices, std::vector<int>& indices) {
    vertices.clear();
    indices.clear();
    const int n = static_cast<int>(points.size());
    if (n < 3) {
        return;
    }
    // Signed area tells the winding, so "outward" is the same for both orders.
    float area = 0;
    for (int i = 0; i < n; ++i) {
        const Vector2 a = points[static_cast<std::size_t>(i)];
        const Vector2 b = points[static_cast<std::size_t>((i + 1) % n)];
        area += a.x * b.y - b.x * a.y;
    }
    const float outward = area > 0 ? 1.0f : -1.0f;
    const float half = rimPixels / 2.0f;
    SDL_Color clear = color;
    clear.a = 0;
    for (int i = 0; i < n; ++i) {
        const Vector2 previous = points[static_cast<std::size_t>((i + n - 1) % n)];
        const Vector2 current = points[static_cast<std::size_t>(i)];
        const Vector2 next = points[static_cast<std::size_t>((i + 1) % n)];
        const Vector2 edgeIn = Normalized(current - previous);
        const Vector2 edgeOut = Normalized(next - current);
        const Vector2 normalIn(edgeIn.y * outward, -edgeIn.x * outward);
        const Vector2 normalOut(edgeOut.y * outward, -edgeOut.x * outward);
        Vector2 mitre = Normalized(normalIn + normalOut);
        const float cosHalf = mitre.x * normalOut.x + mitre.y * normalOut.y;
        // Sharp corners would shoot the mitre far out; cap it.
        const float reach = cosHalf > 0.25f ? half / cosHalf : half * 4.0f;
        mitre = mitre * reach;
        const Vector2 inner = current - mitre;
        const Vector2 outer = current + mitre;
        vertices.push_back({{inner.x, inner.y}, color, {0, 0}});
        vertices.push_back({{outer.x, outer.y}, clear, {0, 0}});
    }
    for (int i = 1; i + 1 < n; ++i) {
        indices.insert(indices.end(), {0, 2 * i, 2 * (i + 1)});
    }
    for (int i = 0; i < n; ++i) {
        const int j = (i + 1) % n;
        const int innerA = 2 * i, outerA = 2 * i + 1, innerB = 2 * j, outerB = 2 * j + 1;
        indices.insert(indices.end(), {innerA, outerA, outerB, innerA, outerB, innerB});
    }
}

void Feather::FillConvex(SDL_Renderer* renderer, const std::vector<Vector2>& points, SDL_Color color,
                         float rimPixels) {
    std::vector<SDL_Vertex> vertices;
    std::vector<int> indices;
    BuildConvex(points, color, rimPixels, vertices, indices);
    if (!indices.empty()) {
        SDL_RenderGeometry(renderer, nullptr, vertices.data(), static_cast<int>(vertices.size()), indices.data(),
                           static_cast<int>(indices.size()));
    }
}
