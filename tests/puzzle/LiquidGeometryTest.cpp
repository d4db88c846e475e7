// The liquid's shapes: bands fill exactly the area their surface lines leave below them, tile the
// liquid without gaps or overlaps however the lines tilt or ripple, and say how each edge fades.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/render/EdgeFeather.h"
#include "puzzle/LiquidGeometry.h"
#include "puzzle/TiledTexture.h"

namespace {

using Piece = LiquidGeometry::Piece;
using Rim = LiquidGeometry::Rim;

float TotalArea(const std::vector<Piece>& pieces, int slot = -2) {
    float area = 0;
    for (const Piece& piece : pieces) {
        if (slot == -2 || piece.slot == slot) {
            area += LiquidGeometry::Area(piece.points);
        }
    }
    return area;
}

Piece Square(Vector2 min, Vector2 size) { return LiquidGeometry::RoundBottomOutline(min, size, 0, 1); }

LiquidGeometry::Surface SurfaceOf(float k, std::vector<float> intercepts) {
    LiquidGeometry::Surface surface;
    surface.k = k;
    surface.maxIndex = static_cast<int>(intercepts.size()) - 1;
    surface.intercepts = std::move(intercepts);
    return surface;
}

// Lines of the liquid's look at a tilt: y = k x + b in the unit square, and the area below.
struct LineCase {
    const char* name;
    float k;
    float b;
    float area;
};

TEST(LiquidGeometry, TheLiquidBelowALineHasTheAreaThatLineLeaves) {
    const float root = std::sqrt(0.5f);
    const LineCase cases[] = {
        {"level quarter", 0, 0.25f, 0.25f},
        {"level, three quarters", 0, 0.75f, 0.75f},
        {"45 degrees: triangle in the lower left", -1, root, 0.25f},
        {"-45 degrees: triangle in the lower right", 1, root - 1, 0.25f},
        {"steep: a band between bottom and top edges", -10, 10 * 0.1f + 0.5f, 0.1f},
        {"full", 0, 1, 1},
        {"nothing left", -1, 0, 0},
    };
    // A liquid rect like a tube's (80 x 360) and the unit square give the same fractions.
    for (const Vector2 size : {Vector2(1, 1), Vector2(80, 360)}) {
        const Vector2 min{-size.x / 2, 10};
        for (const LineCase& c : cases) {
            std::vector<Piece> pieces;
            LiquidGeometry::BuildLiquid(Square(min, size), min, size, SurfaceOf(c.k, {c.b}), pieces);
            EXPECT_NEAR(TotalArea(pieces) / (size.x * size.y), c.area, 1e-4) << c.name;
        }
    }
}

TEST(LiquidGeometry, BandsLieBetweenTheirLinesAndTileTheLiquid) {
    const Vector2 min{-40, 12};
    const Vector2 size{80, 360};
    const Piece outline = LiquidGeometry::RoundBottomOutline(min, size, 0.5f, 16);
    struct Case {
        const char* name;
        float k;
        std::vector<float> b;
        float amplitude;
    };
    const Case cases[] = {
        {"level", 0, {0.25f, 0.5f, 0.75f}, 0},
        {"tilted left", -0.6f, {0.5f, 0.8f, 1.1f}, 0},
        {"tilted right", 0.9f, {-0.2f, 0.1f, 0.4f}, 0},
        {"nearly on its side", -80, {20.5f, 40.5f, 60.5f}, 0},
        {"rippling", -0.4f, {0.3f, 0.6f, 0.9f}, 0.05f},
        {"rippling on its side", -25, {5.5f, 10.5f, 15.5f}, 0.05f},
    };
    for (const Case& c : cases) {
        LiquidGeometry::Surface surface = SurfaceOf(c.k, c.b);
        surface.waveAmplitude = c.amplitude;
        surface.waveFrequency = 12;
        surface.wavePhase = 0.7f;
        std::vector<Piece> bands, liquid;
        LiquidGeometry::BuildBands(outline, min, size, surface, bands);
        LiquidGeometry::BuildLiquid(outline, min, size, surface, liquid);
        ASSERT_FALSE(bands.empty()) << c.name;
        // Top slot first: each band's rim may fall on the band drawn before it.
        for (std::size_t i = 1; i < bands.size(); ++i) {
            EXPECT_GE(bands[i - 1].slot, bands[i].slot) << c.name;
        }
        EXPECT_NEAR(TotalArea(bands), TotalArea(liquid), 1e-3f * TotalArea(liquid)) << c.name;
        EXPECT_LE(TotalArea(liquid), LiquidGeometry::Area(outline.points) * (1 + 1e-5f)) << c.name;
        for (const Piece& piece : bands) {
            EXPECT_GT(LiquidGeometry::Area(piece.points), 0) << c.name << " pieces stay counter-clockwise";
        }
        if (c.amplitude == 0) {
            // Without ripples every point of band i lies between lines i - 1 and i.
            for (const Piece& piece : bands) {
                for (const Vector2 p : piece.points) {
                    const float u = (p.x - min.x) / size.x;
                    const float v = (p.y - min.y) / size.y;
                    const float above = v - (c.k * u + c.b[static_cast<std::size_t>(piece.slot)]);
                    EXPECT_LE(above * size.y, 1e-2f * std::max(1.0f, std::fabs(c.k))) << c.name;
                    if (piece.slot > 0) {
                        const float overLower = v - (c.k * u + c.b[static_cast<std::size_t>(piece.slot - 1)]);
                        EXPECT_GE(overLower * size.y, -1e-2f * std::max(1.0f, std::fabs(c.k))) << c.name;
                    }
                }
            }
        }
    }
}

TEST(LiquidGeometry, EdgesSayHowTheyFade) {
    const Vector2 min{0, 0};
    const Vector2 size{80, 180};
    std::vector<Piece> bands;
    LiquidGeometry::BuildBands(Square(min, size), min, size, SurfaceOf(0, {0.25f, 0.5f}), bands);
    ASSERT_EQ(bands.size(), 2u);
    const auto rimAtHeight = [](const Piece& piece, float y) {
        for (std::size_t i = 0; i < piece.points.size(); ++i) {
            const Vector2 a = piece.points[i];
            const Vector2 b = piece.points[(i + 1) % piece.points.size()];
            if (std::fabs(a.y - y) < 1e-3f && std::fabs(b.y - y) < 1e-3f) {
                return piece.rims[i];
            }
        }
        ADD_FAILURE() << "no edge at height " << y;
        return Rim::NONE;
    };
    // The free surface fades both ways; the boundary fades over the band above; the band above
    // meets it exactly; the tube's walls fade both ways.
    EXPECT_EQ(rimAtHeight(bands[0], 90), Rim::CENTERED);
    EXPECT_EQ(rimAtHeight(bands[0], 45), Rim::NONE);
    EXPECT_EQ(rimAtHeight(bands[1], 45), Rim::OUTWARD);
    EXPECT_EQ(rimAtHeight(bands[1], 0), Rim::CENTERED);
}

TEST(LiquidGeometry, RoundBottomIsAHalfCircleUnderStraightSides) {
    const Vector2 size{80, 360};
    const Piece outline = LiquidGeometry::RoundBottomOutline({-40, 0}, size, 0.5f, 24);
    const float radius = 40;
    const float expected = size.x * (size.y - radius) + 3.14159265f * radius * radius / 2;
    EXPECT_NEAR(LiquidGeometry::Area(outline.points), expected, expected * 2e-3f);
    float lowest = 1e9f;
    for (const Vector2 p : outline.points) {
        lowest = std::min(lowest, p.y);
        if (p.y < radius - 1e-3f) {
            EXPECT_NEAR((p - Vector2(0, radius)).Length(), radius, 1e-3f);
        }
    }
    EXPECT_NEAR(lowest, 0, 1e-3f);
    EXPECT_EQ(outline.rims.size(), outline.points.size());
    // A damaged radius gives straight corners, a flat rect nothing.
    EXPECT_EQ(LiquidGeometry::RoundBottomOutline({0, 0}, size, std::nanf(""), 8).points.size(), 4u);
    EXPECT_TRUE(LiquidGeometry::RoundBottomOutline({0, 0}, {80, 0}, 0.5f, 8).points.empty());
}

TEST(LiquidGeometry, DamagedSurfacesDrawSafely) {
    const Vector2 min{0, 0};
    const Vector2 size{80, 360};
    const Piece outline = Square(min, size);
    const LiquidGeometry::Surface damaged[] = {
        SurfaceOf(std::nanf(""), {0.5f}),
        SurfaceOf(INFINITY, {0.5f}),
        [] {
            LiquidGeometry::Surface s = SurfaceOf(0, {0.5f});
            s.maxIndex = 7;  // more slots than lines
            return s;
        }(),
        [] {
            LiquidGeometry::Surface s = SurfaceOf(0, {0.5f});
            s.waveAmplitude = NAN;
            return s;
        }(),
    };
    for (const LiquidGeometry::Surface& surface : damaged) {
        std::vector<Piece> pieces;
        LiquidGeometry::BuildBands(outline, min, size, surface, pieces);
        const float area = TotalArea(pieces);
        EXPECT_TRUE(std::isfinite(area));
        EXPECT_LE(area, size.x * size.y * 1.0001f);
    }
    std::vector<Piece> none;
    LiquidGeometry::BuildBands(outline, min, size, SurfaceOf(0, {}), none);
    EXPECT_TRUE(none.empty());
}

TEST(EdgeFeather, RimsFollowTheirEdgesAndEndOnSharedOnes) {
    // A 10 x 10 square (y down, as on screen): top edge shared, right edge fading over a
    // neighbour, bottom and left fading both ways.
    const std::vector<Vector2> points{{0, 0}, {10, 0}, {10, 10}, {0, 10}};
    const std::vector<Rim> rims{Rim::NONE, Rim::OUTWARD, Rim::CENTERED, Rim::CENTERED};
    std::vector<SDL_Vertex> vertices;
    std::vector<int> indices;
    EdgeFeather::AppendConvex(points, rims, {SDL_Color{10, 20, 30, 255}}, 2, nullptr, vertices, indices);
    ASSERT_EQ(vertices.size(), 9u);
    // Four triangles around the centre and three rim quads: the shared edge has none.
    EXPECT_EQ(indices.size(), 4u * 3u + 3u * 6u);
    EXPECT_NEAR(vertices[8].position.x, 5.5f, 1e-4);
    // Corner (10, 0): between the shared top edge and the outward right edge the solid corner
    // stays put and the rim reaches 2 px out along the top edge's line.
    EXPECT_NEAR(vertices[2].position.x, 10, 1e-4);
    EXPECT_NEAR(vertices[2].position.y, 0, 1e-4);
    EXPECT_NEAR(vertices[3].position.x, 12, 1e-4);
    EXPECT_NEAR(vertices[3].position.y, 0, 1e-4);
    EXPECT_EQ(vertices[2].color.a, 255);
    EXPECT_EQ(vertices[3].color.a, 0);
    // Corner (0, 10): both edges centred, one pixel in and out each way.
    EXPECT_NEAR(vertices[6].position.x, 1, 1e-4);
    EXPECT_NEAR(vertices[6].position.y, 9, 1e-4);
    EXPECT_NEAR(vertices[7].position.x, -1, 1e-4);
    EXPECT_NEAR(vertices[7].position.y, 11, 1e-4);

    // A needle-thin wedge does not throw its rim far out.
    vertices.clear();
    indices.clear();
    EdgeFeather::AppendConvex({{0, 0}, {100, 0}, {100, 1}}, std::vector<Rim>(3, Rim::CENTERED),
                              {SDL_Color{0, 0, 0, 255}}, 2, nullptr, vertices, indices);
    for (const SDL_Vertex& v : vertices) {
        EXPECT_LT(v.position.x, 100 + 4 * 1 + 1e-3f);
        EXPECT_GT(v.position.x, -4 - 1e-3f);
    }
    // Repeated corners are merged; fewer than three distinct ones draw nothing.
    vertices.clear();
    indices.clear();
    EdgeFeather::AppendConvex({{0, 0}, {0, 0}, {5, 5}, {5, 5}}, std::vector<Rim>(4, Rim::CENTERED),
                              {SDL_Color{0, 0, 0, 255}}, 2, nullptr, vertices, indices);
    EXPECT_TRUE(indices.empty());
}

TEST(TiledTexture, PiecesAreCutAtTileBordersWithCoordinatesInsideEachPicture) {
    // A 80 x 360 liquid with pictures 80 x 180 starting 30 below it: three rows of tiles.
    Piece piece = Square({0, 0}, {80, 360});
    piece.rims.assign(piece.points.size(), Rim::NONE);
    std::vector<SDL_Vertex> vertices;
    std::vector<int> indices;
    TiledTexture::Append(piece, {0, -30}, {80, 180}, Matrix2D{}, SDL_Color{255, 255, 255, 255}, 1.2f, vertices,
                         indices);
    ASSERT_FALSE(vertices.empty());
    float area = 0;
    for (std::size_t i = 0; i + 2 < indices.size(); i += 3) {
        const SDL_FPoint a = vertices[static_cast<std::size_t>(indices[i])].position;
        const SDL_FPoint b = vertices[static_cast<std::size_t>(indices[i + 1])].position;
        const SDL_FPoint c = vertices[static_cast<std::size_t>(indices[i + 2])].position;
        area += std::fabs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) / 2;
    }
    EXPECT_NEAR(area, 80 * 360, 1);
    for (const SDL_Vertex& v : vertices) {
        EXPECT_GE(v.tex_coord.x, 0);
        EXPECT_LE(v.tex_coord.x, 1);
        EXPECT_GE(v.tex_coord.y, 0);
        EXPECT_LE(v.tex_coord.y, 1);
        // The picture's bottom (v = 1) sits on each tile's lower border: y = -30 + 180 n.
        if (std::fabs(v.tex_coord.y - 1) < 1e-4f) {
            const float rows = (v.position.y + 30) / 180;
            EXPECT_NEAR(rows, std::round(rows), 1e-4f);
        }
    }
    // A damaged tile size draws nothing; a tiny one is enlarged instead of cut to dust.
    vertices.clear();
    indices.clear();
    TiledTexture::Append(piece, {0, 0}, {0, 180}, Matrix2D{}, SDL_Color{255, 255, 255, 255}, 1.2f, vertices,
                         indices);
    EXPECT_TRUE(indices.empty());
    TiledTexture::Append(piece, {0, 0}, {0.001f, 0.001f}, Matrix2D{}, SDL_Color{255, 255, 255, 255}, 1.2f,
                         vertices, indices);
    EXPECT_LE(vertices.size(), static_cast<std::size_t>(TiledTexture::MAX_TILES_PER_PIECE) * 16u);
}

}  // namespace

