// Liquids and streams in the drawer's kept frame: one that changes (new colours, a ripple while it
// pours, a rising effect, a falling stream) is drawn again only over its own part of the screen,
// the glass drawn over it included, and the frame matches one drawn whole; liquids at rest are
// not drawn again at all.
#include <gtest/gtest.h>

#include <SDL.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/render/Canvas.h"
#include "engine/render/MaterialTextures.h"
#include "engine/render/SceneDrawer.h"
#include "engine/ui/Image.h"
#include "puzzle/ColorMarks.h"
#include "puzzle/FlowImage.h"
#include "puzzle/LiquidImage.h"
#include "tests/support/HeadlessEngine.h"
#include "tests/support/KeptFrameTest.h"

namespace {

constexpr int WIDTH = 540;
constexpr int HEIGHT = 960;
const std::string kDataDir = POURLUME_TEST_SOURCE_DIR "/../data/";

// Loaded once per key, as the game's asset cache hands them out.
std::shared_ptr<Sprite> ShippedSprite(const std::string& key) {
    static std::map<std::string, std::shared_ptr<Sprite>> loaded;
    std::shared_ptr<Sprite>& sprite = loaded[key];
    if (sprite == nullptr) {
        sprite = Sprite::LoadAsset(kDataDir + key.substr(0, key.rfind('.')) + ".svg");
    }
    return sprite;
}

std::shared_ptr<Material> Shipped(const std::string& path) {
    const std::shared_ptr<Material> material = Material::LoadAsset(kDataDir + path);
    return material != nullptr ? std::make_shared<Material>(*material) : nullptr;
}

// A tube of four layers in a theme: 0 and 1 stand still, 3 rises slowly.
std::shared_ptr<Material> Liquid(int theme) {
    char path[96];
    std::snprintf(path, sizeof path, "GameElement/Material/Content/Content/WaterEffect%02d.json", theme);
    std::shared_ptr<Material> material = Shipped(path);
    if (material != nullptr) {
        material->SetColorArray("waterColors", {Color::FromHex(0xE45557), Color::FromHex(0x8F41C6),
                                                Color::FromHex(0x4BCB49), Color::Clear()});
        material->SetFloatArray("waterLineBs", {0.25f, 0.5f, 0.75f, 0});
        material->SetInt("waterLineMaxIndex", 2);
        material->SetFloatArray("waterMarks", {0, 1, 2, -1});
    }
    return material;
}

class LiquidRedraw : public KeptFrameTest {
protected:
    LiquidRedraw() : KeptFrameTest(HeadlessSettings(WIDTH, HEIGHT), Color{0, 0, 0, 1}) {}
    void SetUp() override {
        MaterialTextures::SetResolver(ShippedSprite);
        GameObject* root = GameObject::Create("Canvas");
        root->AddComponent<Canvas>();
        auto* back = Node("Back", root, {0, 0}, {WIDTH, HEIGHT})->AddComponent<Image>();
        back->SetColor({0.05f, 0.08f, 0.2f, 1});
        for (int i = 0; i < 4; ++i) {
            GameObject* tube = Node("Tube" + std::to_string(i), root, {-180.0f + 120 * i, -60}, {80, 360});
            liquids.push_back(tube->AddComponent<LiquidImage>());
            liquids.back()->SetMaterial(Liquid(i == 3 ? 3 : i % 2));
            // The glass over each liquid reaches past it on every side, as a tube's does.
            auto* glass = Node("Glass", tube, {0, 0}, {96, 376})->AddComponent<Image>();
            glass->SetColor({1, 1, 1, 0.25f});
        }
        // Above the tubes, clear of them.
        GameObject* streamNode = Node("Stream", root, {-60, 270}, {20, 240});
        stream = streamNode->AddComponent<FlowImage>();
        stream->SetMaterial(Shipped("GameElement/Material/Content/Flow/WaterFlow00.json"));
        // A badge over two tubes at once, above everything.
        auto* badge = Node("Badge", root, {-120, 0}, {100, 40})->AddComponent<Image>();
        badge->SetColor({1, 0.8f, 0.2f, 0.6f});
    }
    void TearDown() override { MaterialTextures::SetResolver(nullptr); }

    static GameObject* Node(const std::string& name, GameObject* parent, Vector2 position, Vector2 size) {
        GameObject* node = GameObject::Create(name, parent);
        node->Transform().SetLocalPosition({position.x, position.y, 0});
        node->Transform().SetSizeDelta(size);
        return node;
    }
    long long Redrawn() { return engine.Drawer().LastRedrawnPixels(); }

