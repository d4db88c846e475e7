// SVG sprites: the size is read from the root tag exactly as the decoder takes it (checked
// against the decoder itself), and a sprite drawn at W x H is rasterised at exactly W x H once
// that size holds, while a size that changes every frame shares stepped textures.
#include <gtest/gtest.h>

#include <SDL_image.h>

#include <string>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/loop/Engine.h"
#include "engine/render/Sprite.h"

namespace {

std::string Svg(const std::string& attributes, const std::string& body = "") {
    return "<svg xmlns=\"http://www.w3.org/2000/svg\" " + attributes + ">" +
           (body.empty() ? "<rect x=\"0\" y=\"0\" width=\"10\" height=\"10\" fill=\"#ff0000\"/>" : body) + "</svg>";
}

Vector2 DecodedSize(const std::string& svg) {
    SDL_RWops* source = SDL_RWFromConstMem(svg.data(), static_cast<int>(svg.size()));
    SDL_Surface* surface = IMG_LoadSVG_RW(source);
    SDL_RWclose(source);
    if (surface == nullptr) {
        return {-1, -1};
    }
    const Vector2 size(static_cast<float>(surface->w), static_cast<float>(surface->h));
    SDL_FreeSurface(surface);
    return size;
}

SDL_Color PixelAt(SDL_Surface* surface, int x, int y) {
    SDL_Color c{};
    const auto* row = static_cast<const Uint8*>(surface->pixels) + y * surface->pitch;
    const Uint32 value = *reinterpret_cast<const Uint32*>(row + x * 4);
    SDL_GetRGBA(value, surface->format, &c.r, &c.g, &c.b, &c.a);
    return c;
}

TEST(SpriteRaster, SizeFromTheRootTagIsTheDecodersSize) {
    struct Case {
        const char* attributes;
        Vector2 size;
    };
    const Case cases[] = {
        {"width=\"128\" height=\"64\"", {128, 64}},
        {"width=\"128px\" height=\"64px \" viewBox=\"0 0 12 6\"", {128, 64}},
        {"width=\"128\" height=\" 64\" viewBox=\"0 0 12 6\"", {128, 6}},  // no number: not given
        {"width=\"10 px\" height=\"20pxx\"", {10, 20}},
        {"viewBox=\"0 0 40 80\"", {40, 80}},
        {"viewBox=\"5,5,40,80\"", {40, 80}},
        {"width=\"100\" viewBox=\"0 0 50 70\"", {100, 70}},  // each side falls back on its own
        {"width=\"100%\" height=\"50%\" viewBox=\"0 0 30 20\"", {30, 20}},
        {"width=\"1in\" height=\"0.5in\"", {96, 48}},
        {"width=\"25.4mm\" height=\"2.54cm\"", {96, 96}},
        {"width=\"72pt\" height=\"6pc\"", {96, 96}},
        {"width=\"2em\" height=\"10ex\" viewBox=\"0 0 30 40\"", {30, 40}},  // no font size at the root
        {"width=\"100.5\" height=\"20.2\"", {101, 21}},
        {"height=\"30\" width=\"40\" viewBox=\"0 0 4 3\"", {40, 30}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.attributes);
        const std::string svg = Svg(c.attributes);
        const auto sprite = Sprite::FromMemory(svg, true, "Case.svg");
        ASSERT_NE(sprite, nullptr);
        EXPECT_EQ(sprite->NativeSize(), c.size);
        EXPECT_EQ(sprite->NativeSize(), DecodedSize(svg));
    }
    // No size to read (a percentage of nothing, or nothing at all): refused, as before.
    Log::SetStderrEnabled(false);
    EXPECT_EQ(Sprite::FromMemory(Svg("width=\"50%\" height=\"20\""), true, "Percent.svg"), nullptr);
    EXPECT_EQ(Sprite::FromMemory(Svg(""), true, "Sizeless.svg"), nullptr);
    Log::SetStderrEnabled(true);
}

TEST(SpriteRaster, ExactRasterFillsExactlyTheSizeAskedFor) {
    // A picture whose red fills its whole view: at any size, stretched or not, every corner
    // texel is red and opaque. The green square marks the top-left quarter.
    const std::string body =
        "<rect x=\"0\" y=\"0\" width=\"40\" height=\"20\" fill=\"#ff0000\"/>"
        "<rect x=\"0\" y=\"0\" width=\"20\" height=\"10\" fill=\"#00ff00\"/>";
    for (const char* attributes : {"width=\"40\" height=\"20\" viewBox=\"0 0 40 20\"", "width=\"40\" height=\"20\"",
                                   "viewBox=\"0 0 40 20\"", "width=\"4in\" height=\"2in\" viewBox=\"0 0 40 20\""}) {
        const auto sprite = Sprite::FromMemory(Svg(attributes, body), true, "Fill.svg");
        ASSERT_NE(sprite, nullptr);
        for (const auto& [w, h] : {std::pair{40, 20}, {81, 41}, {33, 70}, {540, 7}, {1, 1}}) {
            SCOPED_TRACE(testing::Message() << attributes << " at " << w << " x " << h);
            SDL_Surface* surface = sprite->RasterizeExact(w, h);
            ASSERT_NE(surface, nullptr);
            EXPECT_EQ(surface->w, w);
            EXPECT_EQ(surface->h, h);
            if (w > 4 && h > 4) {
                const SDL_Color topLeft = PixelAt(surface, 0, 0);
                const SDL_Color bottomRight = PixelAt(surface, w - 1, h - 1);
                const SDL_Color rightOfGreen = PixelAt(surface, w * 3 / 4, h / 4);
                EXPECT_EQ(topLeft.g, 255);
                EXPECT_EQ(bottomRight.r, 255);
                EXPECT_EQ(bottomRight.a, 255);
                EXPECT_EQ(rightOfGreen.r, 255);
                EXPECT_EQ(rightOfGreen.g, 0);
            }
            SDL_FreeSurface(surface);
        }
    }
}

TEST(SpriteRaster, DrawnSizeThatHoldsGetsItsExactTextureAndAnimationSharesSteps) {
    Engine engine(EngineSettings{true, 64, 64, "test", Color::Black()});
    ASSERT_TRUE(engine.Ok());
    const auto sprite = Sprite::FromMemory(Svg("width=\"40\" height=\"20\""), true, "Held.svg");
    ASSERT_NE(sprite, nullptr);
    const auto size = [](SDL_Texture* texture) {
        int w = 0, h = 0;
        SDL_QueryTexture(texture, nullptr, nullptr, &w, &h);
        return std::pair(w, h);
    };
    // The first size it is ever drawn at is exact at once (a still picture at start-up).
    EXPECT_EQ(size(sprite->TextureFor(300, 150)), std::pair(300, 150));
    EXPECT_TRUE(sprite->InfoFor(300, 150).exact);
    // A new size seen for the first time: stepped (covering), the same all through its frame.
    engine.Step();
    const Sprite::TextureInfo first = sprite->InfoFor(203, 99);
    EXPECT_FALSE(first.exact);
    EXPECT_GE(first.width, 203);
    EXPECT_FALSE(sprite->InfoFor(203, 99).exact);
    // Asked again in a later frame: the size holds, and gets its exact texture.
    engine.Step();
    EXPECT_EQ(size(sprite->TextureFor(203, 99)), std::pair(203, 99));
    EXPECT_TRUE(sprite->InfoFor(203, 99).exact);
    // Stretched sizes are exact too.
    engine.Step();
    sprite->TextureFor(100, 100);
    engine.Step();
    EXPECT_EQ(size(sprite->TextureFor(100, 100)), std::pair(100, 100));
    // A size growing every frame never rasterises exactly: one stepped texture serves several.
    int stepped = 0;
    for (int w = 120; w < 136; ++w) {
        engine.Step();
        const Sprite::TextureInfo info = sprite->InfoFor(w, w / 2);
        EXPECT_FALSE(info.exact);
        stepped += info.width == 128 ? 1 : 0;
    }
    EXPECT_GE(stepped, 8);
}

}  // namespace
