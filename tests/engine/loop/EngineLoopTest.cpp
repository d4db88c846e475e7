// The headless loop: fixed clock, the order of a frame's phases, worker results handed to the
// main thread, and screenshots of the off-screen frame.
#include <gtest/gtest.h>

#include <SDL_image.h>

#include <string>
#include <thread>
#include <vector>

#include "engine/core/MainThreadQueue.h"
#include "engine/loop/Engine.h"
#include "engine/tween/TweenMgr.h"
#include "tests/support/TempDir.h"

namespace {

// Shared by the probe's hooks, the posted lambda and the draw hook, which append in call order.
// Entries outlast the engine that caused them, so a test has to clear it first.
std::vector<std::string> journal;

class PhaseProbe : public Component {
public:
    Routine Watch() {
        // The routine suspends before it writes, so starting it in Start logs nothing yet. The
        // probe is destroyed in its first frame, so "routine" must not appear in the expected
        // journal.
        while (true) {
            co_await NextFrame{};
            journal.push_back("routine");
        }
    }

protected:
    void Start() override {
        journal.push_back("start");
        StartRoutine(Watch());
    }
    void Update() override {
        journal.push_back("update");
        MainThreadQueue::Post([] { journal.push_back("queue"); });
        // The counter already reads 1 during the first step. Destroy is deferred: "destroy" comes
        // after "queue", not in the middle of Update.
        if (Time::frameCount() == 1) {
            Object::Destroy(GetGameObject());
        }
    }
    void OnDestroy() override { journal.push_back("destroy"); }
};

EngineSettings Headless() {
    EngineSettings settings;
    settings.headless = true;
    // The screenshot test compares the saved image with this width and height, so they change
    // together.
    settings.width = 108;
    settings.height = 192;
    return settings;
}

TEST(EngineLoop, PhasesRunInFrameOrder) {
    journal.clear();
    Engine engine(Headless());
    ASSERT_TRUE(engine.Ok());
    GameObject::Create("Probe")->AddComponent<PhaseProbe>();
    engine.onDraw = [&](SDL_Renderer*) { journal.push_back("draw"); };
    engine.Step();
    // A headless frame is not drawn unless something looks at it.
    EXPECT_EQ(journal, (std::vector<std::string>{"start", "update", "queue", "destroy"}));
    EXPECT_EQ(engine.GetScene().ObjectCount(), 0u);
}

TEST(EngineLoop, HeadlessFramesAreDrawnOnlyWhenLookedAt) {
    TempDir dir;
    Engine engine(Headless());
    int draws = 0;
    engine.onDraw = [&](SDL_Renderer*) { ++draws; };
    engine.StepFrames(30);
    EXPECT_EQ(draws, 0);
    engine.DrawIfStale();
    engine.DrawIfStale();
    EXPECT_EQ(draws, 1);  // once per frame however often it is read
    ASSERT_TRUE(engine.SaveScreenshot(dir.Path() / "same-frame.png"));
    EXPECT_EQ(draws, 1);
    // A new step makes the drawn frame stale, so the next screenshot has to draw again and the
    // count goes from 1 to 2.
    engine.Step();
    ASSERT_TRUE(engine.SaveScreenshot(dir.Path() / "next-frame.png"));
    EXPECT_EQ(draws, 2);
}

TEST(EngineLoop, FixedClockAdvancesExactly) {
    Engine engine(Headless());
    engine.StepFrames(600);
    EXPECT_EQ(Time::frameCount(), 600);
    EXPECT_NEAR(Time::time(), 10.0, 1e-9);
    // 600 frames took 10 s, so half a second adds 30 frames and the counter reaches 630.
    engine.StepSeconds(0.5);
    EXPECT_EQ(Time::frameCount(), 630);
}

TEST(EngineLoop, WorkerResultsRunOnTheMainThreadInTheNextFrame) {
    Engine engine(Headless());
    int delivered = 0;
    std::thread worker([&] { MainThreadQueue::Post([&] { ++delivered; }); });
    // Joining first proves the post has happened, so the zero below means delivery waits for Step.
    // It also keeps the plain int from being touched by two threads.
    worker.join();
    EXPECT_EQ(delivered, 0);
    engine.Step();
    EXPECT_EQ(delivered, 1);
}

TEST(EngineLoop, ScreenshotOfTheOffscreenFrame) {
    TempDir dir;
    Engine engine(Headless());
    engine.onDraw = [](SDL_Renderer* renderer) {
        SDL_SetRenderDrawColor(renderer, 200, 40, 10, 255);
        SDL_RenderClear(renderer);
    };
    engine.Step();
    const auto file = dir.Path() / "shot.png";
    ASSERT_TRUE(engine.SaveScreenshot(file));
    SDL_Surface* image = IMG_Load(file.string().c_str());
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->w, 108);
    EXPECT_EQ(image->h, 192);
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(image, SDL_PIXELFORMAT_RGBA32, 0);
    // Pixel (50, 50): rows are stepped by pitch, since a surface may pad them, and columns by the
    // 4 bytes of an RGBA32 pixel.
    const auto* pixel = static_cast<const Uint8*>(rgba->pixels) + 50 * rgba->pitch + 50 * 4;
    EXPECT_NEAR(pixel[0], 200, 2);
    EXPECT_NEAR(pixel[1], 40, 2);
    EXPECT_NEAR(pixel[2], 10, 2);
    SDL_FreeSurface(rgba);
    SDL_FreeSurface(image);
}

}  // namespace
