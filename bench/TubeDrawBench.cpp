// Frames of the fullest level to look at: classic level 739 (fourteen tubes, twelve colours) at
// rest, with three pours in flight, and at rest under the settings popup, headless at 540 x 960
// and 1080 x 1920. Per frame: the simulation (rules, routines, tweens, particles), building the
// draw list, and the software renderer's own work. "x_floor" is the frame's drawing (list and
// renderer) as a multiple of one full-screen copy measured in the same run ("floor_ms"): the
// least any frame costs, as every frame ends with that copy.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <vector>

#include "engine/assets/ObjectTemplate.h"
#include "engine/core/AppPaths.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/loop/Engine.h"
#include "engine/render/Canvas.h"
#include "engine/render/CanvasScaler.h"
#include "bench/DrawFloor.h"
#include "framework/Model_Message.h"
#include "framework/MsgMgr.h"
#include "framework/ResMgr.h"
#include "puzzle/BaseSortMgr.h"
#include "puzzle/Controller_Container.h"
#include "puzzle/LiquidTemplateComponents.h"
#include "puzzle/LocalPuzzlePlayerData.h"
#include "puzzle/Model_MapInfo.h"

namespace {

using TrasnferState = Model_Container::TrasnferState;

constexpr int LEVEL = 739;
constexpr int POURS = 3;

class Level {
public:
    Level(int width, int height) : engine(Settings(width, height)) {
        AppPaths::SetDataDir(POURLUME_DEFAULT_DATA_DIR);
        userDir = std::filesystem::temp_directory_path() / "pourlume-tube-bench";
        std::filesystem::create_directories(userDir);
        AppPaths::SetUserDir(userDir);
        LiquidTemplateComponents::Register();
        auto data = std::make_unique<LocalPuzzlePlayerData>();
        data->classicLevel = LEVEL;
        PuzzlePlayerData::Install(std::move(data));
        Model_MapInfo::Instance()->LoadGameMaps();
        GameObject* canvas = GameObject::Create("CanvasExpand");
        canvas->AddComponent<Canvas>()->SetSortingLayerName("UI");
        canvas->AddComponent<CanvasScaler>();
        const auto area = ResMgr::Instance()->GetAssetCache<ObjectTemplate>("GameElement/Prefab/LevelPlayArea");
        GameObject* root = area != nullptr ? area->Instantiate(canvas) : canvas;
        GameObject* map = root->FindChild("PH_Map");
        sort = (map != nullptr ? map : root)->AddComponent<BaseSortMgr>();
        sort->Init();
    }
    ~Level() { PuzzlePlayerData::Install(nullptr); }

    // Restarts the level, lets the tubes fade in and fill, then starts three pours from three
    // different tubes (a receiver may take two pours at once, as in play).
    void StartPours() {
        MsgMgr::Instance()->Send(Model_Message::Game::ON_GAME_LEVEL_RESTART_TAKE_EFFECT);
        engine.StepSeconds(3);
        const std::size_t count = sort->ContainerCtrlList().size();
        std::vector<bool> source(count, false);
        std::vector<bool> receiver(count, false);
        int started = 0;
        for (std::size_t from = 0; from < count && started < POURS; ++from) {
            for (std::size_t to = 0; to < count && started < POURS; ++to) {
                if (from == to || source[from] || receiver[from] || source[to] || !CanPour(from, to)) {
                    continue;
                }
                Tap(from);
                Tap(to);
                source[from] = true;
                receiver[to] = true;
                ++started;
                break;
            }
        }
        if (started < POURS) {
            Log::Warning("Tube bench: only " + std::to_string(started) + " pours could start");
        }
    }
    // Opens the settings popup over the level as the game lays it: its own canvas over the
    // level's, then lets its opening animation end.
    void OpenPopup() {
        GameObject* canvas = GameObject::Create("CanvasPopup");
        canvas->AddComponent<Canvas>()->SetSortingLayerName("UI");
        canvas->AddComponent<CanvasScaler>();
        const auto popup = ResMgr::Instance()->GetAssetCache<ObjectTemplate>("GUI/Prefab/UI/PopupSetting");
        if (popup == nullptr || popup->Instantiate(canvas) == nullptr) {
            Log::Warning("Tube bench: the settings popup did not open");
        }
        engine.StepSeconds(1);
    }
    bool AnyPouring() const {
        for (const auto& tube : sort->ContainerCtrlList()) {
            if (tube->TransferState() != TrasnferState::IDLE) {
                return true;
            }
        }
        return false;
    }

