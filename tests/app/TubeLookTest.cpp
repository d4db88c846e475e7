// How the tubes look while a shipped level is played: the liquid area holds 90 units per slot
// at every capacity, a pouring tube puts its lip on the receiver's mouth with its surface level
// on screen and a stream of the poured colour below it, and a sorted tube shows its cap, its
// burst and its bubbles.
#include <gtest/gtest.h>

#include <cmath>

#include "app/LevelShortcut.h"
#include "app/StartingScene.h"
#include "game/GameLaunch.h"
#include "engine/core/AppPaths.h"
#include "engine/core/GameObject.h"
#include "engine/particles/ParticleSystem.h"
#include "framework/Model_Message.h"
#include "framework/MsgMgr.h"
#include "framework/ObjectPoolMgr.h"
#include "puzzle/BaseSortMgr.h"
#include "puzzle/Controller_Container.h"
#include "puzzle/Controller_ContainerEffect.h"
#include "puzzle/Controller_Content.h"
#include "puzzle/FlowImage.h"
#include "puzzle/LiquidImage.h"
#include "puzzle/UICtrl_Container.h"
#include "tests/support/HeadlessEngine.h"
#include "tests/support/TempDir.h"

namespace {

using GameMode = Model_Sort::GameMode;
using TrasnferState = Model_Container::TrasnferState;
using AnimState = Model_Container::AnimState;

class TubeLook : public ::testing::Test {
protected:
    void SetUp() override {
        AppPaths::SetUserDir(user.Path());
        AppPaths::SetDataDir(POURLUME_DEFAULT_DATA_DIR);
        StartingScene::Build();
        GameLaunch::StartWithShortcut([] {});  // the test opens what it looks at
    }
    BaseSortMgr* Open(GameMode mode, int level) {
        return LevelShortcut::Open({mode, 1, level});
    }
    Controller_Container* At(BaseSortMgr* sort, std::size_t index) const {
        return sort->ContainerCtrlList().at(index).Get();
    }
    static void Tap(Controller_Container* tube) {
        MsgMgr::Instance()->Send(Model_Message::Game::ON_CONTAINER_CLICK, tube);
    }
    bool StepUntil(const std::function<bool()>& done, double limit = 6) {
        const double start = Time::time();
        while (!done() && Time::time() - start < limit) {
            engine.Step();
        }
        return done();
    }
    // World positions (screen pixels from the middle, y up) of a point of a node's rect.
    static Vector2 World(GameObject* node, Vector2 fraction) {
        const RectTransform& rect = node->Transform();
        return rect.LocalToWorld().Apply(rect.RectMin() + Vector2::Scale(fraction, rect.RectSize()));
    }
    Pixel PixelAt(Vector2 world) {
        const Vector2 p = SceneDrawer::WorldToPixels(engine.Width(), engine.Height()).Apply(world);
        return ReadPixel(engine, static_cast<int>(p.x), static_cast<int>(p.y));
    }
    static int Distance(Pixel p, Color c) {
        return std::abs(p.r - static_cast<int>(c.r * 255)) + std::abs(p.g - static_cast<int>(c.g * 255)) +
               std::abs(p.b - static_cast<int>(c.b * 255));
    }

