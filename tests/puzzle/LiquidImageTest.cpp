// The liquid and stream drawers on the software renderer: bands show their colours, a tilted
// tube's surface stays level on screen, ripples move only while asked to, and damaged
// materials draw nothing rather than garbage.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/render/Canvas.h"
#include "engine/render/MaterialTextures.h"
#include "puzzle/FlowImage.h"
#include "puzzle/LiquidImage.h"
#include "tests/support/HeadlessEngine.h"

namespace {

constexpr float PI = 3.14159265358979f;
const std::string kDataDir = POURLUME_TEST_SOURCE_DIR "/../data/";

// The shipped textures by asset key: the key's folder and name, drawn from the .svg file.
std::shared_ptr<Sprite> ShippedSprite(const std::string& key) {
    const std::string stem = key.substr(0, key.rfind('.'));
    return Sprite::LoadAsset(kDataDir + stem + ".svg");
}

struct Rgb {
    int r, g, b;
};
Rgb ToRgb(Color c) {
    return {static_cast<int>(c.r * 255 + 0.5f), static_cast<int>(c.g * 255 + 0.5f), static_cast<int>(c.b * 255 + 0.5f)};
}
::testing::AssertionResult Near(Pixel p, Rgb want, int tolerance) {
    if (std::abs(p.r - want.r) <= tolerance && std::abs(p.g - want.g) <= tolerance &&
        std::abs(p.b - want.b) <= tolerance) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << "pixel (" << p.r << ", " << p.g << ", " << p.b << ") is not within "
                                         << tolerance << " of (" << want.r << ", " << want.g << ", " << want.b << ")";
}

const Color kRed = Color::FromHex(0xE45557);
const Color kViolet = Color::FromHex(0x8F41C6);
const Color kGreen = Color::FromHex(0x4BCB49);
const Color kGrey{0.5f, 0.5f, 0.5f, 1};

class LiquidImageTest : public ::testing::Test {
protected:
    void SetUp() override {
        MaterialTextures::SetResolver(ShippedSprite);
        root = GameObject::Create("Canvas");
        root->AddComponent<Canvas>();
    }
    void TearDown() override { MaterialTextures::SetResolver(nullptr); }

    // A liquid rect of 80 x 360 (a tube of four slots) whose centre sits at `centre` (screen
    // pixels from the middle, y up), turned by `degrees`.
    LiquidImage* MakeLiquid(Vector2 centre, float degrees, std::shared_ptr<Material> material) {
        GameObject* node = GameObject::Create("IMG_Content", root);
        node->Transform().SetSizeDelta({80, 360});
        node->Transform().SetLocalPosition({centre.x, centre.y, 0});
        node->Transform().SetLocalRotation(degrees);
        auto* image = node->AddComponent<LiquidImage>();
        image->SetMaterial(std::move(material));
        return image;
    }
    static std::shared_ptr<Material> Liquid(std::vector<Color> colors, float k, std::vector<float> intercepts) {
        auto material = std::make_shared<Material>("Liquid");
        material->SetColorArray("waterColors", std::move(colors));
        material->SetFloat("waterLineK", k);
        material->SetInt("waterLineMaxIndex", static_cast<int>(intercepts.size()) - 1);
        material->SetFloatArray("waterLineBs", std::move(intercepts));
        return material;
    }
    // Screen pixel of a point given from the screen's middle with y up.
    Pixel At(Vector2 p) {
        return ReadPixel(engine, static_cast<int>(engine.Width() / 2 + p.x), static_cast<int>(engine.Height() / 2 - p.y));
    }

