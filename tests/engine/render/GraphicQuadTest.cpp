// Textured quads on the software renderer: a large turned quad shows the right texel everywhere
// inside, not texels from elsewhere (the renderer's triangle arithmetic overflows on one big
// triangle, so such quads are drawn in tiles).
#include <gtest/gtest.h>

#include <SDL.h>

#include <cmath>

#include "engine/render/Graphic.h"

namespace {

// Reaches the quad every graphic draws with.
class QuadProbe : public Graphic {
public:
    static void Draw(SDL_Renderer* renderer, const Matrix2D& toPixels, Vector2 min, Vector2 size,
                     SDL_Texture* texture) {
        DrawQuad(renderer, toPixels, min, size, texture, Color::White());
    }
    void Draw(SDL_Renderer*, const Matrix2D&, Color) override {}
};

struct Canvas {
    explicit Canvas(int side) {
        surface = SDL_CreateRGBSurfaceWithFormat(0, side, side, 32, SDL_PIXELFORMAT_RGBA32);
        renderer = SDL_CreateSoftwareRenderer(surface);
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
        SDL_RenderClear(renderer);
    }
    ~Canvas() {
        SDL_DestroyRenderer(renderer);
        SDL_FreeSurface(surface);
    }
    SDL_Color At(int x, int y) const {
        const auto* row = static_cast<const Uint8*>(surface->pixels) + y * surface->pitch;
        const Uint8* p = row + x * 4;
        return {p[0], p[1], p[2], p[3]};
    }
    SDL_Surface* surface = nullptr;
    SDL_Renderer* renderer = nullptr;
};

// An opaque texture `side` texels across whose red grows to the right and green downwards, so
// that a pixel tells which texel it shows.
SDL_Texture* RampTexture(SDL_Renderer* renderer, int side) {
    SDL_Surface* pixels = SDL_CreateRGBSurfaceWithFormat(0, side, side, 32, SDL_PIXELFORMAT_RGBA32);
    for (int y = 0; y < side; ++y) {
        auto* row = static_cast<Uint8*>(pixels->pixels) + y * pixels->pitch;
        for (int x = 0; x < side; ++x) {
            row[x * 4 + 0] = static_cast<Uint8>(x * 255 / (side - 1));
            row[x * 4 + 1] = static_cast<Uint8>(y * 255 / (side - 1));
            row[x * 4 + 2] = 128;
            row[x * 4 + 3] = 255;
        }
    }
    SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer, pixels);
    SDL_FreeSurface(pixels);
    return texture;
}

TEST(GraphicQuad, LargeTurnedTexturedQuadsShowOnlyTheirTexture) {
    for (const float degrees : {0.0f, 10.0f, 37.0f, 90.0f}) {
        for (const int side : {200, 1104, 1600}) {
            SCOPED_TRACE(testing::Message() << degrees << " degrees, " << side << " pixels");
            Canvas canvas(2400);
            SDL_Texture* texture = RampTexture(canvas.renderer, side);
            // Local units are pixels, y up, turned about the canvas centre.
            const Matrix2D toPixels =
                Matrix2D::Translation({1200, 1200}) * Matrix2D::Scale({1, -1}) * Matrix2D::Rotation(degrees);
            QuadProbe::Draw(canvas.renderer, toPixels, {-side / 2.0f, -side / 2.0f},
                            {static_cast<float>(side), static_cast<float>(side)}, texture);
            // A grid of points well inside the quad, in its own turned frame.
            int wrong = 0;
            for (int i = -4; i <= 4; ++i) {
                for (int j = -4; j <= 4; ++j) {
                    const Vector2 local{i * side * 0.11f, j * side * 0.11f};
                    const Vector2 pixel = toPixels.Apply(local);
                    const SDL_Color c = canvas.At(static_cast<int>(pixel.x), static_cast<int>(pixel.y));
                    // Texture u runs with local x, v against local y.
                    const float u = 0.5f + i * 0.11f;
                    const float v = 0.5f - j * 0.11f;
                    wrong +=
                        (std::abs(c.r - u * 255) > 6 || std::abs(c.g - v * 255) > 6 || c.b != 128) ? 1 : 0;
                }
            }
            EXPECT_EQ(wrong, 0);
            SDL_DestroyTexture(texture);
        }
    }
}

}  // namespace
