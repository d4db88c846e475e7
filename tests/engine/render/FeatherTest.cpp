// Feathered polygons: solid inside, transparent at the outer rim, the same for both windings.
#include <gtest/gtest.h>

#include "engine/render/Feather.h"

TEST(Feather, RimFadesOutwardsWhateverTheWinding) {
    const std::vector<Vector2> clockwise = {{10, 10}, {20, 10}, {20, 20}, {10, 20}};
    const std::vector<Vector2> counter = {{10, 10}, {10, 20}, {20, 20}, {20, 10}};
    for (const auto& points : {clockwise, counter}) {
        std::vector<SDL_Vertex> vertices;
        std::vector<int> indices;
        Feather::BuildConvex(points, SDL_Color{255, 0, 0, 255}, 2.0f, vertices, indices);
        ASSERT_EQ(vertices.size(), 8u);
        EXPECT_EQ(indices.size(), 2u * 3u + 4u * 6u);
        // Corner (10, 10): the solid vertex moves in, the clear one out, one pixel each way.
        EXPECT_NEAR(vertices[0].position.x, 11, 1e-4);
        EXPECT_NEAR(vertices[0].position.y, 11, 1e-4);
        EXPECT_EQ(vertices[0].color.a, 255);
        EXPECT_NEAR(vertices[1].position.x, 9, 1e-4);
        EXPECT_NEAR(vertices[1].position.y, 9, 1e-4);
        EXPECT_EQ(vertices[1].color.a, 0);
    }
    std::vector<SDL_Vertex> vertices;
    std::vector<int> indices;
    Feather::BuildConvex({{0, 0}, {1, 1}}, SDL_Color{}, 1.0f, vertices, indices);
    EXPECT_TRUE(indices.empty());
}
