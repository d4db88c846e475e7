// The drawer's kept frame: after any change under it (a transform, colour, sprite, text,
// visibility, order or a tween's value), even under a popup's dim layer, the frame drawn from the
// kept one matches a frame drawn whole; a small change redraws only its part of the screen; and
// an opaque layer is taken to hide what lies under it only when it is opaque and covers.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/loop/Engine.h"
#include "engine/render/Canvas.h"
#include "engine/render/SceneDrawer.h"
#include "engine/render/Sprite.h"
#include "engine/tween/TweenMgr.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "tests/support/KeptFrameTest.h"

namespace {

constexpr int WIDTH = 120;
constexpr int HEIGHT = 200;

std::shared_ptr<Sprite> Picture(const std::string& fill, const std::string& opacity = "1") {
    return Sprite::FromMemory("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"20\" height=\"20\">"
                              "<rect x=\"0\" y=\"0\" width=\"20\" height=\"20\" fill=\"" + fill +
                                  "\" fill-opacity=\"" + opacity + "\"/><circle cx=\"10\" cy=\"10\" r=\"6\" fill=\"#ffffff\"/></svg>",
                              true, "Picture.svg");
}

GameObject* Node(const std::string& name, GameObject* parent, Vector2 position, Vector2 size) {
    GameObject* node = GameObject::Create(name, parent);
    node->Transform().SetLocalPosition({position.x, position.y, 0});
    node->Transform().SetSizeDelta(size);
    return node;
}

class FrameCache : public KeptFrameTest {
protected:
    FrameCache()
        : KeptFrameTest(EngineSettings{true, WIDTH, HEIGHT, "test", Color{0.1f, 0.2f, 0.3f, 1}},
                        Color{0.1f, 0.2f, 0.3f, 1}) {}
};

// A level under a popup: a full-screen picture, pictures and a text, then a dim layer and a
// panel with a pulsing badge on top (the badge changes every frame, as an animation would).
struct Screen {
    Screen() {
        root = GameObject::Create("Root");
        root->AddComponent<Canvas>();
        auto* back = Node("Back", root, {0, 0}, {WIDTH, HEIGHT})->AddComponent<Image>();
        back->SetSprite(Picture("#203050"));
        for (int i = 0; i < 3; ++i) {
            GameObject* node = Node("Item" + std::to_string(i), root, {-30.0f + 30 * i, 40}, {24, 24});
            items.push_back(node->AddComponent<Image>());
            items.back()->SetSprite(Picture(i == 1 ? "#ffaa00" : "#00aaff"));
        }
        label = Node("Label", root, {0, -20}, {100, 30})->AddComponent<Text>();
        label->SetFont(std::make_shared<Font>(POURLUME_DEFAULT_DATA_DIR "/GUI/Fonts/Arial Rounded MT Pro SDF.ttf"));
        label->SetFontSize(18);
        label->SetText("Level 7");
        popup = GameObject::Create("Popup");
        popup->AddComponent<Canvas>()->SetSortingOrder(5);
        dim = Node("Dim", popup, {0, 0}, {WIDTH, HEIGHT})->AddComponent<Image>();
        dim->SetColor({0, 0, 0, 0.5f});
        badge = Node("Badge", popup, {0, -70}, {20, 20})->AddComponent<Image>();
    }
    void Pulse(int frame) { badge->SetColor({1, 1, static_cast<float>(frame % 7) / 7.0f, 1}); }

