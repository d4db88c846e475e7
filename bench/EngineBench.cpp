// Costs of the frame's fixed machinery: one bus send to ten listeners, and a whole headless
// frame of the starting scene.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "engine/core/AppPaths.h"
#include "engine/core/GameObject.h"
#include "engine/loop/Engine.h"
#include "engine/render/CanvasScaler.h"
#include "framework/MsgMgr.h"
#include "game/GameLaunch.h"

namespace {

// Times the message bus with and without a payload, then a step of the headless engine. The two
// handlers do almost no work, so the send figures are mostly the bus's own cost. Both send
// benchmarks register their ten counters before the timed loop, which then does nothing but send.
class Counter : public Component {
public:
    int count = 0;
    void OnMessage() { ++count; }
    void OnValue(int value) { count += value; }
};

void BM_SendToTenListeners(benchmark::State& state) {
    Scene scene;
    MsgMgr* bus = MsgMgr::Instance();
    std::vector<Counter*> counters;
    for (int i = 0; i < 10; ++i) {
        counters.push_back(GameObject::Create("Counter")->AddComponent<Counter>());
        bus->Register("ON_BENCH", counters.back(), &Counter::OnMessage);
    }
    // Built once out here, so that constructing the string is not timed with the sends.
    const std::string key = "ON_BENCH";
    for (auto _ : state) {
        bus->Send(key);
    }
    // Uses a result of the handlers, so the compiler cannot drop their counting as dead work.
    benchmark::DoNotOptimize(counters[0]->count);
}
BENCHMARK(BM_SendToTenListeners);

void BM_SendPayloadToTenListeners(benchmark::State& state) {
    Scene scene;
    MsgMgr* bus = MsgMgr::Instance();
    std::vector<Counter*> counters;
    for (int i = 0; i < 10; ++i) {
        counters.push_back(GameObject::Create("Counter")->AddComponent<Counter>());
        bus->Register("ON_BENCH_INT", counters.back(), &Counter::OnValue);
    }
    const std::string key = "ON_BENCH_INT";
    for (auto _ : state) {
        // A payload of 1 makes OnValue add what OnMessage adds, so the two benchmarks differ only
        // in carrying the int.
        bus->Send(key, 1);
    }
    benchmark::DoNotOptimize(counters[0]->count);
}
BENCHMARK(BM_SendPayloadToTenListeners);

// Frames per second of the headless loop = 1 / the time per iteration.
void BM_HeadlessFrameOfStartingScene(benchmark::State& state) {
    const std::filesystem::path user = std::filesystem::temp_directory_path() / "pourlume-bench-user";
    std::filesystem::create_directories(user);
    // Set before the engine and the objects are made, so that they already find the temporary user
    // folder.
    AppPaths::SetUserDir(user);
    AppPaths::SetDataDir(POURLUME_DEFAULT_DATA_DIR);
    EngineSettings settings;
    settings.headless = true;
    Engine engine(settings);
    GameObject* launch = GameObject::Create("GameLaunch");
    GameObject::Create("CanvasExpand")->AddComponent<CanvasScaler>();
    GameObject::Create("CanvasMatchWidth")->AddComponent<CanvasScaler>()->SetMode(CanvasScaler::ScaleMode::MATCH_WIDTH);
    // Attached last, when both canvases already exist.
    launch->AddComponent<GameLaunch>();
    for (auto _ : state) {
        engine.Step();
    }
    // kIsRate divides the count by the measured seconds: 600 iterations in 2 s give 300.
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_HeadlessFrameOfStartingScene);

}  // namespace
