// How the play area's frame looks on screens of several shapes: the backdrop covers the screen at
// its own proportions (its bubbles stay round), and the level badge's rim is whole at its
// corners, with nothing of the inner shading across it.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "app/LevelShortcut.h"
#include "puzzle/BaseSortMgr.h"
#include "app/StartingScene.h"
#include "engine/core/AppPaths.h"
#include "engine/core/GameObject.h"
#include "engine/render/SceneDrawer.h"
#include "engine/ui/Image.h"
#include "game/GameLaunch.h"
#include "tests/support/HeadlessEngine.h"
#include "tests/support/TempDir.h"

namespace {

struct ScreenSize {
    int width, height;
};

std::string Name(const ::testing::TestParamInfo<ScreenSize>& info) {
    return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
}

int Sum(Pixel p) {
    return p.r + p.g + p.b;
}

class PlayAreaLook : public ::testing::TestWithParam<ScreenSize> {
protected:
    void SetUp() override {
        AppPaths::SetUserDir(user.Path());
        AppPaths::SetDataDir(POURLUME_DEFAULT_DATA_DIR);
        StartingScene::Build();
        GameLaunch::StartWithShortcut([] {});
        BaseSortMgr* rules = LevelShortcut::Open({Model_Sort::GameMode::CLASSIC, 1, 57});
        ASSERT_NE(rules, nullptr);
        screen = rules->GetGameObject();
        engine.StepSeconds(2);
    }
    // World position (screen pixels from the middle, y up) of a point of a node's rect given in
    // its local units from the rect's top left, y down, as a picture's own units run.
    static Vector2 FromTopLeft(GameObject* node, Vector2 fromTopLeft) {
        const RectTransform& rect = node->Transform();
        const Vector2 min = rect.RectMin();
        return rect.LocalToWorld().Apply({min.x + fromTopLeft.x, min.y + rect.RectSize().y - fromTopLeft.y});
    }
    Pixel PixelAt(Vector2 world) {
        const Vector2 p = SceneDrawer::WorldToPixels(engine.Width(), engine.Height()).Apply(world);
        return ReadPixel(engine, static_cast<int>(std::floor(p.x)), static_cast<int>(std::floor(p.y)));
    }

    TempDir user;
    Engine engine{HeadlessSettings(GetParam().width, GetParam().height)};
    GameObject* screen = nullptr;  // the play screen
};

TEST_P(PlayAreaLook, TheBackdropCoversTheScreenWithRoundBubbles) {
    GameObject* area = screen;
    const Image* backdrop = area->GetComponent<Image>();
    ASSERT_NE(backdrop, nullptr);
    ASSERT_NE(backdrop->GetSprite(), nullptr);
    const Vector2 native = backdrop->GetSprite()->NativeSize();
    ASSERT_EQ(native, Vector2(1080, 1920));
    // The area fills the screen; the picture covers it at one scale, centred.
    const Vector2 low = area->Transform().LocalToWorld().Apply(area->Transform().RectMin());
    const Vector2 high =
        area->Transform().LocalToWorld().Apply(area->Transform().RectMin() + area->Transform().RectSize());
    EXPECT_NEAR(high.x - low.x, static_cast<float>(engine.Width()), 1);
    EXPECT_NEAR(high.y - low.y, static_cast<float>(engine.Height()), 1);
    const float scale = std::max((high.x - low.x) / native.x, (high.y - low.y) / native.y);
    const Vector2 middle = (low + high) / 2.0f;
    const auto onScreen = [&](Vector2 inPicture) {
        return Vector2{middle.x + (inPicture.x - native.x / 2) * scale,
                       middle.y - (inPicture.y - native.y / 2) * scale};
    };
    // A bubble of the picture that every one of these screens shows whole: its faint rim, a
    // circle of radius 40 about (180, 1380) in the picture's units, is lighter than just inside
    // and just outside it all the way round.
    const Vector2 centre{180, 1380};
    const float radius = 40;
    for (int step = 0; step < 8; ++step) {
        const float angle = static_cast<float>(step) * 3.14159265f / 4;
        const Vector2 direction{std::cos(angle), std::sin(angle)};
        const auto at = [&](float r) { return onScreen(centre + direction * r); };
        const int rim = Sum(PixelAt(at(radius)));
        EXPECT_GT(rim, Sum(PixelAt(at(radius - 6))) + 20) << "step " << step;
        EXPECT_GT(rim, Sum(PixelAt(at(radius + 6))) + 20) << "step " << step;
    }
}

TEST_P(PlayAreaLook, TheLevelBadgeRimIsWholeAtItsCorners) {
    GameObject* badge = screen->FindChild("IMG_Level");
    ASSERT_NE(badge, nullptr);
    const float width = badge->Transform().RectSize().x;
    // The rim (#3B4290, 4 wide on a circle of radius 38 about (40, 40) from each corner) where
    // the inner shading used to cross it, and halfway round each top corner.
    const Vector2 rimPoints[] = {{12, 15}, {40 - 38 * std::sqrt(0.5f), 40 - 38 * std::sqrt(0.5f)}};
    for (const Vector2 point : rimPoints) {
        for (const Vector2 mirrored : {point, Vector2{width - point.x, point.y}}) {
            const Pixel seen = PixelAt(FromTopLeft(badge, mirrored));
            EXPECT_NEAR(seen.r, 0x3B, 14) << mirrored.x << ", " << mirrored.y;
            EXPECT_NEAR(seen.g, 0x42, 14) << mirrored.x << ", " << mirrored.y;
            EXPECT_NEAR(seen.b, 0x90, 20) << mirrored.x << ", " << mirrored.y;
        }
    }
    // Inside the rim, down the ends (the stretched middle of the slices), the dark fill shows.
    const float height = badge->Transform().RectSize().y;
    for (const float y : {height / 2 - 10, height / 2, height / 2 + 10}) {
        for (const float x : {12.0f, width - 12}) {
            EXPECT_LT(Sum(PixelAt(FromTopLeft(badge, {x, y}))), 120) << x << ", " << y;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Screens, PlayAreaLook,
                         ::testing::Values(ScreenSize{1080, 1920}, ScreenSize{1080, 2400},
                                           ScreenSize{1536, 2048}),
                         Name);

}  // namespace