    Engine engine{HeadlessSettings(540, 960)};
    GameObject* root = nullptr;
};

int Distance(Pixel p, Rgb c) { return std::abs(p.r - c.r) + std::abs(p.g - c.g) + std::abs(p.b - c.b); }

TEST_F(LiquidImageTest, EveryBandShowsItsColourInEveryTheme) {
    const Rgb background = {11, 12, 22};
    for (int theme = 0; theme < 9; ++theme) {
        char path[160];
        std::snprintf(path, sizeof path, "%sGameElement/Material/Content/Content/WaterEffect%02d.json", kDataDir.c_str(),
                      theme);
        const std::shared_ptr<Material> shipped = Material::LoadAsset(path);
        ASSERT_NE(shipped, nullptr) << path;
        auto material = std::make_shared<Material>(*shipped);
        material->SetColorArray("waterColors", {kRed, kViolet, kGrey, Color::Clear()});
        material->SetFloatArray("waterLineBs", {0.25f, 0.5f, 0.75f, 0});
        material->SetInt("waterLineMaxIndex", 2);
        LiquidImage* image = MakeLiquid({0, 0}, 0, material);
        engine.Step();
        // Band centres, 45 above each slot's bottom; the tube's inside ends 180 below its centre.
        // The plain look keeps its overlays to the walls and the surface, so the middle shows
        // the palette colour itself; every look keeps each band nearest its own colour.
        const Vector2 centres[3] = {{0, -135}, {0, -45}, {0, 45}};
        const Rgb palette[3] = {ToRgb(kRed), ToRgb(kViolet), ToRgb(kGrey)};
        for (int band = 0; band < 3; ++band) {
            const Pixel seen = At(centres[band]);
            if (theme == 0) {
                EXPECT_TRUE(Near(seen, palette[band], 8)) << "band " << band;
            }
            for (int other = 0; other < 3; ++other) {
                if (other != band) {
                    EXPECT_LT(Distance(seen, palette[band]), Distance(seen, palette[other]))
                        << "theme " << theme << " band " << band;
                }
            }
        }
        // Above the liquid, and outside the round bottom's corners, the background shows.
        EXPECT_TRUE(Near(At({0, 150}), background, 3)) << "theme " << theme;
        EXPECT_TRUE(Near(At({-38, -178}), background, 3)) << "theme " << theme;
        Object::Destroy(image->GetGameObject());
        engine.Step();
    }
}

TEST_F(LiquidImageTest, NothingIsDrawnAboveTheSurfaceOfAnEmptyOrShallowLiquid) {
    // An empty liquid (a new tube before it fills) and one still inside the round bottom (radius
    // 40 of the 360 high rect, so below 0.11): the effect texture stays under the surface too.
    const Rgb background = {11, 12, 22};
    for (int theme = 0; theme < 9; ++theme) {
        char path[160];
        std::snprintf(path, sizeof path, "%sGameElement/Material/Content/Content/WaterEffect%02d.json", kDataDir.c_str(),
                      theme);
        const std::shared_ptr<Material> shipped = Material::LoadAsset(path);
        ASSERT_NE(shipped, nullptr) << path;
        for (const float b : {0.0f, 0.05f}) {
            auto material = std::make_shared<Material>(*shipped);
            material->SetColorArray("waterColors", {b > 0 ? kRed : Color::Clear(), Color::Clear()});
            material->SetFloatArray("waterLineBs", {b, 0});
            material->SetInt("waterLineMaxIndex", 0);
            LiquidImage* image = MakeLiquid({0, 0}, 0, material);
            engine.Step();
            const float surface = -180 + b * 360;
            int drawn = 0;
            for (float y = surface + 3; y < 180; y += 2) {
                for (float x = -39; x < 40; x += 3) {
                    drawn += Near(At({x, y}), background, 3) ? 0 : 1;
                }
            }
            EXPECT_EQ(drawn, 0) << "theme " << theme << " surface " << b;
            Object::Destroy(image->GetGameObject());
            engine.Step();
        }
    }
}

TEST_F(LiquidImageTest, ATiltedTubeKeepsItsSurfaceLevelOnScreen) {
    // A normalised tilt `a` turns the rect by atan(tan(a) * 360 / 80) and slopes the lines by
    // tan(-a): on screen the surface is flat. One slot of 0.25 at 45 degrees fills the lower
    // left triangle up to b = sqrt(0.5).
    for (const float a : {45.0f, -45.0f}) {
        const float k = std::tan(-a * PI / 180);
        const float b = a > 0 ? std::sqrt(0.5f) : std::sqrt(0.5f) - 1;
        const float turn = std::atan(std::tan(a * PI / 180) * 360.0f / 80.0f) * 180 / PI;
        LiquidImage* image = MakeLiquid({0, 0}, turn, Liquid({kGreen}, k, {b}));
        image->SetBottomRadius(0);
        engine.Step();
        // The lowest corner of the rect on screen and the surface's height above it: the point
        // (0.5, 0.5 * k + b) of the unit square is on the surface.
        const Matrix2D toScreen = image->GetGameObject()->Transform().LocalToWorld();
        const Vector2 onSurface = toScreen.Apply({-40 + 0.5f * 80, -180 + (0.5f * k + b) * 360});
        for (const float dx : {-12.0f, 0.0f, 12.0f}) {
            EXPECT_TRUE(Near(At({onSurface.x + dx, onSurface.y - 4}), ToRgb(kGreen), 6)) << "a " << a << " dx " << dx;
            EXPECT_FALSE(Near(At({onSurface.x + dx, onSurface.y + 4}), ToRgb(kGreen), 60)) << "a " << a << " dx " << dx;
        }
        Object::Destroy(image->GetGameObject());
        engine.Step();
    }
}

TEST_F(LiquidImageTest, RipplesMoveOnlyWhileTheWaveIsOn) {
    const auto material = Liquid({kGreen, kRed}, 0, {0.25f, 0.5f});
    MakeLiquid({0, 0}, 0, material);
    // The surface line sits at y = 0 on screen; a column of pixels across it shows how high it is.
    const auto surfaceHeights = [this] {
        std::vector<int> heights;
        for (const float x : {-30.0f, -10.0f, 10.0f, 30.0f}) {
            int height = -20;
            while (height < 20 && Near(At({x, static_cast<float>(height)}), ToRgb(kRed), 40)) {
                ++height;
            }
            heights.push_back(height);
        }
        return heights;
    };
    engine.Step();
    const std::vector<int> still = surfaceHeights();
    engine.StepFrames(9);
    EXPECT_EQ(surfaceHeights(), still);
    for (const int h : still) {
        EXPECT_NEAR(h, 0, 1);
    }
    material->SetFloat("waveAmplitude", 0.05f);
    material->SetFloat("waveAngularVelocity", 5);
    material->SetFloat("waveRequency", 12);
    engine.Step();
    const std::vector<int> first = surfaceHeights();
    engine.StepFrames(9);
    const std::vector<int> later = surfaceHeights();
    EXPECT_NE(first, later);
    for (const int h : later) {
        // Amplitude 0.05 of the 80-wide rect: the surface stays within 4 px of its line.
        EXPECT_LE(std::abs(h), 5);
    }
}

TEST_F(LiquidImageTest, DamagedMaterialsDrawNothingAndSayWhy) {
    const Rgb background = {11, 12, 22};
    auto noLines = std::make_shared<Material>("Liquid");
    noLines->SetColorArray("waterColors", {kRed});
    noLines->SetInt("waterLineMaxIndex", 3);
    auto notANumber = Liquid({kRed}, 0, {std::nanf("")});
    auto fewColours = Liquid({}, 0, {0.5f});
    auto badScale = Liquid({kRed}, 0, {0.5f});
    badScale->SetTexture("_EffectTex", "GameElement/Texture/Content/LiquidEffect00.png");
    badScale->SetTextureScale("_EffectTex", {0, -1});
    for (const auto& material : {noLines, notANumber, fewColours}) {
        LiquidImage* image = MakeLiquid({0, 0}, 0, material);
        engine.Step();
        EXPECT_TRUE(Near(At({0, -100}), background, 3));
        Object::Destroy(image->GetGameObject());
        engine.Step();
    }
    MakeLiquid({0, 0}, 0, badScale);
    engine.Step();
    EXPECT_TRUE(Near(At({0, -100}), ToRgb(kRed), 12));
}

TEST_F(LiquidImageTest, EveryThemesStreamShowsThePouredColourAtFullStrength) {
    // Down the middle of the stream, and a little either side of it, every look shows the poured
    // colour itself: its marks may cross the stream now and then but never wash it out.
    const Color blue = Color::FromHex(0x3671E5);
    for (int theme = 0; theme < 9; ++theme) {
        char path[160];
        std::snprintf(path, sizeof path, "%sGameElement/Material/Content/Flow/WaterFlow%02d.json", kDataDir.c_str(),
                      theme);
        const std::shared_ptr<Material> shipped = Material::LoadAsset(path);
        ASSERT_NE(shipped, nullptr) << path;
        GameObject* node = GameObject::Create("IMG_Flow", root);
        node->Transform().SetPivot({0.5f, 0});
        node->Transform().SetSizeDelta({40, 400});
        node->Transform().SetLocalPosition({0, -200, 0});
        auto* flow = node->AddComponent<FlowImage>();
        auto material = std::make_shared<Material>(*shipped);
        material->SetColor("_Color", blue);
        flow->SetMaterial(material);
        engine.Step();
        for (const float x : {-6.0f, 0.0f, 6.0f}) {
            std::vector<int> distances;
            for (float y = -150; y <= 150; y += 5) {
                distances.push_back(Distance(At({x, y}), ToRgb(blue)));
            }
            std::nth_element(distances.begin(), distances.begin() + distances.size() / 2, distances.end());
            EXPECT_LE(distances[distances.size() / 2], 12) << "theme " << theme << " x " << x;
        }
        Object::Destroy(node);
        engine.Step();
    }
}

TEST_F(LiquidImageTest, TheStreamRunsItsRectInItsColourAndVanishesWhenFlat) {
    GameObject* node = GameObject::Create("IMG_Flow", root);
    node->Transform().SetPivot({0.5f, 0});
    node->Transform().SetSizeDelta({20, 300});
    node->Transform().SetLocalPosition({0, -150, 0});
    auto* flow = node->AddComponent<FlowImage>();
    auto material = std::make_shared<Material>("LiquidFlow");
    material->SetColor("_Color", kViolet);
    flow->SetMaterial(material);
    engine.Step();
    EXPECT_TRUE(Near(At({0, 140}), ToRgb(kViolet), 3));
    EXPECT_TRUE(Near(At({0, -140}), ToRgb(kViolet), 3));
    // Narrower where it lands: 0.75 of 20 px across at the bottom.
    EXPECT_FALSE(Near(At({9, -148}), ToRgb(kViolet), 20));
    EXPECT_TRUE(Near(At({8, 147}), ToRgb(kViolet), 12));
    node->Transform().SetSizeDelta({20, 0});
    engine.Step();
    EXPECT_TRUE(Near(At({0, -140}), {11, 12, 22}, 3));
    node->Transform().SetSizeDelta({20, 300});
    material->SetColor("_Color", Color::Clear());
    engine.Step();
    EXPECT_TRUE(Near(At({0, 0}), {11, 12, 22}, 3));
}

}  // namespace
