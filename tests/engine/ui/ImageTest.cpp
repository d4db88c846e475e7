// Image fitting: a picture that covers its rect by cropping keeps its proportions and shows its
// middle, in a wide rect and in a tall one; stretched, it shows all of itself.
#include <gtest/gtest.h>

#include "engine/render/Canvas.h"
#include "engine/ui/Image.h"
#include "tests/support/HeadlessEngine.h"

namespace {

// 200 x 100 in four upright stripes of 50: red, green, yellow, blue; the green and yellow ones
// have a white band across their middle fifth.
const char* const kStripesSvg =
    R"(<svg xmlns="http://www.w3.org/2000/svg" width="200" height="100" viewBox="0 0 200 100">)"
    R"(<rect x="0" y="0" width="50" height="100" fill="#FF0000"/>)"
    R"(<rect x="50" y="0" width="50" height="100" fill="#00FF00"/>)"
    R"(<rect x="100" y="0" width="50" height="100" fill="#FFFF00"/>)"
    R"(<rect x="150" y="0" width="50" height="100" fill="#0000FF"/>)"
    R"(<rect x="50" y="40" width="100" height="20" fill="#FFFFFF"/>)"
    R"(</svg>)";

enum class Seen { RED, GREEN, YELLOW, BLUE, WHITE, OTHER };

Seen Classify(Pixel p) {
    const auto level = [](int channel) { return channel > 200 ? 1 : channel < 60 ? 0 : -1; };
    const int r = level(p.r), g = level(p.g), b = level(p.b);
    const struct {
        int r, g, b;
        Seen seen;
    } colours[] = {{1, 0, 0, Seen::RED},
                   {0, 1, 0, Seen::GREEN},
                   {1, 1, 0, Seen::YELLOW},
                   {0, 0, 1, Seen::BLUE},
                   {1, 1, 1, Seen::WHITE}};
    for (const auto& c : colours) {
        if (c.r == r && c.g == g && c.b == b) {
            return c.seen;
        }
    }
    return Seen::OTHER;
}

class ImageTest : public ::testing::Test {
protected:
    // An image of the stripes over a rect of `size` pixels centred on the screen.
    Image* MakeImage(Vector2 size, bool cropToFill) {
        GameObject* canvas = GameObject::Create("Canvas");
        canvas->AddComponent<Canvas>();
        GameObject* node = GameObject::Create("IMG_Background", canvas);
        node->Transform().SetSizeDelta(size);
        auto* image = node->AddComponent<Image>();
        image->SetSprite(Sprite::FromMemory(kStripesSvg, true, "stripes"));
        image->SetCropToFill(cropToFill);
        return image;
    }
    // What shows at a point given from the screen's middle in pixels, y up.
    Seen At(float x, float y) {
        return Classify(ReadPixel(engine, static_cast<int>(engine.Width() / 2 + x),
                                  static_cast<int>(engine.Height() / 2 - y)));
    }
    Engine engine{HeadlessSettings(600, 600)};
};

TEST_F(ImageTest, ACroppedPictureCoversItsRectAtItsOwnProportions) {
    const struct {
        const char* what;
        Vector2 size;
        // Left to right along the row at acrossY, then top to bottom down the column at downX.
        float acrossY;
        std::vector<std::pair<float, Seen>> across;
        float downX;
        std::vector<std::pair<float, Seen>> down;
    } cases[] = {
        // Square: 200 x 200 covered by the picture at 400 x 200; its middle half shows, and the
        // white band is 40 high.
        {"square",
         {200, 200},
         50,
         {{-95, Seen::GREEN}, {-5, Seen::GREEN}, {5, Seen::YELLOW}, {95, Seen::YELLOW}},
         -50,
         {{95, Seen::GREEN}, {15, Seen::WHITE}, {-15, Seen::WHITE}, {-95, Seen::GREEN}}},
        // Tall: 100 x 300 covered at 600 x 300; only the middle sixth shows, where green meets
        // yellow, and the band is 60 high.
        {"tall",
         {100, 300},
         100,
         {{-45, Seen::GREEN}, {-5, Seen::GREEN}, {5, Seen::YELLOW}, {45, Seen::YELLOW}},
         -25,
         {{145, Seen::GREEN}, {35, Seen::GREEN}, {25, Seen::WHITE}, {-25, Seen::WHITE}, {-35, Seen::GREEN}}},
        // Wide: 400 x 100 covered at 400 x 200; the top and bottom quarters are cut off, so the
        // band is 40 of the 100.
        {"wide",
         {400, 100},
         40,
         {{-150, Seen::RED}, {-50, Seen::GREEN}, {50, Seen::YELLOW}, {150, Seen::BLUE}},
         -50,
         {{45, Seen::GREEN}, {15, Seen::WHITE}, {-15, Seen::WHITE}, {-45, Seen::GREEN}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Image* image = MakeImage(c.size, true);
        engine.Step();
        for (const auto& [x, seen] : c.across) {
            EXPECT_EQ(At(x, c.acrossY), seen) << "x " << x;
        }
        for (const auto& [y, seen] : c.down) {
            EXPECT_EQ(At(c.downX, y), seen) << "y " << y;
        }
        Object::Destroy(image->GetGameObject()->GetParent());
        engine.Step();
    }
}

TEST_F(ImageTest, AStretchedPictureShowsAllOfItself) {
    Image* image = MakeImage({200, 200}, false);
    engine.Step();
    EXPECT_EQ(At(-95, 50), Seen::RED);
    EXPECT_EQ(At(95, 50), Seen::BLUE);
    EXPECT_FALSE(image->CropToFill());
}

}  // namespace

namespace {

TEST_F(ImageTest, ASlicedPictureWithoutAMiddleStretchesItsMiddleLine) {
    // Top and bottom borders meet in the middle of the 40 x 40 picture; drawn 120 high, the 80
    // between them repeat the picture's middle line (green), never a blank.
    const char* const svg =
        R"(<svg xmlns="http://www.w3.org/2000/svg" width="40" height="40" viewBox="0 0 40 40">)"
        R"(<rect x="0" y="0" width="40" height="20" fill="#FF0000"/>)"
        R"(<rect x="0" y="18" width="40" height="4" fill="#00FF00"/>)"
        R"(<rect x="0" y="22" width="40" height="18" fill="#0000FF"/>)"
        R"(</svg>)";
    Image* image = MakeImage({60, 120}, false);
    image->SetSprite(Sprite::FromMemory(svg, true, "no middle"));
    image->SetType(Image::Type::SLICED);
    image->SetBorder({10, 20, 10, 20});
    engine.Step();
    EXPECT_EQ(At(0, 50), Seen::RED);
    for (const float y : {30.0f, 0.0f, -30.0f}) {
        EXPECT_EQ(At(0, y), Seen::GREEN) << y;
    }
    EXPECT_EQ(At(0, -50), Seen::BLUE);
}

}  // namespace
