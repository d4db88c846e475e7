// The twelve symbols as unions of convex parts, and their outline: every part pushed outwards,
// drawn in ink before the faces. Faces and outline fade only outside their edges, so parts that
// meet show no seam.
#include "puzzle/ColorMarks.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/render/EdgeFeather.h"
#include "engine/render/Feather.h"

namespace {

using Part = std::vector<Vector2>;
constexpr float PI = std::numbers::pi_v<float>;

Vector2 OnCircle(Vector2 center, float radius, float radians) {
    return {center.x + radius * std::cos(radians), center.y + radius * std::sin(radians)};
}

// Points run counter-clockwise from angle 0. The first point is not repeated at the end, because
// the users of a part close it from the last point to the first.
Part Circle(Vector2 center, float radius, int segments = 28) {
    Part part;
    for (int i = 0; i < segments; ++i) {
        part.push_back(OnCircle(center, radius, 2 * PI * static_cast<float>(i) / static_cast<float>(segments)));
    }
    return part;
}

// A bar from `a` to `b`, `halfWidth` to either side.
Part Bar(Vector2 a, Vector2 b, float halfWidth) {
    // `a` and `b` must differ, or this divides by zero. `side` is `along` turned a quarter turn
    // left, which makes the four corners run counter-clockwise whichever way the bar points.
    const Vector2 along = (b - a) / (b - a).Length();
    const Vector2 side{-along.y * halfWidth, along.x * halfWidth};
    return {a - side, b - side, b + side, a + side};
}

// The band between two arcs, cut into quads: `outer` and `inner` circles (centre, radius), each
// swept from its start angle by its span, in step.
void Band(std::vector<Part>& parts, Vector2 outerCenter, float outerRadius, float outerFrom, float outerSpan,
          Vector2 innerCenter, float innerRadius, float innerFrom, float innerSpan, int steps) {
    // Each pass adds one quad between the fractions t0 and t1 of both sweeps. Neighbouring quads
    // compute their shared edge from the same fraction, so they meet exactly. Quads are used
    // because a whole band is not convex, and every part has to be.
    for (int i = 0; i < steps; ++i) {
        const float t0 = static_cast<float>(i) / static_cast<float>(steps);
        const float t1 = static_cast<float>(i + 1) / static_cast<float>(steps);
        parts.push_back({OnCircle(innerCenter, innerRadius, innerFrom + innerSpan * t0),
                         OnCircle(outerCenter, outerRadius, outerFrom + outerSpan * t0),
                         OnCircle(outerCenter, outerRadius, outerFrom + outerSpan * t1),
                         OnCircle(innerCenter, innerRadius, innerFrom + innerSpan * t1)});
    }
}

// Shoelace sum: positive for counter-clockwise points with y up, negative for clockwise ones. The
// square (0,0), (1,0), (1,1), (0,1) gives 1.
float SignedArea(const Part& part) {
    float area = 0;
    for (std::size_t i = 0; i < part.size(); ++i) {
        const Vector2 p = part[i];
        const Vector2 q = part[(i + 1) % part.size()];
        area += p.x * q.y - q.x * p.y;
    }
    return area / 2;
}

// Every edge of a convex part moved outwards by `grow`; a sharp corner's point is cut back so
// that the outline does not end in a long spike.
Part Grown(Part part, float grow) {
    // The outward normals below are right for counter-clockwise points only; a clockwise part
    // would shrink instead of grow. This stands before the early return so that ungrown parts get
    // the same winding too.
    if (SignedArea(part) < 0) {
        std::reverse(part.begin(), part.end());
    }
    if (grow == 0 || part.size() < 3) {
        return part;
    }
    const std::size_t n = part.size();
    Part grown;
    grown.reserve(n);
    for (std::size_t i = 0; i < n; ++i) {
        const Vector2 prev = part[(i + n - 1) % n];
        const Vector2 here = part[i];
        const Vector2 next = part[(i + 1) % n];
        // The edge direction turned a quarter turn right, which points out of a counter-clockwise
        // part: a bottom edge running along (1, 0) gives (0, -1). A zero-length edge gives a zero
        // normal instead of a division by zero, and the corner then follows its other edge alone.
        const auto outward = [](Vector2 from, Vector2 to) {
            const Vector2 e = to - from;
            const float length = e.Length();
            return length > 0 ? Vector2{e.y / length, -e.x / length} : Vector2{0, 0};
        };
        const Vector2 n1 = outward(prev, here);
        const Vector2 n2 = outward(here, next);
        const float cosine = n1.x * n2.x + n1.y * n2.y;
        // Dividing the sum of the normals by 1 + cosine moves the corner by exactly `grow` along
        // each of them. At a right angle the cosine is 0 and the corner moves by `grow` both ways.
        // The floor of 0.2 keeps the divisor away from zero where the edges nearly double back.
        Vector2 miter = (n1 + n2) * (grow / std::max(1 + cosine, 0.2f));
        // Corners sharper than about 54 degrees reach this limit. A star's tip of about 42 degrees
        // would move 2.8 times `grow` and is held at 2.2.
        const float limit = 2.2f * grow;
        if (const float length = miter.Length(); length > limit) {
            miter = miter * (limit / length);
        }
        grown.push_back(here + miter);
    }
    return grown;
}

std::vector<Part> FaceParts(ColorMarks::Symbol symbol) {
    using S = ColorMarks::Symbol;
    std::vector<Part> parts;
    switch (symbol) {
        case S::CIRCLE:
            parts.push_back(Circle({0, 0}, 0.40f));
            break;
        case S::SQUARE:
            parts.push_back({{-0.37f, -0.37f}, {0.37f, -0.37f}, {0.37f, 0.37f}, {-0.37f, 0.37f}});
            break;
        case S::TRIANGLE:
            parts.push_back({{-0.44f, -0.34f}, {0.44f, -0.34f}, {0, 0.44f}});
            break;
        // The inner corners lie 36 degrees past each tip, halfway to the next one. They form a
        // pentagon, and a triangle on each of its sides makes a point, because the whole star is
        // not convex.
        case S::STAR: {
            Part inner;
            for (int i = 0; i < 5; ++i) {
                const float tip = PI / 2 + 2 * PI * static_cast<float>(i) / 5;
                inner.push_back(OnCircle({0, -0.03f}, 0.20f, tip + PI / 5));
            }
            parts.push_back(inner);
            for (int i = 0; i < 5; ++i) {
                const float tip = PI / 2 + 2 * PI * static_cast<float>(i) / 5;
                // Corner i + 4, modulo 5, is the one 36 degrees before this tip, and corner i the
                // one 36 degrees after it. This order is clockwise, and Grown turns it round.
                parts.push_back({inner[static_cast<std::size_t>((i + 4) % 5)], inner[static_cast<std::size_t>(i)],
                                 OnCircle({0, -0.03f}, 0.47f, tip)});
            }
            break;
        }
        case S::PLUS:
            parts.push_back(Bar({-0.42f, 0}, {0.42f, 0}, 0.13f));
            parts.push_back(Bar({0, -0.42f}, {0, 0.42f}, 0.13f));
            break;
        case S::RING:
            Band(parts, {0, 0}, 0.41f, 0, 2 * PI, {0, 0}, 0.22f, 0, 2 * PI, 24);
            break;
        case S::DIAMOND:
            parts.push_back({{0, -0.46f}, {0.31f, 0}, {0, 0.46f}, {-0.31f, 0}});
            break;
        case S::HEART:
            parts.push_back(Circle({-0.19f, 0.14f}, 0.22f, 20));
            parts.push_back(Circle({0.19f, 0.14f}, 0.22f, 20));
            // The side corners lie on the rims of the two circles, so the lobes run into the
            // straight sides without a step. The top corner at 0.20 stays below the notch where
            // the circles cross, at about 0.25.
            parts.push_back({{-0.395f, 0.06f}, {0, -0.42f}, {0.395f, 0.06f}, {0, 0.20f}});
            break;
        case S::MOON: {
            // The part of a circle outside a smaller one shifted right: a crescent opening right.
            const float outer = 0.42f, inner = 0.34f, shift = 0.19f;
            // x and y give the upper point where the two circles cross, measured from the outer
            // centre: about (0.255, 0.334). The start angles come to about 53 degrees on the outer
            // circle and 79 on the inner one. Both arcs then run over the left side to the
            // mirrored lower point, and the band narrows to nothing at both horns.
            const float x = (outer * outer - inner * inner + shift * shift) / (2 * shift);
            const float y = std::sqrt(outer * outer - x * x);
            const float outerFrom = std::atan2(y, x);
            const float innerFrom = std::atan2(y, x - shift);
            Band(parts, {-0.04f, 0}, outer, outerFrom, 2 * (PI - outerFrom), {shift - 0.04f, 0}, inner, innerFrom,
                 2 * (PI - innerFrom), 16);
            break;
        }
        case S::CROSS:
            parts.push_back(Bar({-0.33f, -0.33f}, {0.33f, 0.33f}, 0.12f));
            parts.push_back(Bar({-0.33f, 0.33f}, {0.33f, -0.33f}, 0.12f));
            break;
        case S::HOURGLASS:
            parts.push_back({{-0.36f, 0.42f}, {0, 0.02f}, {0.36f, 0.42f}});
            parts.push_back({{-0.36f, -0.42f}, {0.36f, -0.42f}, {0, -0.02f}});
            // The triangles' points stop 0.04 apart, so this square joins them into a waist.
            parts.push_back({{-0.08f, -0.08f}, {0.08f, -0.08f}, {0.08f, 0.08f}, {-0.08f, 0.08f}});
            break;
        case S::DROP: {
            // A round bottom with a point on top, the sides tangent to the circle.
            const Vector2 center{0, -0.13f};
            const float radius = 0.30f;
            const Vector2 tip{0, 0.47f};
            // The tangent points lie this far either side of straight up, seen from the centre.
            const float tangent = std::acos(radius / (tip.y - center.y));
            Part drop{tip};
            const int steps = 18;
            const float from = PI / 2 + tangent;
            const float to = PI / 2 - tangent + 2 * PI;
            // Both ends are included: 18 steps give 19 arc points, and the tip closes the shape.
            for (int i = 0; i <= steps; ++i) {
                drop.push_back(OnCircle(center, radius,
                                        from + (to - from) * static_cast<float>(i) / static_cast<float>(steps)));
            }
            parts.push_back(drop);
            break;
        }
    }
    return parts;
}

}  // namespace