    TempDir user;
    Engine engine{HeadlessSettings(540, 960)};
};

TEST_F(TubeLook, EveryCapacityHasNinetyUnitsOfLiquidPerSlot) {
    engine.onDraw = [](SDL_Renderer*) {};
    for (int capacity = 1; capacity <= 8; ++capacity) {
        Controller_Container* tube = nullptr;
        UICtrl_Container* view = nullptr;
        GameObject* object = ObjectPoolMgr::Instance()->GetObjWithComponent(
            Model_Container::PATH, Model_Container::NAME, nullptr, tube, view);
        ASSERT_NE(object, nullptr);
        tube->Init({0, 0, 0}, {capacity, {Model_MapInfo::ColorType::TYPE_1}}, Model_Content::ThemeType::TYPE_1,
                   false, 0);
        const Model_MapInfo::RectSize liquid = view->GetLiquidMaskRectSize();
        EXPECT_FLOAT_EQ(liquid.height, 90.0f * static_cast<float>(capacity)) << capacity;
        EXPECT_FLOAT_EQ(liquid.width, 80.0f) << capacity;
        // The mouth is above the liquid, the bottom below it, both inside the outline.
        const float outline = 70 + 90.0f * static_cast<float>(capacity);
        const float liquidTop = view->GetLiquidMaskLocalPosition().y + liquid.height / 2;
        const float liquidBottom = view->GetLiquidMaskLocalPosition().y - liquid.height / 2;
        EXPECT_GT(view->GetTopLocalPosition().y, liquidTop) << capacity;
        EXPECT_LE(view->GetTopLocalPosition().y, outline) << capacity;
        EXPECT_LE(view->GetBottomLocalPosition().y, liquidBottom) << capacity;
        EXPECT_GE(view->GetBottomLocalPosition().y, 0) << capacity;
        tube->RemoveAllContent();
        ObjectPoolMgr::Instance()->RecycleObj(object);
    }
}

TEST_F(TubeLook, NothingOfATubeShowsBeforeItsGlass) {
    // Fourteen tubes fading in 0.2 s apart. What a tube adds to the picture is read against the
    // next frame drawn without it (the backdrop does not move).
    BaseSortMgr* sort = Open(GameMode::CLASSIC, 739);
    ASSERT_NE(sort, nullptr);
    ASSERT_EQ(sort->ContainerCtrlList().size(), 14u);
    struct Probe {
        Vector2 world;
        Pixel seen;
    };
    // Pixels over a tube's rect (a little taller, for the glow), every 3 px.
    const auto sample = [this](Controller_Container* tube) {
        std::vector<Probe> probes;
        GameObject* node = tube->GetGameObject();
        const Vector2 low = World(node, {0, 0}), high = World(node, {1, 1});
        for (float y = low.y - 8; y <= high.y + 8; y += 3) {
            for (float x = low.x; x <= high.x; x += 3) {
                probes.push_back({{x, y}, PixelAt({x, y})});
            }
        }
        return probes;
    };
    const auto largestChange = [this](std::vector<Probe>& probes) {
        int largest = 0;
        for (const Probe& probe : probes) {
            const Pixel now = PixelAt(probe.world);
            largest = std::max(largest, std::abs(now.r - probe.seen.r) + std::abs(now.g - probe.seen.g) +
                                            std::abs(now.b - probe.seen.b));
        }
        return largest;
    };

    // Taken off the screen for one frame, and back: its fades keep running.
    const auto drawnWithout = [this](const std::vector<Controller_Container*>& tubes) {
        std::vector<Vector3> homes;
        for (Controller_Container* tube : tubes) {
            homes.push_back(tube->GetGameObject()->Transform().LocalPosition());
            tube->GetGameObject()->Transform().SetLocalPosition({10000, 10000, 0});
        }
        engine.Step();
        engine.DrawIfStale();
        for (std::size_t k = 0; k < tubes.size(); ++k) {
            tubes[k]->GetGameObject()->Transform().SetLocalPosition(homes[k]);
        }
    };

    // Three frames in, only tube 0 has begun: the others add nothing.
    engine.StepFrames(3);
    std::vector<std::vector<Probe>> waiting;
    std::vector<Controller_Container*> later;
    for (std::size_t k = 1; k < 14; ++k) {
        waiting.push_back(sample(At(sort, k)));
        later.push_back(At(sort, k));
    }
    drawnWithout(later);
    for (std::size_t k = 1; k < 14; ++k) {
        EXPECT_LE(largestChange(waiting[k - 1]), 6) << "tube " << k;
    }

    // Tube 1 a few frames into its fade (its glass at about a tenth): its liquid is as faint.
    ASSERT_TRUE(StepUntil([&] { return At(sort, 1)->ViewCtrl()->DefaultImage()->GetColor().a > 0.08f; }));
    Controller_Container* tube = At(sort, 1);
    const float glass = tube->ViewCtrl()->DefaultImage()->GetColor().a;
    ASSERT_LT(glass, 0.2f);
    GameObject* liquid = tube->ContentCtrl()->GetGameObject()->FindChild("IMG_Content");
    ASSERT_NE(liquid, nullptr);
    const Color bottomColor = Model_Content::Instance()->GetColor(Model_Content::ThemeType::TYPE_1,
                                                                  tube->ColorDataStack().front().ColorType());
    std::vector<Probe> bottom{{World(liquid, {0.5f, 0.03f}), {}}};
    bottom[0].seen = PixelAt(bottom[0].world);
    drawnWithout({tube});
    const Pixel backdrop = PixelAt(bottom[0].world);
    const int full = Distance(backdrop, bottomColor);
    ASSERT_GT(full, 150);
    EXPECT_LT(largestChange(bottom), 0.3f * static_cast<float>(full));
}

TEST_F(TubeLook, APouringTubeMeetsTheReceiverLevelWithAStreamBelowItsLip) {
    BaseSortMgr* sort = Open(GameMode::CLASSIC, 57);
    ASSERT_NE(sort, nullptr);
    engine.StepSeconds(2);
    // Tube 0 holds four layers; tube 7 is empty and right of it.
    Controller_Container* source = At(sort, 0);
    Controller_Container* receiver = At(sort, 7);
    ASSERT_TRUE(receiver->IsEmpty());
    const Color poured = Model_Content::Instance()->GetColor(Model_Content::ThemeType::TYPE_1,
                                                              source->GetTopContentColor());
    Tap(source);
    engine.StepSeconds(0.15);
    Tap(receiver);
    ASSERT_TRUE(StepUntil([&] { return source->TransferState() == TrasnferState::TRANSFER_OUT_POUR; }));
    engine.StepSeconds(0.08);

    // Left of the receiver, the tube tips clockwise and its right lip is on the receiver's mouth.
    GameObject* sourceMask = source->ViewCtrl()->LiquidMask();
    GameObject* mouth = receiver->GetGameObject()->FindChild("PH_Top");
    ASSERT_NE(mouth, nullptr);
    EXPECT_LT(source->GetGameObject()->Transform().LocalRotation(), -20.0f);
    const Vector2 lip = World(sourceMask, {1, 1});
    const Vector2 target = World(mouth, {0.5f, 0.5f});
    EXPECT_NEAR(lip.x, target.x, 1.5f);
    EXPECT_NEAR(lip.y, target.y, 1.5f);

    // The surface the liquid image draws is flat on screen.
    GameObject* liquidNode = source->ContentCtrl()->GetGameObject()->FindChild("IMG_Content");
    ASSERT_NE(liquidNode, nullptr);
    const Material* material = source->ContentCtrl()->ViewCtrl()->ContentMaterial();
    const float k = material->GetFloat("waterLineK");
    const float b = material->GetFloatArray("waterLineBs")[static_cast<std::size_t>(material->GetInt("waterLineMaxIndex"))];
    const Vector2 left = World(liquidNode, {0.3f, 0.3f * k + b});
    const Vector2 right = World(liquidNode, {0.6f, 0.6f * k + b});
    EXPECT_GT(std::fabs(right.x - left.x), 5.0f);
    EXPECT_NEAR(left.y, right.y, 0.75f);

    // Between the lip and the receiver's rising liquid the stream shows the poured colour.
    GameObject* stream = receiver->ContentCtrl()->GetGameObject()->FindChild("IMG_Flow");
    ASSERT_NE(stream, nullptr);
    EXPECT_GT(stream->Transform().RectSize().y, 100);
    EXPECT_LT(Distance(PixelAt(World(stream, {0.5f, 0.8f})), poured), 30);
    EXPECT_LT(Distance(PixelAt(World(stream, {0.5f, 0.5f})), poured), 30);
    ASSERT_EQ(receiver->ContentCtrl()->ViewCtrl()->GetBloomParticleSystem().size(), 1u);
    EXPECT_TRUE(receiver->ContentCtrl()->ViewCtrl()->GetBloomParticleSystem()[0]->IsPlaying());

    // Home again, the stream is gone.
    ASSERT_TRUE(StepUntil([&] { return source->TransferState() == TrasnferState::IDLE; }));
    EXPECT_FLOAT_EQ(stream->Transform().RectSize().y, 0);
}

TEST_F(TubeLook, TheStreamReadsAtAGlanceAndSplashesOnTheSurface) {
    BaseSortMgr* sort = Open(GameMode::CLASSIC, 57);
    ASSERT_NE(sort, nullptr);
    engine.StepSeconds(2);
    // Tube 1's top layer is one of blue; tube 7 is empty, right of it.
    Controller_Container* source = At(sort, 1);
    Controller_Container* receiver = At(sort, 7);
    ASSERT_TRUE(receiver->IsEmpty());
    const Color poured =
        Model_Content::Instance()->GetColor(Model_Content::ThemeType::TYPE_1, source->GetTopContentColor());
    // The splash draws from a seed of its own: left to the automatic seed, the drops this test
    // counts would hang on how many objects the run has made before it (the count varies from
    // about 40 to 80 between seeds).
    constexpr std::uint32_t SPLASH_SEED = 2;
    for (ParticleSystem* system :
         receiver->ContentCtrl()->GetGameObject()->GetComponentsInChildren<ParticleSystem>()) {
        system->SetRandomSeed(SPLASH_SEED);
    }
    Tap(source);
    engine.StepSeconds(0.15);
    Tap(receiver);
    ASSERT_TRUE(StepUntil([&] { return receiver->TransferState() == TrasnferState::TRANSFER_IN_POUR; }));
    engine.StepSeconds(0.12);
    ASSERT_EQ(receiver->TransferState(), TrasnferState::TRANSFER_IN_POUR);

    GameObject* liquid = receiver->ViewCtrl()->LiquidMask();
    GameObject* stream = receiver->ContentCtrl()->GetGameObject()->FindChild("IMG_Flow");
    GameObject* splash = receiver->ContentCtrl()->GetGameObject()->FindChild("TubeBloom");
    ASSERT_NE(stream, nullptr);
    ASSERT_NE(splash, nullptr);
    const float tubeWidth = World(liquid, {1, 0.5f}).x - World(liquid, {0, 0.5f}).x;
    // Across the stream, halfway down: a good third of the tube's width in the poured colour.
    const Vector2 middle = World(stream, {0.5f, 0.6f});
    int across = 0;
    for (float x = middle.x - tubeWidth / 2; x <= middle.x + tubeWidth / 2; x += 1) {
        across += Distance(PixelAt({x, middle.y}), poured) < 110 ? 1 : 0;
    }
    EXPECT_GE(static_cast<float>(across), 0.3f * tubeWidth);
    // Above the surface the stream lands on, beside the stream, drops of the poured colour.
    const Vector2 surface = splash->Transform().WorldPosition();
    const float streamHalf = static_cast<float>(across) / 2 + 2;
    int drops = 0;
    for (float y = surface.y + 2; y <= surface.y + tubeWidth; y += 1) {
        for (float x = surface.x - tubeWidth / 2; x <= surface.x + tubeWidth / 2; x += 1) {
            if (std::fabs(x - middle.x) > streamHalf && Distance(PixelAt({x, y}), poured) < 90) {
                ++drops;
            }
        }
    }
    EXPECT_GE(drops, 60);
}

TEST_F(TubeLook, ASortedTubeShowsItsCapBurstAndBubbles) {
    // Guide level 1: one pour completes the right tube.
    BaseSortMgr* sort = Open(GameMode::GUIDE, 1);
    ASSERT_NE(sort, nullptr);
    engine.StepSeconds(1.5);
    Controller_Container* receiver = At(sort, 1);
    Tap(At(sort, 0));
    engine.StepSeconds(0.15);
    Tap(receiver);
    ASSERT_TRUE(StepUntil([&] { return receiver->AnimState() == AnimState::FIXING && receiver->FixedEffectCtrl(); }));
    engine.StepSeconds(0.1);
    int flying = 0;
    for (ParticleSystem* system :
         receiver->FixedEffectCtrl()->GetGameObject()->GetComponentsInChildren<ParticleSystem>()) {
        flying += system->ParticleCount();
    }
    EXPECT_GT(flying, 40);
    ASSERT_TRUE(StepUntil([&] { return receiver->AnimState() == AnimState::FIXED; }));
    engine.Step();
    // The cap sits on the mouth, opaque, in its indigo.
    Image* cap = receiver->ViewCtrl()->CapImage();
    EXPECT_FLOAT_EQ(cap->GetColor().a, 1);
    const Pixel capPixel = PixelAt(World(cap->GetGameObject(), {0.5f, 0.55f}));
    EXPECT_GT(capPixel.b, capPixel.g + 60);
    EXPECT_GT(capPixel.r, capPixel.g);
    GameObject* bubbles = receiver->GetGameObject()->FindChild("Bubble");
    ASSERT_NE(bubbles, nullptr);
    EXPECT_TRUE(bubbles->ActiveInHierarchy());
}

}  // namespace
