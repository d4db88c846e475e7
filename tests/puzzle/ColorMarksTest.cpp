// The colour marks: twelve symbols that differ in shape even at the size of the smallest tubes,
// an outline that reads on the lightest and darkest liquids, every colour its own symbol, and the
// liquid drawer placing them on the bands only while the switch is on.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/render/Canvas.h"
#include "engine/render/EdgeFeather.h"
#include "engine/render/MaterialTextures.h"
#include "puzzle/ColorMarks.h"
#include "puzzle/LiquidImage.h"
#include "tests/support/HeadlessEngine.h"

namespace {

const std::string kDataDir = POURLUME_TEST_SOURCE_DIR "/../data/";

// One symbol drawn alone on a grey square of `box` pixels: per pixel, 2 for the face (near
// white), 1 for the outline (near ink), 0 for the background.
std::vector<int> Render(int symbol, int box) {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, box, box, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    SDL_SetRenderDrawColor(renderer, 128, 128, 128, 255);
    SDL_RenderClear(renderer);
    std::vector<SDL_Vertex> vertices;
    std::vector<int> indices;
    const float half = static_cast<float>(box) / 2;
    ColorMarks::Append(symbol, {half, half}, static_cast<float>(box), 1, vertices, indices);
    EdgeFeather::Flush(renderer, nullptr, vertices, indices);
    SDL_RenderPresent(renderer);
    std::vector<int> classes(static_cast<std::size_t>(box * box), 0);
    const auto* pixels = static_cast<const Uint8*>(surface->pixels);
    for (int y = 0; y < box; ++y) {
        for (int x = 0; x < box; ++x) {
            const Uint8* p = pixels + y * surface->pitch + x * 4;
            const int brightness = (p[0] + p[1] + p[2]) / 3;
            classes[static_cast<std::size_t>(y * box + x)] = brightness > 200 ? 2 : brightness < 90 ? 1 : 0;
        }
    }
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(surface);
    return classes;
}

// The share of pixels where two symbols' faces differ, over the pixels either face covers. A
// circle and a square of about the same area already differ by a sixth; a shape drawn twice, or
// one that is only a little bigger, differs by far less.
double FaceDifference(const std::vector<int>& a, const std::vector<int>& b) {
    int differ = 0, covered = 0;
    for (std::size_t i = 0; i < a.size(); ++i) {
        const bool inA = a[i] == 2, inB = b[i] == 2;
        covered += inA || inB ? 1 : 0;
        differ += inA != inB ? 1 : 0;
    }
    return covered == 0 ? 0 : static_cast<double>(differ) / covered;
}

TEST(ColorMarksTest, TheTwelveSymbolsDifferInShapeAtEverySizeTheyAreDrawnAt) {
    // 18 pixels is a mark on the smallest tubes of the smallest window; 44 on a large screen.
    for (const int box : {18, 44}) {
        std::vector<std::vector<int>> symbols;
        for (int s = 0; s < ColorMarks::SYMBOL_COUNT; ++s) {
            symbols.push_back(Render(s, box));
            int face = 0, outline = 0;
            for (int c : symbols.back()) {
                face += c == 2 ? 1 : 0;
                outline += c == 1 ? 1 : 0;
            }
            EXPECT_GT(face, box * box / 12) << "symbol " << s << " has too little face at " << box;
            EXPECT_GT(outline, box) << "symbol " << s << " has no outline at " << box;
        }
        for (int a = 0; a < ColorMarks::SYMBOL_COUNT; ++a) {
            for (int b = a + 1; b < ColorMarks::SYMBOL_COUNT; ++b) {
                EXPECT_GT(FaceDifference(symbols[static_cast<std::size_t>(a)], symbols[static_cast<std::size_t>(b)]),
                          0.15)
                    << "symbols " << a << " and " << b << " look alike at " << box << " pixels";
            }
        }
    }
}

TEST(ColorMarksTest, EveryLiquidColourHasItsOwnSymbolAndOtherCodesNone) {
    using ColorType = Model_MapInfo::ColorType;
    std::vector<bool> used(ColorMarks::SYMBOL_COUNT, false);
    for (int code = 1; code <= 12; ++code) {
        const int symbol = ColorMarks::SymbolOf(static_cast<ColorType>(code));
        ASSERT_GE(symbol, 0) << code;
        ASSERT_LT(symbol, ColorMarks::SYMBOL_COUNT) << code;
        EXPECT_FALSE(used[static_cast<std::size_t>(symbol)]) << "two colours share symbol " << symbol;
        used[static_cast<std::size_t>(symbol)] = true;
    }
    EXPECT_EQ(ColorMarks::SymbolOf(ColorType::NULL_), -1);
    EXPECT_EQ(ColorMarks::SymbolOf(ColorType::TYPE_UNKNOWN), -1);
    EXPECT_TRUE(ColorMarks::Parts(-1).empty());
    EXPECT_TRUE(ColorMarks::Parts(ColorMarks::SYMBOL_COUNT).empty());
}

class ColorMarksDrawTest : public ::testing::Test {
protected:
    void SetUp() override {
        MaterialTextures::SetResolver([](const std::string& key) {
            return Sprite::LoadAsset(kDataDir + key.substr(0, key.rfind('.')) + ".svg");
        });
        root = GameObject::Create("Canvas");
        root->AddComponent<Canvas>();
    }
    void TearDown() override {
        ColorMarks::SetShown(false);
        MaterialTextures::SetResolver(nullptr);
    }