namespace {

TEST(TiledTexture, UprightRectsLieOnWholePixelsAndCoverTheirRowsOnce) {
    // Local units to pixels at 0.75 with y flipped, as a canvas scaled for a small screen would.
    const Matrix2D toPixels{0.75f, 0, 0, -0.75f, 270.3f, 480.6f};
    std::vector<SDL_Vertex> vertices;
    std::vector<int> indices;
    float bottom = 0, top = 0;
    ASSERT_TRUE(TiledTexture::AppendUprightRect({-40, 54}, {40, 374}, {-40, -166}, {80, 360}, toPixels,
                                                SDL_Color{255, 255, 255, 255}, bottom, top, vertices, indices));
    // Rows are rounded inwards; the covered heights are those rows in local units.
    EXPECT_GE(bottom, 54);
    EXPECT_LE(top, 374);
    EXPECT_GT(bottom, 54 - 1 / 0.75f);
    EXPECT_LT(top, 374 + 1 / 0.75f);
    float area = 0;
    for (std::size_t i = 0; i < vertices.size(); ++i) {
        EXPECT_EQ(vertices[i].position.x, std::round(vertices[i].position.x));
        EXPECT_EQ(vertices[i].position.y, std::round(vertices[i].position.y));
        EXPECT_GE(vertices[i].tex_coord.y, 0);
        EXPECT_LE(vertices[i].tex_coord.y, 1);
    }
    for (std::size_t q = 0; q + 3 < vertices.size(); q += 4) {
        area += (vertices[q + 1].position.x - vertices[q].position.x) * (vertices[q + 3].position.y - vertices[q].position.y);
    }
    // Two tiles meet inside (at local 194): two quads filling the rounded rect exactly.
    EXPECT_EQ(vertices.size(), 8u);
    EXPECT_NEAR(area, 60 * ((top - bottom) * 0.75f), 1e-3);
    // A turned transform, or a rect under two pixels tall, is left to the pieces.
    const Matrix2D turned = toPixels * Matrix2D::Rotation(10);
    EXPECT_FALSE(TiledTexture::AppendUprightRect({-40, 54}, {40, 374}, {-40, -166}, {80, 360}, turned,
                                                 SDL_Color{255, 255, 255, 255}, bottom, top, vertices, indices));
    EXPECT_FALSE(TiledTexture::AppendUprightRect({-40, 54}, {40, 55}, {-40, -166}, {80, 360}, toPixels,
                                                 SDL_Color{255, 255, 255, 255}, bottom, top, vertices, indices));
    EXPECT_EQ(vertices.size(), 8u);
}

}  // namespace
