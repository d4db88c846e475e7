// The settings popup in a headless frame, probed at a few pixels: the darkened backdrop, the
// panel, the green home button and the white title.
#include <gtest/gtest.h>

#include "app/StartingScene.h"
#include "game/GameLaunch.h"
#include "engine/core/AppPaths.h"
#include "framework/Base_Controller_UI.h"
#include "framework/UIMgr.h"
#include "screens/setting/UICtrl_SettingPanel.h"
#include "tests/support/HeadlessEngine.h"
#include "tests/support/TempDir.h"

namespace {

void ExpectNear(Pixel actual, Pixel expected, int tolerance, const char* where) {
    EXPECT_NEAR(actual.r, expected.r, tolerance) << where;
    EXPECT_NEAR(actual.g, expected.g, tolerance) << where;
    EXPECT_NEAR(actual.b, expected.b, tolerance) << where;
}

TEST(SamplePopupShot, OpenedPopupShowsItsStyle) {
    TempDir user;
    AppPaths::SetUserDir(user.Path());
    AppPaths::SetDataDir(POURLUME_DEFAULT_DATA_DIR);
    Engine engine(HeadlessSettings(1080, 1920));
    StartingScene::Build();
    GameLaunch::StartWithShortcut([] {});  // the test opens what it looks at
    ASSERT_NE((UIMgr::Instance()->CreatUI<UICtrl_SettingPanel, Base_Controller_UI<UICtrl_SettingPanel>>(
                  Model_UI::UIType::POPUP_SETTING, Model_UI::CanvasType::EXPAND)),
              nullptr);
    engine.StepFrames(40);  // the opening takes 0.5 s
    ExpectNear(ReadPixel(engine, 30, 30), {11, 12, 22}, 6, "backdrop over the night ink");
    const Pixel panel = ReadPixel(engine, 540, 1660);  // panel body between the last button and the rim
    EXPECT_LT(panel.r, 70);
    EXPECT_GT(panel.b, panel.r + 20);
    const Pixel home = ReadPixel(engine, 380, 1530);  // the green home button's face
    EXPECT_GT(home.g, 150);
    EXPECT_LT(home.r, 120);
    const Pixel title = ReadPixel(engine, 540, 230);  // the purple title ribbon
    EXPECT_GT(title.r, 120);
    EXPECT_GT(title.b, 160);
}

}  // namespace