    // A tube of four full slots (rect 80 x 360 centred on the screen's middle), marks 0 .. 3 from
    // the bottom, drawn with the shipped look `theme`.
    LiquidImage* FourSlots(int theme, std::vector<Color> colors, float degrees = 0) {
        char path[160];
        std::snprintf(path, sizeof path, "%sGameElement/Material/Content/Content/WaterEffect%02d.json",
                      kDataDir.c_str(), theme);
        const std::shared_ptr<Material> shipped = Material::LoadAsset(path);
        auto material = std::make_shared<Material>(shipped != nullptr ? *shipped : Material("Liquid"));
        material->SetColorArray("waterColors", std::move(colors));
        material->SetFloatArray("waterLineBs", {0.25f, 0.5f, 0.75f, 1.0f});
        material->SetInt("waterLineMaxIndex", 3);
        material->SetFloat("waterLineK", 0);
        material->SetFloatArray("waterMarks", {0, 1, 2, 3});
        GameObject* node = GameObject::Create("IMG_Content", root);
        node->Transform().SetSizeDelta({80, 360});
        node->Transform().SetLocalRotation(degrees);
        auto* image = node->AddComponent<LiquidImage>();
        image->SetMaterial(material);
        return image;
    }
    Pixel At(float x, float y) {
        return ReadPixel(engine, static_cast<int>(engine.Width() / 2 + x), static_cast<int>(engine.Height() / 2 - y));
    }
    static int Brightness(Pixel p) { return (p.r + p.g + p.b) / 3; }

    Engine engine{HeadlessSettings(540, 960)};
    GameObject* root = nullptr;
};

TEST_F(ColorMarksDrawTest, MarksSitOnEveryBandInEveryLookAndOnlyWhileTheSwitchIsOn) {
    // The darkest and the lightest liquid colours, so the white face and the ink outline must
    // each stand out from one of them.
    const Color maroon = Color::FromHex(0x8E4040);
    const Color white = Color::FromHex(0xE9F1F1);
    const std::vector<Color> colors = {maroon, white, maroon, white};
    // Band centres; marks are 44 across, so the circle's (symbol 0) ink ring lies 0.4 .. 0.475
    // of that from its centre.
    const float centres[4] = {-135, -45, 45, 135};
    for (int theme = 0; theme < 9; ++theme) {
        LiquidImage* image = FourSlots(theme, colors);
        // The same frame time for both, so that moving effects look the same in each.
        Pixel face[2], rim[2], onWhite[2];
        for (const bool shown : {false, true}) {
            ColorMarks::SetShown(shown);
            engine.Step();
            face[shown] = At(0, centres[0]);
            rim[shown] = At(0.4375f * 44, centres[0]);
            // The square's (symbol 1) outline on the white band, 0.37 + half the outline out.
            onWhite[shown] = At(0.4075f * 44, centres[1]);
        }
        EXPECT_GT(Brightness(face[1]), 200) << "white face on maroon, theme " << theme;
        EXPECT_LT(Brightness(rim[1]), 90) << "ink outline, theme " << theme;
        EXPECT_LT(Brightness(onWhite[1]), 90) << "outline on white, theme " << theme;
        EXPECT_GT(Brightness(face[1]) - Brightness(face[0]), 30) << "no mark while off, theme " << theme;
        EXPECT_GT(Brightness(onWhite[0]) - Brightness(onWhite[1]), 60) << "no outline while off, theme " << theme;
        Object::Destroy(image->GetGameObject());
        engine.Step();
    }
}

TEST_F(ColorMarksDrawTest, MarksRideWithTheLiquidWhenTheTubeTurns) {
    // Turned a quarter, the tube lies on its side with its bottom to the right (positive turns
    // are counter-clockwise on screen); the lines then run along its length (k steep), and the
    // bottom slot's mark moves with the band, upright on screen.
    ColorMarks::SetShown(true);
    const Color maroon = Color::FromHex(0x8E4040);
    LiquidImage* image = FourSlots(0, {maroon, maroon, maroon, maroon});
    engine.Step();
    EXPECT_GT(Brightness(At(0, -135)), 200);
    image->GetGameObject()->Transform().SetLocalRotation(90);
    engine.Step();
    // The bottom of the rect is now at screen x = +135 .. 180 to one side: the bottom band's
    // mark went along with it, and nothing white is left where it was.
    const Matrix2D toScreen = image->GetGameObject()->Transform().LocalToWorld();
    const Vector2 bandCentre = toScreen.Apply({0, -135});
    EXPECT_GT(Brightness(At(bandCentre.x, bandCentre.y)), 200);
    EXPECT_LT(Brightness(At(0, -135)), 170);
}

}  // namespace
