// Shapes drawn in pieces must meet without a gap on the software renderer, whatever sub-pixel
// height their shared edges fall on: liquid bands, and the cells of a sliced image.
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/GameObject.h"
#include "engine/render/Canvas.h"
#include "engine/ui/Image.h"
#include "puzzle/LiquidImage.h"
#include "tests/support/HeadlessEngine.h"

namespace {

// A white square picture to slice.
constexpr const char* kWhiteSvg =
    "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"60\" height=\"60\" viewBox=\"0 0 60 60\">"
    "<rect x=\"0\" y=\"0\" width=\"60\" height=\"60\" fill=\"#FFFFFF\"/></svg>";

class SeamTest : public ::testing::Test {
protected:
    void SetUp() override {
        root = GameObject::Create("Canvas");
        root->AddComponent<Canvas>();
    }
    // The darkest pixel of a column of the frame between two heights (screen rows).
    int DarkestRow(int x, int fromRow, int toRow) {
        int darkest = 255 * 3;
        for (int y = fromRow; y <= toRow; ++y) {
            const Pixel p = ReadPixel(engine, x, y);
            darkest = std::min(darkest, p.r + p.g + p.b);
        }
        return darkest;
    }

    Engine engine{HeadlessSettings(200, 400)};
    GameObject* root = nullptr;
};

TEST_F(SeamTest, LiquidBandsMeetWithoutAGapRow) {
    auto material = std::make_shared<Material>("Liquid");
    material->SetColorArray("waterColors", {Color::FromHex(0xE45557), Color::FromHex(0x8F41C6),
                                            Color::FromHex(0x4BCB49), Color::FromHex(0x3671E5)});
    material->SetFloatArray("waterLineBs", {0.25f, 0.5f, 0.75f, 1.0f});
    material->SetInt("waterLineMaxIndex", 3);
    GameObject* node = GameObject::Create("IMG_Content", root);
    node->Transform().SetSizeDelta({80, 360});
    node->AddComponent<LiquidImage>()->SetMaterial(material);
    for (int tenth = 0; tenth < 10; ++tenth) {
        node->Transform().SetLocalPosition({0.37f, static_cast<float>(tenth) / 10.0f, 0});
        engine.Step();
        // From the middle of the bottom band to the top one, the darkest channel sum stays
        // far above the night background's (45): no row lets it through.
        EXPECT_GT(DarkestRow(100, 200 - 130, 200 + 130), 200) << "offset " << tenth;
    }
}

TEST_F(SeamTest, SlicedImageCellsMeetWithoutAGapRowOrColumn) {
    GameObject* node = GameObject::Create("IMG_Panel", root);
    node->Transform().SetSizeDelta({120, 300});
    auto* image = node->AddComponent<Image>();
    image->SetSprite(Sprite::FromMemory(kWhiteSvg, true, "white square"));
    image->SetType(Image::Type::SLICED);
    image->SetBorder({20, 20, 20, 20});
    for (int tenth = 0; tenth < 10; ++tenth) {
        const float offset = static_cast<float>(tenth) / 10.0f;
        node->Transform().SetLocalPosition({offset, offset + 0.05f, 0});
        engine.Step();
        EXPECT_GT(DarkestRow(100, 200 - 140, 200 + 140), 700) << "offset " << tenth;
        int darkest = 255 * 3;
        for (int x = 100 - 50; x <= 100 + 50; ++x) {
            const Pixel p = ReadPixel(engine, x, 200);
            darkest = std::min(darkest, p.r + p.g + p.b);
        }
        EXPECT_GT(darkest, 700) << "offset " << tenth;
    }
}

}  // namespace
