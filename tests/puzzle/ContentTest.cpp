// A tube's liquid: the fade-in one slot after another, pours at one slot per 0.2 s and faster
// while several pours touch it, the surface lines at any tilt, the pour angle, hidden colours,
// themes and the palette.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/GameObject.h"
#include "framework/ObjectPoolMgr.h"
#include "puzzle/Controller_Content.h"
#include "puzzle/UICtrl_Content.h"
#include "tests/puzzle/PuzzleFixture.h"

namespace {

using ThemeType = Model_Content::ThemeType;
using ColorData = Model_Container::ColorData;

// One step of the engine. Durations are measured in whole steps, so the tolerances below are given
// as multiples of it.
constexpr float FRAME = 1.0f / 60.0f;

// Marks the lowest `hiddenBelow` layers as hidden: Layers({5, 6, 7}, 2) hides 5 and 6 and leaves 7
// visible.
std::vector<ColorData> Layers(std::vector<int> bottomFirst, int hiddenBelow = 0) {
    std::vector<ColorData> layers;
    for (std::size_t i = 0; i < bottomFirst.size(); ++i) {
        layers.emplace_back(static_cast<Model_MapInfo::ColorType>(bottomFirst[i]),
                            static_cast<int>(i) < hiddenBelow);
    }
    return layers;
}

// Drives the liquid on its own, without a tube around it, so the tests hand over layers directly
// and decide themselves when a pour begins or ends.
class ContentTest : public PuzzleFixture {
protected:
    Controller_Content* MakeContent(const std::vector<ColorData>& layers, int capacity, float delay = 0,
                                    ThemeType theme = ThemeType::TYPE_1) {
        Controller_Content* content = nullptr;
        UICtrl_Content* view = nullptr;
        ObjectPoolMgr::Instance()->GetObjWithComponent(Model_Content::PATH, Model_Content::NAME, nullptr,
                                                       content, view);
        EXPECT_NE(content, nullptr);
        // Each slot is 90 units high, so 90 / height is one slot's share of the whole: a capacity
        // of 4 gives a height of 360 and a share of 0.25.
        const float height = 90.0f * static_cast<float>(capacity);
        content->Init(layers, capacity, 90.0f / height, theme, {0, 200, 0}, Vector3::One(), {80, height},
                      false, false, delay, "UI", 2, "UI", 2);
        return content;
    }
    // Runs frames until `done` holds (at most `limit` seconds); returns the time it took.
    double StepUntil(const std::function<bool()>& done, double limit = 5) {
        // Time is the engine's and advances only through Step, so the result doesn't depend on the
        // machine's speed. The limit ends a wait whose condition never comes true; the caller
        // notices through its own checks. A condition that already holds returns 0 without a step.
        const double start = Time::time();
        while (!done() && Time::time() - start < limit) {
            engine.Step();
        }
        return Time::time() - start;
    }
};

TEST_F(ContentTest, AFreshTubeFillsSlotAfterSlotAfterItsDelay) {
    Controller_Content* content = MakeContent(Layers({1, 2, 3}), 4, 0.4f);
    // A reference to the live array, so later checks see the current heights without fetching it
    // again.
    const auto& heights = content->LiquidHeightArray();
    // The fade-in counts as one source of change from the start, even while its delay is running.
    EXPECT_EQ(content->LiquidChangeSource(), 1);
    engine.StepSeconds(0.38);  // 23 frames: the next one reaches 0.4 s
    EXPECT_FLOAT_EQ(content->GetLiquidNormalizedHeight(), 0);
    // The liquid fades in with the glass, over the same 0.5 s after the same delay.
    const UICtrl_Content* view = content->ViewCtrl();
    EXPECT_FLOAT_EQ(view->FadeAlpha(), 0);
    EXPECT_FLOAT_EQ(view->StateTint().a, 0);
    // Each slot takes 0.5 / 4 s; the next starts only when one is full.
    const double first = StepUntil([&] { return content->FilledColorCount() >= 1; });
    // One slot takes 0.5 / 4 = 0.125 s. The wait also includes the last frame of the delay, which
    // the tolerance of two frames covers.
    EXPECT_NEAR(first, 0.125, 2 * FRAME);
    EXPECT_FLOAT_EQ(heights[0], 0.25f);
    EXPECT_FLOAT_EQ(heights[2], 0);
    // Two slots are left, 2 * 0.125 = 0.25 s. The fourth has no layer and stays at height 0, so
    // the surface ends at 3 * 0.25 = 0.75.
    const double rest = StepUntil([&] { return !content->IsHeightChanging(); });
    EXPECT_NEAR(rest, 0.25, 3 * FRAME);
    EXPECT_EQ(content->FilledColorCount(), 3);
    EXPECT_FLOAT_EQ(heights[3], 0);
    EXPECT_NEAR(content->GetLiquidNormalizedHeight(), 0.75f, 1e-5);
    EXPECT_EQ(content->LiquidChangeSource(), 0);
    EXPECT_EQ(content->LiquidColorArray()[2], Model_Content::Instance()->GetColor(ThemeType::TYPE_1, 3));
    // Roughly 0.78 s have passed, 0.4 of them delay, which puts the 0.5 s fade at about three
    // quarters. The liquid thus finishes before the fade does, and a further 0.2 s completes it.
    EXPECT_GT(view->FadeAlpha(), 0.6f);
    engine.StepSeconds(0.2);
    EXPECT_FLOAT_EQ(view->FadeAlpha(), 1);
}

TEST_F(ContentTest, PoursTakeAFifthOfASecondPerSlotAndRunFasterForEachPourOnThem) {
    Controller_Content* content = MakeContent(Layers({1, 2, 2}), 4);
    // Waits out the fade-in, which would otherwise still be moving the heights when the pour is
    // timed.
    StepUntil([&] { return !content->IsHeightChanging(); });
    bool done = false;
    // Going from three layers to one empties two slots, 2 * 0.2 = 0.4 s. No source is registered
    // at this point, and the pour still runs at the single speed.
    content->RefreshLiquidHeight(Layers({1}), nullptr, [&done] { done = true; });
    const double single = StepUntil([&done] { return done; });
    EXPECT_NEAR(single, 0.4, 3 * FRAME);
    EXPECT_EQ(content->FilledColorCount(), 1);
    EXPECT_EQ(content->LiquidColorArray()[1], Model_Content::COLOR_NULL);

    // With two sources the same two slots take 0.4 / 2 = 0.2 s.
    content->IncLiquidChangeSource();
    content->IncLiquidChangeSource();
    done = false;
    content->RefreshLiquidHeight(Layers({1, 4, 4}), nullptr, [&done] { done = true; });
    const double doubled = StepUntil([&done] { return done; });
    EXPECT_NEAR(doubled, 0.2, 3 * FRAME);
    // A slot that fills takes its layer's colour at once.
    EXPECT_EQ(content->LiquidColorArray()[2], Model_Content::Instance()->GetColor(ThemeType::TYPE_1, 4));
}

TEST_F(ContentTest, APourDuringTheFadeInDoesNotLeaveTheLiquidFast) {
    Controller_Content* content = MakeContent(Layers({1, 2}), 4, 1.0f);
    EXPECT_EQ(content->LiquidChangeSource(), 1);
    content->IncLiquidChangeSource();  // a pour takes over before the fade-in began
    content->RefreshLiquidHeight(Layers({1}), nullptr, nullptr);
    // The fade-in had counted 1 and the pour added 1. A result of 0 after one decrease shows that
    // the pour took the fade-in's share away; a leftover 1 would make the next pour run at double
    // speed.
    content->DecLiquidChangeSource();
    EXPECT_EQ(content->LiquidChangeSource(), 0);
    // Checked again once the liquid rests: the replaced fade-in must not lower the count a second
    // time.
    StepUntil([&] { return !content->IsHeightChanging(); });
    EXPECT_EQ(content->LiquidChangeSource(), 0);
    EXPECT_NEAR(content->GetLiquidNormalizedHeight(), 0.25f, 1e-5);
}

TEST_F(ContentTest, HiddenLayersAreGreyUntilUncoveredThenFadeToTheirColour) {
    Controller_Content* content = MakeContent(Layers({5, 6, 7}, 2), 4);
    StepUntil([&] { return !content->IsHeightChanging(); });
    EXPECT_EQ(content->LiquidColorArray()[0], Model_Content::COLOR_UNKNOWN);
    EXPECT_EQ(content->LiquidColorArray()[1], Model_Content::COLOR_UNKNOWN);
    int cancelled = -1;
    // The same two layers are still hidden, so nothing is uncovered. The output starts at -1 to
    // show that 0 was really written.
    content->CancelUnknownState(Layers({5, 6, 7}, 2), cancelled);
    EXPECT_EQ(cancelled, 0);
    // One hidden layer fewer, so slot 1 is uncovered and starts to fade from grey to colour 6.
    content->CancelUnknownState(Layers({5, 6, 7}, 1), cancelled);
    EXPECT_EQ(cancelled, 1);
    // The fade is under way at 0.1 s and over by 0.22 s, so here the colour must equal neither
    // end.
    engine.StepSeconds(0.1);
    const Color mid = content->LiquidColorArray()[1];
    const Color target = Model_Content::Instance()->GetColor(ThemeType::TYPE_1, 6);
    EXPECT_NE(mid, Model_Content::COLOR_UNKNOWN);
    EXPECT_NE(mid, target);
    engine.StepSeconds(0.12);
    EXPECT_EQ(content->LiquidColorArray()[1], target);
    EXPECT_EQ(content->LiquidColorArray()[0], Model_Content::COLOR_UNKNOWN);
}

TEST_F(ContentTest, TheTubePoursWhenItsSurfaceReachesTheLip) {
    // The angles follow from areas in a unit square. From half full upwards the empty part is a
    // triangle under the lip with area tan(angle) / 2, so three of four layers give tan = 2 *
    // 0.25. Below half the liquid itself is the triangle, with area 1 / (2 * tan(angle)), so one
    // layer gives tan = 2. An empty tube gets the limit, 90.
    const struct {
        std::vector<int> layers;
        int capacity;
        float angle;
    } cases[] = {
        {{1, 1, 1, 1}, 4, 0},
        {{1, 1, 1}, 4, 26.5651f},  // atan(2 * 0.25)
        {{1, 1}, 4, 45},           // both forms meet at half a tube
        {{1}, 4, 63.4349f},        // atan(1 / (2 * 0.25))
        {{}, 4, 90},
    };
    for (const auto& c : cases) {
        Controller_Content* content = MakeContent(Layers(c.layers), c.capacity);
        // The angle depends on the drawn height, which reaches its final value only after the
        // fade-in.
        StepUntil([&] { return !content->IsHeightChanging(); });
        EXPECT_NEAR(content->GetLiquidPourNormalizedAngle(), c.angle, 1e-3) << c.layers.size();
    }
}

TEST_F(ContentTest, AThemeChangeKeepsTheSurfaceAndColours) {
    Controller_Content* content = MakeContent(Layers({1, 2}), 4);
    StepUntil([&] { return !content->IsHeightChanging(); });
    // A tilted surface gives the lines a slope, so a new material that fell back to level lines
    // would be noticed.
    content->SetLiquidNormalizedAngle(-30);
    Material* before = content->ViewCtrl()->ContentMaterial();
    // Plain `auto` makes copies, so these values stay as they were before the theme change.
    const auto lines = before->GetFloatArray("waterLineBs");
    const auto colors = before->GetColorArray("waterColors");
    // The animation phase has to carry over as well instead of starting anew with the new
    // material.
    const float phase = before->GetFloat("initAnimTime");
    content->ChangeTheme(ThemeType::TYPE_3);
    Material* after = content->ViewCtrl()->ContentMaterial();
    EXPECT_NE(after, before);
    EXPECT_EQ(content->GetThemeType(), ThemeType::TYPE_3);
    EXPECT_EQ(after->GetFloatArray("waterLineBs"), lines);
    EXPECT_EQ(after->GetColorArray("waterColors"), colors);
    // The slope has the opposite sign of the tilt: -30 degrees gives +tan 30.
    EXPECT_FLOAT_EQ(after->GetFloat("waterLineK"), std::tan(30 * 3.14159265f / 180));
    EXPECT_FLOAT_EQ(after->GetFloat("initAnimTime"), phase);
    // Every theme's effect texture is stretched for the tube's height.
    EXPECT_FLOAT_EQ(after->GetTextureScale("_EffectTex").y, 1.0f);
    EXPECT_FLOAT_EQ(content->ViewCtrl()->HeightRatio(), 1.0f);
}

TEST_F(ContentTest, TheStreamAndSplashTakeTheLayerColour) {
    Controller_Content* content = MakeContent(Layers({1}), 4);
    content->SetFlowState(300, Model_MapInfo::ColorType::TYPE_5);
    // The first argument becomes the height of the stream's image; the colour goes to both the
    // image and its material.
    EXPECT_FLOAT_EQ(content->ViewCtrl()->FlowImage()->GetGameObject()->Transform().SizeDelta().y, 300);
    EXPECT_EQ(content->ViewCtrl()->FlowMaterial()->GetColor("_Color"), Color::FromHex(0x3671E5));
    EXPECT_EQ(content->ViewCtrl()->FlowImage()->GetColor(), Color::FromHex(0x3671E5));
    content->SetBloomState(true, Model_MapInfo::ColorType::TYPE_5);
    // An assertion, because the next line reads element 0.
    ASSERT_EQ(content->ViewCtrl()->GetBloomParticleSystem().size(), 1u);
    EXPECT_TRUE(content->ViewCtrl()->GetBloomParticleSystem()[0]->IsPlaying());
    // Length 0 with the null colour is how a stream is switched off, and the image must not keep
    // the last layer's colour.
    content->SetFlowState(0, Model_MapInfo::ColorType::NULL_);
    EXPECT_EQ(content->ViewCtrl()->FlowImage()->GetColor(), Model_Content::COLOR_NULL);
}

// ---- Surface lines

// The share of the unit square below y = k * x + b.
double AreaBelow(double k, double b) {
    // Adds up thin columns, each measured at its middle. Heights are clamped to 0..1, so a line
    // that leaves through the top or bottom of the square counts as a full or empty column there.
    // With this many columns the error stays far below the 2e-3 allowed by the test.
    constexpr int STEPS = 20000;
    double area = 0;
    for (int i = 0; i < STEPS; ++i) {
        const double x = (i + 0.5) / STEPS;
        area += std::clamp(k * x + b, 0.0, 1.0) / STEPS;
    }
    return area;
}

TEST(MaterialLine, EachLineLeavesItsSummedHeightBelowItAtAnyTilt) {
    // Stops at 85 degrees on both sides, because the slope grows without bound towards a quarter
    // turn.
    for (float angle = -85; angle <= 85; angle += 5) {
        for (float s = 0.05f; s < 1.0f; s += 0.05f) {
            Material material;
            UICtrl_Content::SetMaterialLine(material, angle, {s});
            const double k = material.GetFloat("waterLineK");
            const double b = material.GetFloatArray("waterLineBs")[0];
            EXPECT_NEAR(AreaBelow(k, b), s, 2e-3) << "angle " << angle << " height " << s;
        }
    }
}

TEST(MaterialLine, LevelAndQuarterTurnExamples) {
    Material material;
    // Heights are summed from the bottom: 0.25, then 0.5. The two empty slots get a line of 0, and
    // the highest index in use is 1.
    UICtrl_Content::SetMaterialLine(material, 0, {0.25f, 0.25f, 0, 0});
    EXPECT_FLOAT_EQ(material.GetFloat("waterLineK"), 0);
    EXPECT_EQ(material.GetFloatArray("waterLineBs"), (std::vector<float>{0.25f, 0.5f, 0, 0}));
    EXPECT_EQ(material.GetInt("waterLineMaxIndex"), 1);
    // With slope -1 the liquid is a corner triangle with two sides of length b. Its area b * b / 2
    // has to be 0.25, so b = sqrt(0.5), about 0.707.
    UICtrl_Content::SetMaterialLine(material, 45, {0.25f});
    EXPECT_NEAR(material.GetFloat("waterLineK"), -1, 1e-6);
    EXPECT_NEAR(material.GetFloatArray("waterLineBs")[0], std::sqrt(0.5f), 1e-5);  // lower-left triangle
    // Mirrored, the slope is +1 and the triangle's sides are 1 + b. From (1 + b)^2 / 2 = 0.25
    // follows b = sqrt(0.5) - 1, about -0.293: the line meets the left edge below the square.
    UICtrl_Content::SetMaterialLine(material, -45, {0.25f});
    EXPECT_NEAR(material.GetFloatArray("waterLineBs")[0], std::sqrt(0.5f) - 1, 1e-5);  // lower-right triangle
    // Counting stops at the first empty slot, so the 0.5 above it is ignored and both lines stay
    // at 0.
    UICtrl_Content::SetMaterialLine(material, 30, {0, 0.5f});
    EXPECT_EQ(material.GetInt("waterLineMaxIndex"), 0);
    EXPECT_EQ(material.GetFloatArray("waterLineBs"), (std::vector<float>{0, 0}));
}

TEST(MaterialWave, RipplesOnlyWhilePouringOut) {
    Material material;
    UICtrl_Content::SetMaterialWave(material, Model_Content::LiquidType::POUR_OUT);
    EXPECT_FLOAT_EQ(material.GetFloat("waveAmplitude"), 0.05f);
    EXPECT_FLOAT_EQ(material.GetFloat("waveAngularVelocity"), 5);
    EXPECT_FLOAT_EQ(material.GetFloat("waveRequency"), 12);
    // The material is reused on purpose: pouring in has to clear the amplitude that pouring out
    // has set.
    UICtrl_Content::SetMaterialWave(material, Model_Content::LiquidType::POUR_IN);
    EXPECT_FLOAT_EQ(material.GetFloat("waveAmplitude"), 0);
}

TEST_F(PuzzleFixture, PaletteAndThemeAssets) {
    Model_Content* model = Model_Content::Instance();
    EXPECT_EQ(model->GetColor(ThemeType::TYPE_1, Model_MapInfo::ColorType::TYPE_1), Color::FromHex(0xE45557));
    EXPECT_EQ(model->GetColor(ThemeType::TYPE_9, Model_MapInfo::ColorType::TYPE_12),
              Color::FromHex(0x638F77));
    EXPECT_EQ(model->GetColor(ThemeType::TYPE_1, Model_MapInfo::ColorType::NULL_), Model_Content::COLOR_NULL);
    // Unknown and missing colours, and a missing theme, give the null colour instead of an error.
    EXPECT_EQ(model->GetColor(ThemeType::TYPE_1, Model_MapInfo::ColorType::TYPE_UNKNOWN),
              Model_Content::COLOR_NULL);
    EXPECT_EQ(model->GetColor(ThemeType::NULL_, Model_MapInfo::ColorType::TYPE_1), Model_Content::COLOR_NULL);
    // G isn't a hexadecimal digit, and the next string lacks the leading '#'; either one makes
    // parsing fall back to the null colour.
    EXPECT_EQ(Model_Content::ColorGroupInfo::ParseColor("#12345G"), Model_Content::COLOR_NULL);
    EXPECT_EQ(Model_Content::ColorGroupInfo::ParseColor("123456"), Model_Content::COLOR_NULL);
    EXPECT_EQ(Model_Content::GetThemeNum(), 9);
    // Enum values count from 1 but asset names from 0, so type 9 maps to 08 and shape type 1 to
    // 00. The capacity goes into the sprite name unchanged, as C3.
    EXPECT_EQ(Model_Content::MaterialInfo::ContentMaterialPath(Model_Content::MaterialType::TYPE_9),
              "GameElement/Material/Content/Content/WaterEffect08");
    EXPECT_EQ(Model_Content::ShapeSpriteInfo::SpritePath(Model_Content::ShapeType::TYPE_1, 3),
              "GameElement/Sprite/Content/Shape_00/content_00_C3.png");
    // Loads the assets of each theme, so a wrong path or an absent material shows up with its
    // theme number.
    for (int theme = 1; theme <= 9; ++theme) {
        const Model_Content::MaterialInfo* materials = model->GetMaterialInfo(static_cast<ThemeType>(theme));
        ASSERT_NE(materials, nullptr);
        EXPECT_NE(materials->ContentMaterial(), nullptr) << theme;
        EXPECT_NE(materials->FlowMaterial(), nullptr) << theme;
    }
    for (int capacity = 1; capacity <= 8; ++capacity) {
        EXPECT_NE(model->GetShapeSprite(Model_Content::ShapeType::TYPE_1, capacity), nullptr) << capacity;
    }
    // Shapes end at capacity 8, the same limit the tube applies to its maps; a larger value gives
    // null.
    EXPECT_EQ(model->GetShapeSprite(Model_Content::ShapeType::TYPE_1, 9), nullptr);
    // A null stack is accepted and counts as having no layers.
    EXPECT_TRUE(Controller_Content::GetColorArrayFromStack(nullptr, ThemeType::TYPE_1).empty());
}

}  // namespace
