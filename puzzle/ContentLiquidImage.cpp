// Liquid bands as convex polygons: the tube's outline cut by the surface lines.
#include "puzzle/ContentLiquidImage.h"

#include <algorithm>
#include <cmath>

#include "engine/Feather.h"
#include "engine/GameObject.h"

namespace {

constexpr float PI = 3.14159265358979f;

// Keeps the part of a convex polygon where a * x + b * y + c >= 0.
std::vector<Vector2> ClipHalfPlane(const std::vector<Vector2>& polygon, float a, float b, float c) {
    std::vector<Vector2> out;
    const std::size_t n = polygon.size();
    for (std::size_t i = 0; i < n; ++i) {
        const Vector2 p = polygon[i];
        const Vector2 q = polygon[(i + 1) % n];
        const float fp = a * p.x + b * p.y + c;
        const float fq = a * q.x + b * q.y + c;
        if (fp >= 0) {
            out.push_back(p);
        }
        if ((fp >= 0) != (fq >= 0)) {
            const float t = fp / (fp - fq);
            out.push_back({p.x + (q.x - p.x) * t, p.y + (q.y - p.y) * t});
        }
    }
    return out;
}

Uint8 Channel(float v) {
    return static_cast<Uint8>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f);
}

}  // namespace

std::vector<Vector2> ContentLiquidImage::BelowLine(const std::vector<Vector2>& outline, float k, float b) {
    // k * x - y + b >= 0.
    std::vector<Vector2> polygon = ClipHalfPlane(outline, k, -1, b);
    if (polygon.size() < 3) {
        polygon.clear();
    }
    return polygon;
}

std::vector<Vector2> ContentLiquidImage::RoundBottomOutline(float aspectRatio) {
    // The radius is half the width: 0.5 across, 0.5 / aspectRatio up, never above the top.
    const float radiusY = aspectRatio > 0 ? std::min(0.5f / aspectRatio, 1.0f) : 1.0f;
    std::vector<Vector2> outline{{0, 1}};
    for (int i = 0; i <= BOTTOM_ARC_SEGMENTS; ++i) {
        const float angle = PI + PI * static_cast<float>(i) / BOTTOM_ARC_SEGMENTS;
        outline.push_back({0.5f + 0.5f * std::cos(angle), radiusY + radiusY * std::sin(angle)});
    }
    outline.push_back({1, 1});
    return outline;
}

void ContentLiquidImage::Draw(SDL_Renderer* renderer, const Matrix2D& toPixels, Color tint) {
    if (material == nullptr) {
        return;
    }
    const RectTransform& rect = GetGameObject()->Transform();
    const Vector2 min = rect.RectMin();
    const Vector2 size = rect.RectSize();
    if (size.x <= 0 || size.y <= 0) {
        return;
    }
    const std::vector<Color> colors = material->GetColorArray("waterColors");
    const std::vector<float> lines = material->GetFloatArray("waterLineBs");
    const float k = material->GetFloat("waterLineK");
    const int maxIndex = std::min({material->GetInt("waterLineMaxIndex"), static_cast<int>(colors.size()) - 1,
                                   static_cast<int>(lines.size()) - 1});
    const std::vector<Vector2> outline = RoundBottomOutline(size.y / size.x);
    std::vector<Vector2> pixels;
    // Painted from the top slot down, each slot filling everything below its own surface line:
    // neighbouring bands then never share an edge, which the software rasterizer would leave a
    // hairline gap along.
    for (int slot = maxIndex; slot >= 0; --slot) {
        const Color c = colors[static_cast<std::size_t>(slot)];
        const Color drawn{c.r * color.r * tint.r, c.g * color.g * tint.g, c.b * color.b * tint.b,
                          c.a * color.a * tint.a};
        if (drawn.a <= 0) {
            continue;
        }
        const std::vector<Vector2> band = BelowLine(outline, k, lines[static_cast<std::size_t>(slot)]);
        if (band.empty()) {
            continue;
        }
        pixels.clear();
        for (const Vector2 p : band) {
            pixels.push_back(toPixels.Apply({min.x + p.x * size.x, min.y + p.y * size.y}));
        }
        Feather::FillConvex(renderer, pixels,
                            {Channel(drawn.r), Channel(drawn.g), Channel(drawn.b), Channel(drawn.a)});
    }
}