bool ColorMarks::Shown() {
    return shown;
}

void ColorMarks::SetShown(bool value) {
    shown = value;
}

int ColorMarks::SymbolOf(Model_MapInfo::ColorType color) {
    const int code = static_cast<int>(color);
    const int first = static_cast<int>(Model_MapInfo::ColorType::TYPE_1);
    // The result is the colour's distance from TYPE_1, so the order of Symbol decides which colour
    // gets which shape. Reordering either enum changes the pairing.
    return code >= first && code < first + SYMBOL_COUNT ? code - first : -1;
}

std::vector<std::vector<Vector2>> ColorMarks::Parts(int symbol, float grow) {
    std::vector<Part> parts;
    if (symbol < 0 || symbol >= SYMBOL_COUNT) {
        return parts;
    }
    for (Part& part : FaceParts(static_cast<Symbol>(symbol))) {
        // Parts go through Grown even when `grow` is 0, for the winding.
        parts.push_back(Grown(std::move(part), grow));
    }
    return parts;
}

void ColorMarks::Append(int symbol, Vector2 center, float size, float alpha, std::vector<SDL_Vertex>& vertices,
                        std::vector<int>& indices) {
    // Written as negated comparisons so that NaN is turned away as well as zero and negative
    // values.
    if (!(size > 0) || !(alpha > 0)) {
        return;
    }
    // The opacity scales the colour's own alpha: 0.5 of 255 is 127.5 and rounds to 128. The colour
    // is wrapped in a vector because AppendConvex takes a list.
    const auto withAlpha = [alpha](SDL_Color c) {
        c.a = static_cast<Uint8>(std::lround(std::clamp(alpha, 0.0f, 1.0f) * static_cast<float>(c.a)));
        return std::vector<SDL_Color>{c};
    };
    const std::vector<SDL_Color> outline = withAlpha(OUTLINE_COLOR);
    const std::vector<SDL_Color> face = withAlpha(FACE_COLOR);
    std::vector<Vector2> pixels;
    std::vector<EdgeFeather::Rim> rims;
    const auto appendAll = [&](const std::vector<Part>& parts, const std::vector<SDL_Color>& color) {
        for (const Part& part : parts) {
            pixels.clear();
            for (const Vector2 p : part) {
                // Symbol space has y up and pixels have y down, hence the minus. With size 40
                // around (100, 100), the point (0.25, 0.5) lands on (110, 80).
                pixels.push_back({center.x + p.x * size, center.y - p.y * size});
            }
            rims.assign(pixels.size(), EdgeFeather::Rim::OUTWARD);
            EdgeFeather::AppendConvex(pixels, rims, color, Feather::DEFAULT_RIM_PIXELS, nullptr, vertices, indices);
        }
    };
    // The outline of all parts goes in before the first face. Drawn part by part, the ink of a
    // later part would cover the face of its neighbour.
    appendAll(Parts(symbol, OUTLINE_WIDTH), outline);
    appendAll(Parts(symbol), face);
}
