// --level: its forms, and a shipped level played to its end with mouse clicks on the tubes,
// over the real data store, after which the next level is on the screen.
#include <gtest/gtest.h>

#include "app/CommandLine.h"
#include "app/LevelShortcut.h"
#include "app/StartingScene.h"
#include "game/GameLaunch.h"
#include "engine/core/AppPaths.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "framework/Model_Message.h"
#include "framework/MsgMgr.h"
#include "game/DataMgr.h"
#include "puzzle/BaseSortMgr.h"
#include "puzzle/Controller_Container.h"
#include "puzzle/Model_NextStepSolver.h"
#include "tests/support/HeadlessEngine.h"
#include "tests/support/TempDir.h"

namespace {

using GameMode = Model_Sort::GameMode;

// Checks the forms of --level, then opens shipped levels in a headless engine and plays or looks
// at them. The play test asks the solver for a solution, clicks it through tube by tube and
// follows the level change. The drawing test compares pixels of a rendered frame with the colours
// the tubes hold. Both rely on the fixture having set the directories and built the starting
// scene.
TEST(LevelOption, ReadsTheThreeModes) {
    const struct {
        const char* text;
        GameMode mode;
        int season;
        int level;
    } cases[] = {
        {"classic:57", GameMode::CLASSIC, 1, 57},
        {"challenge:3:42", GameMode::CHALLENGE, 3, 42},
        {"guide:2", GameMode::GUIDE, 1, 2},
    };
    for (const auto& c : cases) {
        std::string error;
        const auto line = CommandLine::Parse({"--level", c.text}, error);
        ASSERT_TRUE(line && line->level) << c.text << ": " << error;
        EXPECT_EQ(line->level->mode, c.mode);
        EXPECT_EQ(line->level->season, c.season);
        EXPECT_EQ(line->level->level, c.level);
    }
}

// Covers missing, zero, negative and surplus numbers, an unknown mode and a challenge level of
// 101. Each refusal must name the option in its reason.
TEST(LevelOption, RefusesOtherForms) {
    for (const char* text : {"classic", "classic:0", "classic:5:6", "guide:x", "challenge:4", "challenge:0:5",
                             "challenge:2:101", "arcade:3", "", "classic:-1"}) {
        std::string error;
        EXPECT_FALSE(CommandLine::Parse({"--level", text}, error)) << text;
        EXPECT_NE(error.find("--level"), std::string::npos) << text;
    }
}

// `user` is declared before `engine`, so the engine is destroyed first and the temporary directory
// outlives it.
class LevelPlay : public ::testing::Test {
protected:
    void SetUp() override {
        // Both directories are set before the scene is built and the game launched, so neither
        // starts with other paths. The user directory is a temporary one, which keeps saved
        // progress out of the test.
        AppPaths::SetUserDir(user.Path());
        AppPaths::SetDataDir(POURLUME_DEFAULT_DATA_DIR);
        StartingScene::Build();
        GameLaunch::StartWithShortcut([] {});  // the test opens what it looks at
    }
    bool AllIdle(BaseSortMgr* sort) const {
        for (const auto& tube : sort->ContainerCtrlList()) {
            if (tube->TransferState() != Model_Container::TrasnferState::IDLE) {
                return false;
            }
        }
        return true;
    }
    // Runs no frame if the condition already holds. Reaching the limit is not reported as a
    // failure, so the caller has to check the outcome itself.
    void StepUntil(const std::function<bool()>& done, double limit = 10) {
        const double start = Time::time();
        while (!done() && Time::time() - start < limit) {
            engine.Step();
        }
    }
    // A click at the centre of the tube's body, as a player's.
    void Click(Controller_Container* tube) {
        GameObject* body = tube->GetGameObject()->FindChild("IMG_Default");
        // A fatal assertion leaves only this helper; the test that called it goes on.
        ASSERT_NE(body, nullptr);
        engine.Events().Click(EventSystem::ScreenCenterOf(*body, engine.Width(), engine.Height()));
        engine.Step();  // clicks are delivered in the next frame's pointer phase
    }

