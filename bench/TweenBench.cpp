// Cost of the tween service: one frame at the load the game reserves for (200 tweens and 125
// sequences of 2-3 tweens), and making and ending a popup's opening animation. The frame benchmark
// also counts heap allocations per frame, which must stay 0 in the steady state.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/tween/TweenMgr.h"

namespace {
// Replaces the global allocation operators with counting ones and runs two benchmarks on the tween
// service. The first builds a load of looping tweens and sequences, warms it up and times single
// updates, reading the counter before and after the loop; the second times a popup's sequence from
// its making through 31 frames. Both work on the service's static state, so each resets it and
// reserves capacity before making tweens, and resets it again at the end.
std::atomic<long> allocations{0};
}

// The counting replacement pairs malloc with free; GCC cannot see that through the replacement.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

void* operator new(std::size_t size) {
    // Relaxed order is enough, because the count is a plain total and no other memory depends on
    // it.
    allocations.fetch_add(1, std::memory_order_relaxed);
    // malloc(0) may return null, which would read as a failure here, while operator new must give
    // a non-null pointer even for size 0.
    if (void* p = std::malloc(size == 0 ? 1 : size)) {
        return p;
    }
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}

namespace {

constexpr int TWEENS = 200;
constexpr int SEQUENCES = 125;
constexpr float FRAME = 1.0f / 60;

// The index into this list is taken modulo 6, so its length and that 6 must change together.
const Ease EASES[] = {Ease::Linear,    Ease::OutQuad,   Ease::OutBack,
                      Ease::InOutSine, Ease::OutBounce, Ease::OutQuint};

// The callbacks hold `this` and index into `colors`, so a Load must stay at its address and keep
// the vector's size while its tweens run.
struct Load {
    Scene scene;
    std::vector<GameObject*> objects;
    std::vector<Color> colors = std::vector<Color>(TWEENS + SEQUENCES);
    int callbacks = 0;

    Load() {
        TweenMgr::Reset();
        // This reserves 200 + 3 * 125 = 575 tweens. Only the 63 even sequences have three and the
        // other 62 have two, so 200 + 189 + 124 = 513 are made.
        TweenMgr::SetCapacity(TWEENS + 3 * SEQUENCES, SEQUENCES);
        for (int i = 0; i < TWEENS + SEQUENCES; ++i) {
            objects.push_back(GameObject::Create("Node" + std::to_string(i)));
        }
        for (int i = 0; i < TWEENS; ++i) {
            GameObject* o = objects[i];
            // Durations run from 0.5 to 0.99 s, so the loops turn on different frames, and the
            // longest still fits into the 60 warm-up frames.
            const float duration = 0.5f + 0.01f * static_cast<float>(i % 50);
            TweenHandle t;
            switch (i % 5) {
                case 0:
                    t = TweenMgr::LocalMove(o, {100, 50, 0}, duration);
                    break;
                case 1:
                    t = TweenMgr::Scale(o, 1.2f, duration);
                    break;
                case 2:
                    t = TweenMgr::LocalRotate(o, 360, duration);
                    break;
                case 3:
                    t = TweenMgr::To(
                        o, [this, i] { return colors[i]; }, [this, i](Color c) { colors[i] = c; },
                        Color{1, 0.5f, 0.25f, 0}, duration);
                    break;
                default:
                    t = TweenMgr::Float(0, 1, duration, [this, i](float v) { colors[i].a = v; }).SetTarget(o);
                    break;
            }
            t.SetEase(EASES[i % 6]).SetLoops(-1, i % 2 == 0 ? LoopType::Yoyo : LoopType::Restart);
        }
        for (int i = 0; i < SEQUENCES; ++i) {
            GameObject* o = objects[TWEENS + i];
            // Sequences use the colours after those of the plain tweens, slots 200 to 324, so no
            // two animations write the same one.
            const int c = TWEENS + i;
            SequenceHandle s = TweenMgr::NewSequence()
                                   .Append(TweenMgr::LocalMoveY(o, 40, 0.3f).SetEase(Ease::OutQuint))
                                   .Join(TweenMgr::To(
                                       o, [this, c] { return colors[c]; },
                                       [this, c](Color v) { colors[c] = v; }, Color{1, 1, 1, 1}, 0.3f))
                                   .AppendCallback([this] { ++callbacks; });
            if (i % 2 == 0) {
                s.Append(TweenMgr::Scale(o, 0.8f, 0.2f).SetEase(Ease::OutBack));
            }
            s.AppendInterval(0.1f).SetLoops(-1);
        }
        TweenMgr::Update(0, 0);
    }
    // A destructor's body runs before the members go, so the service is reset while `colors` and
    // the scene still exist.
    ~Load() { TweenMgr::Reset(); }
};

void BM_TweenFrameAtReservedLoad(benchmark::State& state) {
    Load load;
    // A warm-up second so that every loop has turned at least once.
    for (int i = 0; i < 60; ++i) {
        TweenMgr::Update(FRAME, FRAME);
    }
    // Read after the set-up and the warm-up, so that their allocations are not charged to the
    // frames.
    const long before = allocations.load();
    for (auto _ : state) {
        TweenMgr::Update(FRAME, FRAME);
    }
    // Taken before the counters are filled in, since adding entries to that map allocates too.
    const long made = allocations.load() - before;
    state.counters["allocs/frame"] =
        benchmark::Counter(static_cast<double>(made) / static_cast<double>(state.iterations()));
    state.counters["tweens"] = TweenMgr::ActiveTweenCount();
    state.counters["sequences"] = TweenMgr::ActiveSequenceCount();
    benchmark::DoNotOptimize(load.callbacks);
}
BENCHMARK(BM_TweenFrameAtReservedLoad);

void BM_PopupOpeningMadeAndEnded(benchmark::State& state) {
    Scene scene;
    TweenMgr::Reset();
    TweenMgr::SetCapacity(TWEENS, SEQUENCES);
    GameObject* panel = GameObject::Create("IMG_Panel");
    Color backdrop{0, 0, 0, 0};
    int completes = 0;
    for (auto _ : state) {
        TweenMgr::NewSequence()
            .Append(TweenMgr::Scale(panel, 1, 0.5f).SetEase(Ease::OutBack))
            .Join(TweenMgr::To(
                      nullptr, [&] { return backdrop; }, [&](Color c) { backdrop = c; }, Color{0, 0, 0, 0.9f},
                      0.5f)
                      .SetEase(Ease::Linear))
            .OnComplete([&] { ++completes; });
        // 30 frames of 1/60 s make the 0.5 s of the animation; one more covers rounding in the
        // sum, so that a popup ends within its own pass.
        for (int frame = 0; frame < 31; ++frame) {
            TweenMgr::Update(FRAME, FRAME);
        }
    }
    benchmark::DoNotOptimize(completes);
    // The tween and the completion callback refer to locals of this function, so the reset comes
    // before those go out of scope.
    TweenMgr::Reset();
}
BENCHMARK(BM_PopupOpeningMadeAndEnded);

}  // namespace