    std::vector<LiquidImage*> liquids;
    FlowImage* stream = nullptr;
};

// One tube's part of the screen, its rims and glass rounded out: what a change to it may redraw.
constexpr long long TUBE_PIXELS = (96 + 8) * (376 + 8);

TEST_F(LiquidRedraw, LiquidsAtRestAreNotDrawnAgain) {
    liquids[3]->SetMaterial(Liquid(0));
    for (int frame = 0; frame < 4; ++frame) {
        Kept();
    }
    EXPECT_EQ(Redrawn(), 0);
}

TEST_F(LiquidRedraw, AChangedLiquidIsDrawnAgainOnlyWhereItIs) {
    struct Change {
        const char* what;
        int tube;
        std::function<void(LiquidImage&)> apply;
        bool everyFrame;  // it keeps changing until told otherwise
        long long most;   // its part of the screen
    };
    const Change changes[] = {
        {"new colours", 1,
         [](LiquidImage& l) { l.GetMaterial()->SetColorArray("waterColors", {Color::FromHex(0x4BCB49)}); },
         false, TUBE_PIXELS},
        {"a layer poured off", 0, [](LiquidImage& l) { l.GetMaterial()->SetInt("waterLineMaxIndex", 1); },
         false, TUBE_PIXELS},
        {"a ripple while pouring", 1,
         [](LiquidImage& l) {
             l.GetMaterial()->SetFloat("waveAmplitude", 0.05f);
             l.GetMaterial()->SetFloat("waveAngularVelocity", 8);
             l.GetMaterial()->SetFloat("waveRequency", 6);
         },
         true, TUBE_PIXELS},
        // Turned, its bounds reach over its neighbour, which is then drawn whole too.
        {"tilted", 0, [](LiquidImage& l) { l.GetGameObject()->Transform().SetLocalRotation(10); }, false,
         4 * TUBE_PIXELS},
        // The settings switch changes no material, only what every liquid draws over its bands.
        {"colour marks switched on", 0, [](LiquidImage&) { ColorMarks::SetShown(true); }, false, 4 * TUBE_PIXELS},
    };
    for (const Change& change : changes) {
        SCOPED_TRACE(change.what);
        engine.GetScene().ChangeScene();
        engine.Step();
        liquids.clear();
        SetUp();
        liquids[3]->SetMaterial(Liquid(0));  // nothing rises

        for (int frame = 0; frame < 4; ++frame) {
            Kept();
        }
        ASSERT_EQ(Redrawn(), 0);
        const std::vector<Uint32> before = Kept();
        change.apply(*liquids[static_cast<std::size_t>(change.tube)]);
        for (int frame = 0; frame < 3; ++frame) {
            SCOPED_TRACE(frame);
            const std::vector<Uint32> now = Kept();
            if (frame == 0 || change.everyFrame) {
                EXPECT_GT(Redrawn(), 0);
                EXPECT_LE(Redrawn(), change.most);
            } else {
                EXPECT_EQ(Redrawn(), 0);
            }
            EXPECT_EQ(Differing(now, Whole()), 0);
            if (frame == 0) {
                EXPECT_GT(Differing(before, now), 0);
            }
        }
    }
    ColorMarks::SetShown(false);
}

// What moves by the clock alone: a liquid's rising effect and a pouring stream's falling texture.
TEST_F(LiquidRedraw, WhatTheClockMovesIsDrawnAgainEveryFrameOnlyWhereItIs) {
    const struct {
        const char* what;
        bool rising;
        long long most;  // its part of the screen
        bool seen;       // a frame's move shows in its pixels (a rise of a tenth of a pixel need not)
    } cases[] = {
        {"a rising effect", true, TUBE_PIXELS, false},
        {"a falling stream", false, (20 + 8) * (240 + 8), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        engine.GetScene().ChangeScene();
        engine.Step();
        liquids.clear();
        SetUp();
        if (!c.rising) {
            liquids[3]->SetMaterial(Liquid(0));
            stream->GetMaterial()->SetColor("_Color", Color::FromHex(0xE45557));
        }
        Kept();
        std::vector<Uint32> last = Kept();
        for (int frame = 0; frame < 6; ++frame) {
            SCOPED_TRACE(frame);
            const std::vector<Uint32> now = Kept();
            EXPECT_GT(Redrawn(), 0);
            EXPECT_LE(Redrawn(), c.most);
            if (c.seen) {
                EXPECT_GT(Differing(last, now), 0);
            }
            EXPECT_EQ(Differing(now, Whole()), 0);
            last = now;
        }
        // Once it stops (the rise at no speed, the stream's colour cleared as when a pour ends),
        // nothing is drawn again.
        if (c.rising) {
            liquids[3]->GetMaterial()->SetFloat("_EffectSpeed", 0);
        } else {
            stream->GetMaterial()->SetColor("_Color", Color::Clear());
        }
        Kept();
        EXPECT_EQ(Differing(Kept(), Whole()), 0);
        EXPECT_EQ(Redrawn(), 0);
    }
}

}  // namespace
