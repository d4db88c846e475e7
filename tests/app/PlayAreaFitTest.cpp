// The play screen on windows of four shapes (a phone, a tall phone, a tablet and a landscape
// desktop window): every tube lies inside the window at the same proportions as its own rect (the
// play area scales to the shorter side and nothing stretches), the tubes' liquid is drawn where
// they stand, and every button lies inside the window where a tap reaches it.
#include <gtest/gtest.h>

#include <string>

#include "app/LevelShortcut.h"
#include "app/StartingScene.h"
#include "engine/core/AppPaths.h"
#include "engine/core/GameObject.h"
#include "engine/ui/EventSystem.h"
#include "game/GameLaunch.h"
#include "puzzle/BaseSortMgr.h"
#include "puzzle/Controller_Container.h"
#include "tests/support/HeadlessEngine.h"
#include "tests/support/TempDir.h"

namespace {

struct WindowSize {
    int width, height;
};

std::string Name(const ::testing::TestParamInfo<WindowSize>& info) {
    return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
}

// A node's rect on screen, in pixels with y down.
struct PixelRect {
    float left, top, right, bottom;
};

class PlayAreaFit : public ::testing::TestWithParam<WindowSize> {
protected:
    void SetUp() override {
        AppPaths::SetUserDir(user.Path());
        AppPaths::SetDataDir(POURLUME_DEFAULT_DATA_DIR);
        StartingScene::Build();
        GameLaunch::StartWithShortcut([] {});
        // A level of two rows of tubes.
        rules = LevelShortcut::Open({Model_Sort::GameMode::CLASSIC, 1, 57});
        ASSERT_NE(rules, nullptr);
        engine.StepSeconds(2);
    }
    PixelRect OnScreen(const GameObject& node) const {
        const RectTransform& rect = node.Transform();
        const Matrix2D toPixels =
            SceneDrawer::WorldToPixels(engine.Width(), engine.Height()) * rect.LocalToWorld();
        const Vector2 a = toPixels.Apply(rect.RectMin());
        const Vector2 b = toPixels.Apply(rect.RectMin() + rect.RectSize());
        return {std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
    }
    void ExpectInsideWindow(const PixelRect& r) const {
        EXPECT_GE(r.left, -0.5f);
        EXPECT_GE(r.top, -0.5f);
        EXPECT_LE(r.right, static_cast<float>(engine.Width()) + 0.5f);
        EXPECT_LE(r.bottom, static_cast<float>(engine.Height()) + 0.5f);
    }

    TempDir user;
    Engine engine{HeadlessSettings(GetParam().width, GetParam().height)};
    BaseSortMgr* rules = nullptr;
};

TEST_P(PlayAreaFit, EveryTubeIsInsideTheWindowUnstretchedWithItsLiquidDrawn) {
    const auto& tubes = rules->ContainerCtrlList();
    ASSERT_GE(tubes.size(), 6u);
    for (std::size_t i = 0; i < tubes.size(); ++i) {
        SCOPED_TRACE("tube " + std::to_string(i));
        GameObject* body = tubes[i]->GetGameObject()->FindChild("IMG_Default");
        ASSERT_NE(body, nullptr);
        const PixelRect drawn = OnScreen(*body);
        ExpectInsideWindow(drawn);
        // Drawn proportions are the rect's own: the same at every window shape.
        const Vector2 own = body->Transform().RectSize();
        EXPECT_NEAR((drawn.right - drawn.left) / (drawn.bottom - drawn.top), own.x / own.y, 0.01f);
        // The play area takes the shorter side: a tube is never drawn wider than a sixth of it.
        EXPECT_LT(drawn.right - drawn.left,
                  static_cast<float>(std::min(engine.Width(), engine.Height())) / 6);
        // The bottom layer's colour shows a little above the glass's bottom, in the tube's middle.
        if (!tubes[i]->ColorDataStack().empty()) {
            const Pixel p = ReadPixel(engine, static_cast<int>((drawn.left + drawn.right) / 2),
                                      static_cast<int>(drawn.bottom - (drawn.bottom - drawn.top) * 0.12f));
            const int brightest = std::max({p.r, p.g, p.b});
            EXPECT_GT(brightest, 90) << "a liquid, not the night backdrop";
        }
    }
}

TEST_P(PlayAreaFit, EveryButtonIsInsideTheWindowAndTakesATapAtItsCentre) {
    GameObject* screen = rules->GetGameObject();
    for (const char* path : {"BUT_Setting", "BUT_Restart", "BUT_Skip", "BUT_Theme", "BUT_Prestep",
                             "BUT_RemindNext", "BUT_Add", "IMG_Level", "CoinBox"}) {
        SCOPED_TRACE(path);
        GameObject* node = screen->FindChild(path);
        ASSERT_NE(node, nullptr);
        ExpectInsideWindow(OnScreen(*node));
        if (std::string(path).starts_with("BUT_")) {
            GameObject* hit = engine.Events().RaycastAt(
                EventSystem::ScreenCenterOf(*node, engine.Width(), engine.Height()));
            bool onButton = false;
            for (; hit != nullptr && !onButton; hit = hit->GetParent()) {
                onButton = hit == node;
            }
            EXPECT_TRUE(onButton);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(WindowShapes, PlayAreaFit,
                         ::testing::Values(WindowSize{540, 960}, WindowSize{1080, 2400},
                                           WindowSize{1536, 2048}, WindowSize{1280, 720}),
                         Name);

}  // namespace
