// Pictures and template fields that would make the game draw or allocate without bound: a sprite
// declaring a huge size is refused before it is decoded, no sprite is rasterised or drawn past
// the raster limit, and template component numbers outside their range keep their defaults.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <limits>
#include <string>
#include <vector>

#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/ObjectTemplate.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/loop/Engine.h"
#include "engine/render/Canvas.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"
#include "framework/TemplateComponents.h"

namespace {

// Collects the logged lines of Warning level and above, so a test can check that a refusal was
// reported and how often. The sink captures `this`, so the destructor has to put the earlier sink
// back before the fixture goes away.
class HostileAssets : public ::testing::Test {
protected:
    HostileAssets() {
        Log::SetStderrEnabled(false);
        previous = Log::SetSink([this](LogLevel level, const std::string& line) {
            if (level >= LogLevel::Warning) {
                lines.push_back(line);
            }
        });
    }
    ~HostileAssets() override {
        Log::SetSink(std::move(previous));
        Log::SetStderrEnabled(true);
    }

    // Counts lines, not occurrences: a line that holds `part` twice adds one.
    int Logged(const std::string& part) const {
        int count = 0;
        for (const std::string& line : lines) {
            count += line.find(part) != std::string::npos ? 1 : 0;
        }
        return count;
    }

    std::vector<std::string> lines;
    Log::Sink previous;
};

// The attributes go into the root element, so a test varies the declared size while the drawn
// rectangle stays 10 x 10.
std::string Svg(const std::string& attributes) {
    return "<svg xmlns=\"http://www.w3.org/2000/svg\" " + attributes +
           "><rect x=\"0\" y=\"0\" width=\"10\" height=\"10\" fill=\"#ff0000\"/></svg>";
}

// The first 24 bytes of a PNG (signature and header chunk) declaring `width` x `height`; the
// rest is never read when the size is refused.
std::string PngHeader(std::uint32_t width, std::uint32_t height) {
    std::string bytes = "\x89PNG\r\n\x1a\n";
    // The length is given because the text starts with zero bytes, at which a plain literal would
    // end: four length bytes and four letters make 8.
    bytes += std::string("\0\0\0\x0dIHDR", 8);
    for (std::uint32_t value : {width, height}) {
        // PNG numbers are stored high byte first: 100000 is 0x000186A0 and becomes 00 01 86 A0.
        for (int shift = 24; shift >= 0; shift -= 8) {
            bytes += static_cast<char>((value >> shift) & 0xff);
        }
    }
    return bytes + std::string("\x08\x06\0\0\0", 5) + std::string(4, '\0');
}

TEST_F(HostileAssets, APictureDeclaringAHugeSizeIsRefusedBeforeItIsDecoded) {
    const int limit = Sprite::MAX_RASTER_SIDE;
    // Loading needs no Engine, unlike TextureFor in the next test. The last argument is the name
    // that the log lines are searched for.
    EXPECT_EQ(Sprite::FromMemory(Svg("width=\"20000\" height=\"20000\""), true, "Huge.svg"), nullptr);
    EXPECT_EQ(Sprite::FromMemory(Svg("width=\"100\" height=\"1e9\""), true, "Tall.svg"), nullptr);
    // Without width and height the size comes from the viewBox, here 50000 x 10.
    EXPECT_EQ(Sprite::FromMemory(Svg("viewBox=\"0 0 50000 10\""), true, "Wide.svg"), nullptr);
    EXPECT_EQ(Sprite::FromMemory(Svg(""), true, "Sizeless.svg"), nullptr);
    EXPECT_EQ(Sprite::FromMemory(PngHeader(100000, 100000), false, "Huge.png"), nullptr);
    EXPECT_EQ(Logged("Huge.svg"), 1);
    EXPECT_EQ(Logged("Tall.svg"), 1);
    EXPECT_EQ(Logged("Wide.svg"), 1);
    EXPECT_EQ(Logged("Sizeless.svg"), 1);
    EXPECT_EQ(Logged("Huge.png"), 1);
    EXPECT_EQ(Sprite::FromMemory(Svg("width=\"4096\" height=\"4096\""), true, "Square.svg"), nullptr);
    // Six pictures are refused by now, but five lines name the limit: the sizeless one has no size
    // to compare with it.
    EXPECT_EQ(Logged("larger than " + std::to_string(limit)), 5);

    const auto fine =
        Sprite::FromMemory(Svg("width=\"128px\" height=\"64\" viewBox=\"0 0 128 64\""), true, "Fine.svg");
    ASSERT_NE(fine, nullptr);
    EXPECT_EQ(fine->NativeSize(), Vector2(128, 64));
    // Commas separate the viewBox numbers as well as spaces do; the third and fourth become the
    // native size.
    const auto byViewBox = Sprite::FromMemory(Svg("viewBox=\"0,0,40,80\""), true, "Box.svg");
    ASSERT_NE(byViewBox, nullptr);
    EXPECT_EQ(byViewBox->NativeSize(), Vector2(40, 80));
}

TEST_F(HostileAssets, NoSpriteIsRasterisedOrDrawnPastTheRasterLimit) {
    Engine engine(EngineSettings{true, 540, 960, "test", Color::Black()});
    ASSERT_TRUE(engine.Ok());
    const int limit = Sprite::MAX_RASTER_SIDE;
    const auto tall = Sprite::FromMemory(Svg("width=\"10\" height=\"4000\""), true, "Tall.svg");
    ASSERT_NE(tall, nullptr);
    // Stretching 10 to 400 is a factor of 40, which applied to both sides would need 160000 rows
    // for the height of 4000.
    SDL_Texture* texture = tall->TextureFor(400, 400);
    ASSERT_NE(texture, nullptr);
    int width = 0;
    int height = 0;
    SDL_QueryTexture(texture, nullptr, nullptr, &width, &height);
    EXPECT_LE(height, limit);
    EXPECT_LE(width, limit);

    // Drawn at a size no screen has: not drawn at all, said once.
    const auto square = Sprite::FromMemory(Svg("width=\"10\" height=\"10\""), true, "Square.svg");
    ASSERT_NE(square, nullptr);
    EXPECT_EQ(square->TextureFor(100000, 100000), nullptr);
    EXPECT_EQ(square->TextureFor(10, limit + 1), nullptr);
    EXPECT_EQ(square->TextureFor(-5, 2000000000), nullptr);
    EXPECT_EQ(square->TextureFor(-65536, -65536), nullptr);  // drawn mirrored, as large
    // The lowest int has no positive counterpart in int, so its size cannot be found by simply
    // negating it.
    EXPECT_EQ(square->TextureFor(10, std::numeric_limits<int>::min()), nullptr);
    // Five requests were refused above and one line was logged, so a sprite drawn in every frame
    // does not flood the log. The count is taken before the next refusal.
    EXPECT_EQ(Logged("Square.svg"), 1);
    EXPECT_EQ(square->TextureFor(limit, limit), nullptr);  // a side fits, the area does not
    // Earlier refusals do not spoil the sprite: a size within the limits still gets its texture.
    EXPECT_NE(square->TextureFor(2048, 2048), nullptr);
    EXPECT_NE(tall->TextureFor(limit, limit / 2), nullptr);
}

TEST_F(HostileAssets, TemplateFieldsOutOfTheirRangeKeepTheirDefaults) {
    Engine engine(EngineSettings{true, 540, 960, "test", Color::Black()});
    // The component types have to be registered before Create can find them by name.
    TemplateComponents::Register();
    GameObject* object = GameObject::Create("Node");
    // The cast is unchecked, so the type named in the call must be the one cast to.
    auto* canvas = static_cast<Canvas*>(ComponentRegistry::Create(
        "Canvas", *object, nlohmann::json::parse(R"({"type": "Canvas", "sortingOrder": 1e300})")));
    ASSERT_NE(canvas, nullptr);
    EXPECT_EQ(canvas->SortingOrder(), 0);
    auto* image = static_cast<Image*>(ComponentRegistry::Create(
        "Image", *object, nlohmann::json::parse(R"({"type": "Image", "border": [1e300, 5, -3, 1e10]})")));
    ASSERT_NE(image, nullptr);
    // Border sides are pulled to the nearest end of their range instead of taking a default: 1e300
    // and 1e10 become the maximum, -3 becomes 0 and 5 stays.
    EXPECT_EQ(image->GetBorder().left, ObjectTemplate::MAX_RECT_SIZE);
    EXPECT_EQ(image->GetBorder().top, 5);
    EXPECT_EQ(image->GetBorder().right, 0);
    EXPECT_EQ(image->GetBorder().bottom, ObjectTemplate::MAX_RECT_SIZE);
    // 1e300 is a valid JSON number and fits a double, but it is far beyond the largest float.
    EXPECT_EQ(TemplateComponents::FloatField(nlohmann::json::parse(R"({"flyTime": 1e300})"), "flyTime", 0.5f),
              0.5f);
    EXPECT_EQ(TemplateComponents::FloatField(nlohmann::json::parse(R"({"flyTime": 0.25})"), "flyTime", 0.5f),
              0.25f);
    EXPECT_GE(Logged("sortingOrder"), 1);
    EXPECT_GE(Logged("flyTime"), 1);
    EXPECT_GE(Logged("border"), 1);
}

}  // namespace