    Engine engine;

private:
    static EngineSettings Settings(int width, int height) {
        EngineSettings settings;
        settings.headless = true;
        settings.width = width;
        settings.height = height;
        return settings;
    }
    Controller_Container* At(std::size_t index) const { return sort->ContainerCtrlList()[index].Get(); }
    void Tap(std::size_t index) const { MsgMgr::Instance()->Send(Model_Message::Game::ON_CONTAINER_CLICK, At(index)); }
    // The rules' own test: the top run fits on the receiver's top colour, or the receiver is empty.
    bool CanPour(std::size_t from, std::size_t to) const {
        Controller_Container* source = At(from);
        Controller_Container* receiver = At(to);
        if (source->IsEmpty() || receiver->GetFreeSpace() == 0 ||
            source->DataState() == Model_Container::DataState::SORTED_FILLED) {
            return false;
        }
        return receiver->IsEmpty() || receiver->GetTopContentColor() == source->GetTopContentColor();
    }

    std::filesystem::path userDir;
    BaseSortMgr* sort = nullptr;
};

enum class Look { RESTING, POURING, POPUP };

void DrawFrames(benchmark::State& state, Look scene) {
    const int width = static_cast<int>(state.range(0));
    const int height = static_cast<int>(state.range(1));
    Level level(width, height);
    MsgMgr::Instance()->Send(Model_Message::Game::ON_GAME_LEVEL_RESTART_TAKE_EFFECT);
    level.engine.StepSeconds(3);
    if (scene == Look::POPUP) {
        level.OpenPopup();
    }
    level.engine.DrawIfStale();
    const double floor = bench::FullScreenCopyMilliseconds(level.engine.Renderer(), width, height);
    double step = 0, build = 0, render = 0;
    std::int64_t frames = 0;
    for (auto _ : state) {
        if (scene == Look::POURING && !level.AnyPouring()) {
            state.PauseTiming();
            level.StartPours();
            state.ResumeTiming();
        }
        const auto start = std::chrono::steady_clock::now();
        level.engine.Step();
        level.engine.DrawIfStale();
        step += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        build += level.engine.Drawer().LastBuildMilliseconds();
        render += level.engine.Drawer().LastRenderMilliseconds();
        ++frames;
    }
    const double n = static_cast<double>(std::max<std::int64_t>(frames, 1));
    state.counters["simulate_ms"] = (step - build - render) / n;
    state.counters["build_ms"] = build / n;
    state.counters["render_ms"] = render / n;
    state.counters["floor_ms"] = floor;
    state.counters["x_floor"] = floor > 0 ? (build + render) / n / floor : 0;
}

void BM_FourteenTubesResting(benchmark::State& state) { DrawFrames(state, Look::RESTING); }
void BM_FourteenTubesThreePours(benchmark::State& state) { DrawFrames(state, Look::POURING); }
void BM_PopupOverRestingLevel(benchmark::State& state) { DrawFrames(state, Look::POPUP); }
BENCHMARK(BM_FourteenTubesResting)->Args({540, 960})->Args({1080, 1920})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FourteenTubesThreePours)->Args({540, 960})->Args({1080, 1920})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PopupOverRestingLevel)->Args({540, 960})->Args({1080, 1920})->Unit(benchmark::kMillisecond);

// The same level played headless as scripts and tests play it: every frame simulated, none drawn
// (nothing looks at them). "realtime_x" is seconds of game time per second of wall time.
void BM_FourteenTubesHeadlessPlay(benchmark::State& state) {
    Level level(540, 960);
    double wall = 0;
    std::int64_t frames = 0;
    for (auto _ : state) {
        if (!level.AnyPouring()) {
            state.PauseTiming();
            level.StartPours();
            state.ResumeTiming();
        }
        const auto start = std::chrono::steady_clock::now();
        level.engine.Step();
        wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        ++frames;
    }
    state.counters["frame_ms"] = wall * 1000.0 / static_cast<double>(std::max<std::int64_t>(frames, 1));
    state.counters["realtime_x"] = wall > 0 ? static_cast<double>(frames) * Time::FIXED_STEP / wall : 0;
}
BENCHMARK(BM_FourteenTubesHeadlessPlay)->Unit(benchmark::kMicrosecond);

}  // namespace