    TempDir user;
    Engine engine{HeadlessSettings(540, 960)};
};

TEST_F(LevelPlay, AShippedLevelPlayedWithClicksEndsAndTheNextOneStarts) {
    engine.onDraw = [](SDL_Renderer*) {};  // hit tests need no pixels
    BaseSortMgr* sort = LevelShortcut::Open({GameMode::CLASSIC, 1, 3});
    ASSERT_NE(sort, nullptr);
    EXPECT_EQ(DataMgr::Instance()->Mode(), GameMode::CLASSIC);
    EXPECT_EQ(sort->CurrentLevel(), 3);
    const auto map = Model_MapInfo::Instance()->GetLevelMapData(GameMode::CLASSIC, 3, -1);
    ASSERT_TRUE(map.has_value());
    ASSERT_EQ(sort->ContainerCtrlList().size(), map->mapList.size());
    engine.StepSeconds(3);  // every tube has faded in

    // The position is read from the tubes on the screen in list order, so the solver's tube
    // numbers are also indices into ContainerCtrlList.
    std::vector<Model_NextStepSolver::ColorStack> stacks;
    std::vector<int> capacities;
    for (const auto& tube : sort->ContainerCtrlList()) {
        stacks.push_back(tube->GetContentColorStack());
        capacities.push_back(tube->Capacity());
    }
    Model_NextStepSolver* solver = Model_NextStepSolver::Instance();
    ASSERT_TRUE(
        solver->Solve(stacks, capacities, Model_MapInfo::Instance()->MapArrangeData()->colorTypeList));
    // Copied, so that the list being walked doesn't depend on what the shared solver does during
    // play.
    const std::vector<Model_NextStepSolver::MoveAction> steps = solver->MoveActionList();
    ASSERT_FALSE(steps.empty());

    bool finished = false;
    // The solver lists the last pour first, so the walk goes backwards to play them in order. The
    // entry just before rend() is therefore the final pour.
    for (auto step = steps.rbegin(); step != steps.rend(); ++step) {
        Controller_Container* from = sort->ContainerCtrlList()[static_cast<std::size_t>(step->from)].Get();
        Controller_Container* to = sort->ContainerCtrlList()[static_cast<std::size_t>(step->to)].Get();
        Click(from);
        // The first click chooses the source and the second pours and clears the choice. Stopping
        // here on a wrong choice names the pour that went astray, where going on would only pile
        // up later failures.
        ASSERT_EQ(sort->ChosenContainerCtrl(), from) << "pour " << step->from << " -> " << step->to;
        Click(to);
        EXPECT_EQ(sort->ChosenContainerCtrl(), nullptr);
        // The next click waits until no tube is still pouring.
        StepUntil([&] { return AllIdle(sort); });
        if (step + 1 == steps.rend()) {
            // The last pour: the tubes close, the level ends and the level number moves on.
            StepUntil([&] { return DataMgr::Instance()->ClassicLevel() == 4; });
            finished = DataMgr::Instance()->ClassicLevel() == 4;
        }
    }
    ASSERT_TRUE(finished);
    // Two numbers are at play: the data store has already moved to 4, while the level on the
    // screen is still 3 until the message below is sent.
    EXPECT_EQ(sort->CurrentLevel(), 3) << "the won level stays until its reward is collected";
    // The level-win popup's end: its coins have been counted in.
    MsgMgr::Instance()->Send(Model_Message::UI::ON_ANIM_COIN_COLLECTED_FINISHED);
    engine.Step();
    EXPECT_EQ(sort->CurrentLevel(), 4);
    const auto next = Model_MapInfo::Instance()->GetLevelMapData(GameMode::CLASSIC, 4, -1);
    EXPECT_EQ(sort->ContainerCtrlList().size(), next->mapList.size());
    GameObject* label = sort->GetGameObject()->FindChild("IMG_Level/TEXT_LevelCnt");
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->GetComponent<Text>()->GetText(), "4");
}

// The colour drawn in the middle of a slot of a tube, through its glass.
Pixel SlotPixel(Engine& engine, Controller_Container* tube, int slot) {
    GameObject* mask = tube->ViewCtrl()->LiquidMask();
    // Works from the mask's centre: down half its height to the bottom edge, then up 90 units per
    // slot and half a slot more. In a mask 360 high, slot 0 lies at -135 and slot 3 at 135.
    const Vector2 centre = mask->Transform().LocalToWorld().Apply(
        {0, -mask->Transform().RectSize().y / 2 + 90.0f * (static_cast<float>(slot) + 0.5f)});
    const Vector2 pixel = SceneDrawer::WorldToPixels(engine.Width(), engine.Height()).Apply(centre);
    return ReadPixel(engine, static_cast<int>(pixel.x), static_cast<int>(pixel.y));
}

// The liquid is shaded, so a layer is told by the nearest of the twelve colours and the grey.
int NearestColor(Pixel drawn) {
    // Colour channels run from 0 to 1 and are scaled to the pixel's 0 to 255. The squared distance
    // is enough, as only the order of distances counts.
    const auto distance = [drawn](Color c) {
        const float r = drawn.r - c.r * 255, g = drawn.g - c.g * 255, b = drawn.b - c.b * 255;
        return r * r + g * g + b * b;
    };
    // Starts with the grey as the nearest, under code 13. A colour has to be strictly closer to
    // replace it, so a tie keeps the earlier candidate.
    int nearest = 13;
    float best = distance(Model_Content::COLOR_UNKNOWN);
    for (int code = 1; code <= 12; ++code) {
        // Compares with the colours of the first theme, so the level has to be drawn in that
        // theme.
        const float d = distance(Model_Content::Instance()->GetColor(Model_Content::ThemeType::TYPE_1, code));
        if (d < best) {
            best = d;
            nearest = code;
        }
    }
    return nearest;
}

TEST_F(LevelPlay, EveryLayerIsDrawnInItsColour) {
    BaseSortMgr* sort = LevelShortcut::Open({GameMode::CLASSIC, 1, 57});
    ASSERT_NE(sort, nullptr);
    ASSERT_FALSE(DataMgr::Instance()->IsContainerOnlyShowPeek());
    engine.onDraw = [](SDL_Renderer*) {};
    engine.StepSeconds(3);  // every tube has faded in
    // The fade-in ran with an empty draw hook. Clearing the hook and stepping once more gives the
    // frame from which the pixels are read.
    engine.onDraw = nullptr;
    engine.Step();
    for (const auto& tube : sort->ContainerCtrlList()) {
        const auto& layers = tube->ColorDataStack();
        // Slot 0 is the bottom layer, which matches the upward count in SlotPixel.
        for (std::size_t slot = 0; slot < layers.size(); ++slot) {
            EXPECT_EQ(NearestColor(SlotPixel(engine, tube.Get(), static_cast<int>(slot))),
                      static_cast<int>(layers[slot].ColorType()))
                << tube->GetGameObject()->GetSiblingIndex() << " slot " << slot;
        }
    }
}

}  // namespace