    GameObject* root = nullptr;
    GameObject* popup = nullptr;
    std::vector<Image*> items;
    Text* label = nullptr;
    Image* dim = nullptr;
    Image* badge = nullptr;
};

TEST_F(FrameCache, EveryChangeUnderThePopupIsDrawn) {
    const std::shared_ptr<Sprite> other = Picture("#ff00ff");
    struct Change {
        const char* what;
        std::function<void(Screen&)> apply;
    };
    const Change changes[] = {
        {"move", [](Screen& s) { s.items[0]->GetGameObject()->Transform().SetLocalPosition({-28, 30, 0}); }},
        {"scale", [](Screen& s) { s.items[2]->GetGameObject()->Transform().SetLocalScale({1.5f, 1.5f, 1}); }},
        {"colour", [](Screen& s) { s.items[1]->SetColor({1, 0, 0, 1}); }},
        {"sprite", [&other](Screen& s) { s.items[1]->SetSprite(other); }},
        {"text", [](Screen& s) { s.label->SetText("Level 8"); }},
        {"text colour", [](Screen& s) { s.label->SetColor({1, 0, 0, 1}); }},
        {"hidden", [](Screen& s) { s.items[0]->GetGameObject()->SetActive(false); }},
        {"disabled", [](Screen& s) { s.items[2]->SetEnabled(false); }},
        {"order", [](Screen& s) { s.items[2]->GetGameObject()->Transform().SetLocalPosition({0, 40, 0});
                                  s.items[2]->GetGameObject()->SetAsFirstSibling(); }},
        {"dim", [](Screen& s) { s.dim->SetColor({0, 0, 0, 0.3f}); }},
        {"background", [&other](Screen& s) { s.root->FindChild("Back")->GetComponent<Image>()->SetSprite(other); }},
    };
    for (const Change& change : changes) {
        SCOPED_TRACE(change.what);
        engine.GetScene().ChangeScene();
        engine.Step();
        Screen screen;
        int frame = 0;
        for (; frame < 4; ++frame) {
            screen.Pulse(frame);
            Kept();
        }
        // Only the badge changes from frame to frame: only its part is drawn again.
        EXPECT_LT(engine.Drawer().LastRedrawnPixels(), WIDTH * HEIGHT / 10);
        const std::vector<Uint32> before = Kept();
        change.apply(screen);
        screen.Pulse(++frame);
        const std::vector<Uint32> after = Kept();
        EXPECT_GT(Differing(before, after), 0);
        EXPECT_EQ(Differing(after, Whole()), 0);
        // And the frame after, drawn from the kept one again, still matches.
        screen.Pulse(++frame);
        const std::vector<Uint32> next = Kept();
        EXPECT_EQ(Differing(next, Whole()), 0);
    }
}

TEST_F(FrameCache, ATweenedValueUnderThePopupIsDrawnEveryFrame) {
    Screen screen;
    Kept();
    Kept();
    TweenMgr::LocalMoveX(screen.items[1]->GetGameObject(), 40, 0.5f);
    std::vector<Uint32> last = Kept();
    for (int frame = 0; frame < 12; ++frame) {
        SCOPED_TRACE(frame);
        const std::vector<Uint32> now = Kept();
        EXPECT_GT(Differing(last, now), 0);
        EXPECT_EQ(Differing(now, Whole()), 0);
        last = now;
    }
}

// A picture of fixed pixels (a PNG) drawn larger than it is: a scaled copy, which the software
// renderer samples differently when a clip cuts it. A badge changing over its corner must not
// leave the picture drawn partly cut: the frame still matches one drawn whole.
std::shared_ptr<Sprite> Checkered() {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 7, 7, 32, SDL_PIXELFORMAT_RGBA32);
    auto* pixels = static_cast<Uint32*>(surface->pixels);
    for (int y = 0; y < 7; ++y) {
        for (int x = 0; x < 7; ++x) {
            pixels[y * surface->pitch / 4 + x] = (x + y) % 2 == 0 ? 0xff2080ffu : 0xffffe0c0u;
        }
    }
    std::string bytes(4096, '\0');
    SDL_RWops* memory = SDL_RWFromMem(bytes.data(), static_cast<int>(bytes.size()));
    IMG_SavePNG_RW(surface, memory, 0);
    bytes.resize(static_cast<std::size_t>(SDL_RWtell(memory)));
    SDL_RWclose(memory);
    SDL_FreeSurface(surface);
    return Sprite::FromMemory(bytes, false, "Checkered.png");
}

TEST_F(FrameCache, AScaledPictureUnderAChangeIsNotDrawnCut) {
    GameObject* root = GameObject::Create("Root");
    root->AddComponent<Canvas>();
    auto* picture = Node("Picture", root, {-7.3f, 10.6f}, {61.7f, 83.1f})->AddComponent<Image>();
    picture->SetSprite(Checkered());
    auto* badge = Node("Badge", root, {20, 40}, {14, 14})->AddComponent<Image>();
    Kept();
    Kept();
    for (int frame = 0; frame < 8; ++frame) {
        SCOPED_TRACE(frame);
        badge->GetGameObject()->Transform().SetLocalPosition({20.0f - 3 * frame, 40.0f - 5 * frame, 0});
        badge->SetColor({1, static_cast<float>(frame % 3) / 3.0f, 0, 1});
        const std::vector<Uint32> now = Kept();
        EXPECT_LT(engine.Drawer().LastRedrawnPixels(), WIDTH * HEIGHT / 2);
        EXPECT_EQ(Differing(now, Whole()), 0);
    }
}

TEST_F(FrameCache, OnlyAnOpaqueLayerThatCoversHidesWhatIsUnderIt) {
    // A graphic that counts its draws, under the layer.
    class Counted : public Image {
    public:
        void Draw(SDL_Renderer* renderer, const Matrix2D& toPixels, Color tint) override {
            ++draws;
            Image::Draw(renderer, toPixels, tint);
        }
        int draws = 0;
    };
    struct Case {
        const char* what;
        std::string opacity;  // of the layer's picture
        float alpha;          // of the layer's colour
        Vector2 size;         // of the layer
        bool hides;
    };
    const Case cases[] = {
        {"opaque, covering", "1", 1, {WIDTH, HEIGHT}, true},
        {"opaque, larger than the screen", "1", 1, {WIDTH + 40, HEIGHT + 40}, true},
        {"see-through picture", "0.5", 1, {WIDTH, HEIGHT}, false},
        {"see-through colour", "1", 0.5f, {WIDTH, HEIGHT}, false},
        {"opaque, short of the screen", "1", 1, {WIDTH - 4, HEIGHT}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        engine.GetScene().ChangeScene();
        engine.Step();
        GameObject* root = GameObject::Create("Root");
        root->AddComponent<Canvas>();
        auto* under = Node("Under", root, {0, 0}, {WIDTH, HEIGHT})->AddComponent<Counted>();
        under->SetColor({1, 0, 0, 1});
        auto* layer = Node("Layer", root, {0, 0}, c.size)->AddComponent<Image>();
        layer->SetSprite(Picture("#0000ff", c.opacity));
        layer->SetColor({1, 1, 1, c.alpha});
        for (const bool kept : {false, true}) {
            SceneDrawer drawer;
            drawer.SetFrameCache(kept);
            engine.Step();
            under->draws = 0;
            drawer.Draw(engine.Renderer(), engine.GetScene(), WIDTH, HEIGHT, background);
            EXPECT_EQ(under->draws == 0, c.hides);
            // A corner pixel (outside the picture's circle): red only where the layer lets it through.
            const std::vector<Uint32> pixels = Pixels();
            const Uint32 corner = pixels[static_cast<std::size_t>(WIDTH * 2 + 1)];
            EXPECT_EQ(((corner >> 16) & 0xff) > 0, !c.hides);
        }
    }
}

}  // namespace
