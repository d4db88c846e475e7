// Pools, the per-frame iteration and the end queue. While a step runs ("busy"), nothing is removed
// from or added to the running list: new tweens wait in `pending` and ends wait in `ends`, both
// applied after the iteration, so callbacks may kill or make tweens freely.
#include "engine/tween/TweenMgr.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/tween/internal/Sequence.h"
#include "engine/tween/internal/Tween.h"

// Holds all tweens and sequences in two pools and drives them from spawn to reuse. A spawn takes a
// pooled object, gives it a new generation and tracks it; Update steps the running list; ends are
// queued, and Flush runs their callbacks and frees the slots. Outside a step a kill flushes at
// once, so its callbacks run before the call returns; inside one it waits for the flush that
// closes the step. The lists hold raw pointers into the pools, so each entry carries a generation
// that is compared before the entry is used.
struct TweenMgr::State {
    struct Live {
        TweenBase* object;
        std::uint32_t generation;
    };
    struct End {
        TweenBase* object;
        std::uint32_t generation;
        EndKind kind;
    };

    // The index in the pool is the slot number. The objects sit behind unique_ptr, so raw pointers
    // to them stay valid when the vector grows.
    std::vector<std::unique_ptr<Tween>> tweens;
    std::vector<std::unique_ptr<Sequence>> sequences;
    // Free slots as stacks: the slot freed last is reused first.
    std::vector<std::uint32_t> freeTweens;
    std::vector<std::uint32_t> freeSequences;
    // Standalone tweens and sequences in creation order. Entries of ended or nested ones linger
    // until the next compaction and are skipped by their generation or flags.
    std::vector<Live> running;
    std::vector<Live> pending;
    std::vector<End> ends;
    // Shared by both pools and kept across Reset, so that a handle made earlier does not match a
    // new object in the same slot.
    std::uint32_t lastGeneration = 0;
    Ease defaultEase = Ease::OutQuad;
    bool updating = false;
    bool flushing = false;

    bool Busy() const { return updating || flushing; }

    // Skips 0 on wrap-around, since 0 marks a dead handle: after 4294967295 the increment gives 0,
    // and the second one makes it 1.
    std::uint32_t NextGeneration() {
        if (++lastGeneration == 0) {
            ++lastGeneration;
        }
        return lastGeneration;
    }

    // Reuses the free slot on top of the stack, or grows the pool by one. The slot number is set
    // only when an object is created, so it has to survive Release and Setup.
    template <class T>
    static T* Take(std::vector<std::unique_ptr<T>>& pool, std::vector<std::uint32_t>& free) {
        if (free.empty()) {
            pool.push_back(std::make_unique<T>());
            pool.back()->SetSlot(static_cast<std::uint32_t>(pool.size() - 1));
            return pool.back().get();
        }
        const std::uint32_t slot = free.back();
        free.pop_back();
        return pool[slot].get();
    }

    // Only ever grows the pool; a negative count is taken as 0.
    template <class T>
    static void Reserve(std::vector<std::unique_ptr<T>>& pool, std::vector<std::uint32_t>& free, int count) {
        const std::size_t wanted = count > 0 ? static_cast<std::size_t>(count) : 0;
        pool.reserve(wanted);
        free.reserve(wanted);
        // New slots go under the existing free ones, lowest index on top.
        std::vector<std::uint32_t> added;
        while (pool.size() < wanted) {
            pool.push_back(std::make_unique<T>());
            pool.back()->SetSlot(static_cast<std::uint32_t>(pool.size() - 1));
            added.push_back(pool.back()->Slot());
        }
        // The stack is popped from the back, so the new slots go in at the front in reverse. With
        // two objects, slot 1 free and a count of 4, the stack becomes 3, 2, 1 and the next spawns
        // take 1, then 2, then 3.
        free.insert(free.begin(), added.rbegin(), added.rend());
    }

    // Records the generation as it is now, so Setup must have run before.
    void Track(TweenBase* object) { (Busy() ? pending : running).push_back({object, object->Generation()}); }

    Tween* SpawnTween(float duration) {
        Tween* tween = Take(tweens, freeTweens);
        tween->Setup(NextGeneration(), duration, defaultEase);
        Track(tween);
        return tween;
    }

    Tween* MakeProperty(GameObject* object, Tween::Property property, Tween::ValueKind kind, Tween::Value end,
                        float duration);

    // T has to agree with `kind`; the MakeCustom overloads pair the two. The target is bound as
    // given, without the check that scene objects get in MakeProperty.
    template <class T>
    Tween* MakeAccessorTween(Ref<Object> target, std::function<T()> getter, std::function<void(T)> setter,
                             Tween::ValueKind kind, T end, float duration) {
        Tween* tween = SpawnTween(duration);
        tween->BindAccessors(Tween::Accessor<T>{std::move(getter), std::move(setter)}, kind,
                             Tween::ToValue(end));
        tween->SetTarget(std::move(target));
        return tween;
    }

    Sequence* SpawnSequence() {
        Sequence* sequence = Take(sequences, freeSequences);
        sequence->Setup(NextGeneration());
        Track(sequence);
        return sequence;
    }

    // Gives the slots back for reuse. The nested tweens go first, while the sequence has not been
    // released yet; they have no end of their own in the queue, so their slots are returned only
    // here.
    void Free(TweenBase* object) {
        if (object->IsSequence()) {
            auto* sequence = static_cast<Sequence*>(object);
            sequence->ForEachNested([this](Tween& tween) {
                tween.Release();
                freeTweens.push_back(tween.Slot());
            });
            sequence->Release();
            freeSequences.push_back(sequence->Slot());
        } else {
            auto* tween = static_cast<Tween*>(object);
            tween->Release();
            freeTweens.push_back(tween->Slot());
        }
    }

    static void FireKill(const TweenBase& object) {
        if (object.onKill) {
            object.onKill();
        }
    }

    // Completion comes first, then the object's own OnKill, then that of its nested tweens.
    // Freeing comes last, so the callbacks still run on an object that has not been handed out
    // again.
    void RunEnd(const End& end) {
        TweenBase* object = end.object;
        // A dead target turns any end into a quiet one.
        const bool quiet = end.kind == EndKind::Quiet || object->TargetLost();
        if (!quiet) {
            if (end.kind == EndKind::Completed) {
                object->RunCompletion();
            }
            FireKill(*object);
            if (object->IsSequence()) {
                static_cast<const Sequence*>(object)->ForEachNested(
                    [](const Tween& tween) { FireKill(tween); });
            }
        }
        Free(object);
    }

    // Runs queued ends (whose callbacks may queue more), then admits the tweens made meanwhile.
    void Flush() {
        // A callback that gets here again can leave its end to the outer loop, which picks it up.
        if (flushing) {
            return;
        }
        flushing = true;
        // The size is read again on each pass: if the callback of the only end kills another
        // tween, the list grows from one to two and the loop handles that one as well.
        for (std::size_t i = 0; i < ends.size(); ++i) {
            // A copy, because a callback may append to `ends` and move its storage.
            const End end = ends[i];
            if (end.object->Generation() == end.generation) {
                RunEnd(end);
            }
        }
        ends.clear();
        // A tween made and ended during the same step no longer has its recorded generation here
        // and never enters the running list.
        for (const Live& live : pending) {
            if (live.object->Generation() == live.generation) {
                running.push_back(live);
            }
        }
        pending.clear();
        // The compaction: drops ended entries and those that a sequence has taken in since they
        // were tracked.
        std::erase_if(running, [](const Live& live) {
            return live.object->Generation() != live.generation || live.object->IsNested();
        });
        flushing = false;
    }

    void FlushIfIdle() {
        if (!Busy()) {
            Flush();
        }
    }

    // Marks and queues without flushing, for bulk kills.
    void Enqueue(TweenBase* object, EndKind kind) {
        // Marked at once, so Update skips the object in the rest of the current step although its
        // end runs later.
        object->MarkFinished();
        ends.push_back({object, object->Generation(), kind});
    }

    // Walks the pools rather than the running list, so it also reaches tweens still in `pending`.
    // Nested tweens are not filtered out; callers test IsNested themselves.
    template <class F>
    void ForEachLive(F&& f) {
        // Index loops: callbacks cannot run here, but the pools stay untouched by construction.
        for (std::size_t i = 0; i < tweens.size(); ++i) {
            if (tweens[i]->IsActive()) {
                f(*tweens[i]);
            }
        }
        for (std::size_t i = 0; i < sequences.size(); ++i) {
            if (sequences[i]->IsActive()) {
                f(*sequences[i]);
            }
        }
    }
};

// The state is built on first use, so no set-up call is needed before the first tween.
TweenMgr::State& TweenMgr::S() {
    static State state;
    return state;
}

void TweenMgr::Update(float deltaTime, float unscaledDeltaTime) {
    State& s = S();
    if (s.Busy()) {
        Log::Error("TweenMgr::Update was called from inside a tween callback; ignored");
        return;
    }
    s.updating = true;
    // New tweens go to `pending`, so the list does not change under this loop.
    const std::size_t count = s.running.size();
    for (std::size_t i = 0; i < count; ++i) {
        const State::Live live = s.running[i];
        TweenBase* object = live.object;
        if (object->Generation() != live.generation || object->IsFinished() || object->IsNested()) {
            continue;
        }
        // The clock is chosen per object, so unscaled tweens keep running when the scaled delta is
        // 0.
        object->Step(object->UsesUnscaledTime() ? unscaledDeltaTime : deltaTime);
    }
    s.Flush();
    s.updating = false;
}

// Creates the objects ahead of time and sizes the shared lists for both kinds together: 200 tweens
// and 50 sequences reserve 250 entries each. Smaller values than before do not shrink anything.
void TweenMgr::SetCapacity(int tweens, int sequences) {
    State& s = S();
    State::Reserve(s.tweens, s.freeTweens, tweens);
    State::Reserve(s.sequences, s.freeSequences, sequences);
    const std::size_t total = static_cast<std::size_t>(std::max(tweens, 0) + std::max(sequences, 0));
    s.running.reserve(total);
    s.pending.reserve(total);
    s.ends.reserve(total);
}

// Queues everything before the first callback runs, so tweens made by those callbacks are not part
// of this kill and live on. Nested tweens are left to the end of their sequence.
void TweenMgr::KillAll(bool complete) {
    State& s = S();
    s.ForEachLive([&](TweenBase& object) {
        if (!object.IsNested()) {
            s.Enqueue(&object, complete ? EndKind::Completed : EndKind::Killed);
        }
    });
    s.FlushIfIdle();
}

// The result counts the standalone tweens and sequences bound to the target. Tweens cut out of a
// sequence bound elsewhere are not included.
int TweenMgr::Kill(const Ref<Object>& target, bool complete) {
    State& s = S();
    if (!target) {
        return 0;  // a dead target's tweens end quietly on their own
    }
    int killed = 0;
    s.ForEachLive([&](TweenBase& object) {
        if (object.IsNested()) {
            return;
        }
        if (object.IsBoundTo(target)) {
            s.Enqueue(&object, complete ? EndKind::Completed : EndKind::Killed);
            ++killed;
        } else if (object.IsSequence()) {
            // The sequence itself is not bound to the target, so it goes on without the target's
            // tweens.
            static_cast<Sequence&>(object).CutTweensOf(target);
        }
    });
    s.FlushIfIdle();
    return killed;
}

// Drops everything without going through the end queue, so RunEnd fires no OnComplete or OnKill.
// The lists must be emptied along with the pools, as their entries point into them. The default
// ease returns to its initial value.
void TweenMgr::Reset() {
    State& s = S();
    if (s.Busy()) {
        Log::Error("TweenMgr::Reset was called from inside a tween callback; ignored");
        return;
    }
    for (auto& tween : s.tweens) {
        tween->Release();
    }
    for (auto& sequence : s.sequences) {
        sequence->Release();
    }
    s.tweens.clear();
    s.sequences.clear();
    s.freeTweens.clear();
    s.freeSequences.clear();
    s.running.clear();
    s.pending.clear();
    s.ends.clear();
    s.defaultEase = Ease::OutQuad;
}

// Scans the whole pool, so active tweens inside sequences are counted as well.
int TweenMgr::ActiveTweenCount() {
    const State& s = S();
    return static_cast<int>(
        std::count_if(s.tweens.begin(), s.tweens.end(), [](const auto& t) { return t->IsActive(); }));
}

int TweenMgr::ActiveSequenceCount() {
    const State& s = S();
    return static_cast<int>(
        std::count_if(s.sequences.begin(), s.sequences.end(), [](const auto& t) { return t->IsActive(); }));
}

// Counts free slots too; the number goes down only through Reset.
int TweenMgr::TweenPoolSize() {
    return static_cast<int>(S().tweens.size());
}

int TweenMgr::SequencePoolSize() {
    return static_cast<int>(S().sequences.size());
}

Ease TweenMgr::DefaultEase() {
    return S().defaultEase;
}

// Read when a tween is spawned, so existing tweens keep the ease they were given.
void TweenMgr::SetDefaultEase(Ease ease) {
    S().defaultEase = ease;
}

namespace {

// Tested before a slot is taken, so a refused tween leaves the pool untouched.
bool UsableObject(const GameObject* object) {
    if (object == nullptr || !object->IsAlive()) {
        Log::Warning("A tween was asked for an absent scene object");
        return false;
    }
    return true;
}

}  // namespace

// Null on refusal, which HandleOf turns into a dead handle; the caller can still chain options on
// it without effect.
Tween* TweenMgr::State::MakeProperty(GameObject* object, Tween::Property property, Tween::ValueKind kind,
                                     Tween::Value end, float duration) {
    if (!UsableObject(object)) {
        return nullptr;
    }
    Tween* tween = SpawnTween(duration);
    tween->BindProperty(object, property, kind, end);
    return tween;
}

TweenHandle TweenMgr::HandleOf(const Tween* tween) {
    return tween != nullptr ? TweenHandle(tween->Slot(), tween->Generation()) : TweenHandle();
}

TweenHandle TweenMgr::LocalMove(GameObject* object, Vector3 to, float duration) {
    return HandleOf(S().MakeProperty(object, Tween::Property::LocalPosition, Tween::ValueKind::Vector3,
                                     Tween::ToValue(to), duration));
}

// Binds a single axis as a float, where LocalMove binds the whole vector.
TweenHandle TweenMgr::LocalMoveX(GameObject* object, float to, float duration) {
    return HandleOf(S().MakeProperty(object, Tween::Property::LocalPositionX, Tween::ValueKind::Float,
                                     Tween::ToValue(to), duration));
}

TweenHandle TweenMgr::LocalMoveY(GameObject* object, float to, float duration) {
    return HandleOf(S().MakeProperty(object, Tween::Property::LocalPositionY, Tween::ValueKind::Float,
                                     Tween::ToValue(to), duration));
}

TweenHandle TweenMgr::LocalRotate(GameObject* object, float degrees, float duration) {
    return HandleOf(S().MakeProperty(object, Tween::Property::LocalRotation, Tween::ValueKind::Float,
                                     Tween::ToValue(degrees), duration));
}

TweenHandle TweenMgr::Scale(GameObject* object, Vector3 to, float duration) {
    return HandleOf(S().MakeProperty(object, Tween::Property::LocalScale, Tween::ValueKind::Vector3,
                                     Tween::ToValue(to), duration));
}

// Sets all three axes alike: 2 becomes {2, 2, 2}, z included.
TweenHandle TweenMgr::Scale(GameObject* object, float to, float duration) {
    return Scale(object, Vector3{to, to, to}, duration);
}

TweenHandle TweenMgr::SizeDelta(GameObject* object, Vector2 to, float duration) {
    return HandleOf(S().MakeProperty(object, Tween::Property::SizeDelta, Tween::ValueKind::Vector2,
                                     Tween::ToValue(to), duration));
}

// The start is given here, so there is no getter. No target is bound either; SetTarget on the
// returned handle can add one.
TweenHandle TweenMgr::Float(float from, float to, float duration, std::function<void(float)> onValue) {
    Tween* tween = S().SpawnTween(duration);
    tween->BindFixedStart(Tween::Accessor<float>{nullptr, std::move(onValue)}, Tween::ValueKind::Float,
                          Tween::ToValue(from), Tween::ToValue(to));
    return HandleOf(tween);
}

SequenceHandle TweenMgr::NewSequence() {
    const Sequence* sequence = S().SpawnSequence();
    return SequenceHandle(sequence->Slot(), sequence->Generation());
}

// The overloads differ only in the value type, and each must pass the ValueKind that matches it.
TweenHandle TweenMgr::MakeCustom(Ref<Object> target, std::function<float()> getter,
                                 std::function<void(float)> setter, float end, float duration) {
    return HandleOf(S().MakeAccessorTween(std::move(target), std::move(getter), std::move(setter),
                                          Tween::ValueKind::Float, end, duration));
}

TweenHandle TweenMgr::MakeCustom(Ref<Object> target, std::function<int()> getter,
                                 std::function<void(int)> setter, int end, float duration) {
    return HandleOf(S().MakeAccessorTween(std::move(target), std::move(getter), std::move(setter),
                                          Tween::ValueKind::Int, end, duration));
}

TweenHandle TweenMgr::MakeCustom(Ref<Object> target, std::function<Vector2()> getter,
                                 std::function<void(Vector2)> setter, Vector2 end, float duration) {
    return HandleOf(S().MakeAccessorTween(std::move(target), std::move(getter), std::move(setter),
                                          Tween::ValueKind::Vector2, end, duration));
}

TweenHandle TweenMgr::MakeCustom(Ref<Object> target, std::function<Vector3()> getter,
                                 std::function<void(Vector3)> setter, Vector3 end, float duration) {
    return HandleOf(S().MakeAccessorTween(std::move(target), std::move(getter), std::move(setter),
                                          Tween::ValueKind::Vector3, end, duration));
}

TweenHandle TweenMgr::MakeCustom(Ref<Object> target, std::function<Color()> getter,
                                 std::function<void(Color)> setter, Color end, float duration) {
    return HandleOf(S().MakeAccessorTween(std::move(target), std::move(getter), std::move(setter),
                                          Tween::ValueKind::Color, end, duration));
}

// The range check matters after Reset, when an old slot may lie past the end of the emptied pool.
// Generation 0 is refused first, so a default handle, which names slot 0, cannot match whatever
// sits there.
Tween* TweenMgr::ResolveTween(std::uint32_t slot, std::uint32_t generation) {
    const State& s = S();
    if (generation == 0 || slot >= s.tweens.size()) {
        return nullptr;
    }
    Tween* tween = s.tweens[slot].get();
    return tween->Generation() == generation ? tween : nullptr;
}

Sequence* TweenMgr::ResolveSequence(std::uint32_t slot, std::uint32_t generation) {
    const State& s = S();
    if (generation == 0 || slot >= s.sequences.size()) {
        return nullptr;
    }
    Sequence* sequence = s.sequences[slot].get();
    return sequence->Generation() == generation ? sequence : nullptr;
}

// The path for kills from outside. The IsActive test keeps a tween that is no longer active from
// being queued here.
void TweenMgr::RequestKill(TweenBase* tween, bool complete) {
    if (tween == nullptr || !tween->IsActive()) {
        return;
    }
    State& s = S();
    s.Enqueue(tween, complete ? EndKind::Completed : EndKind::Killed);
    s.FlushIfIdle();
}

// Unlike RequestKill it neither tests nor marks the object, so that is up to the caller. During an
// update the end just stays queued until the closing flush.
void TweenMgr::QueueEnd(TweenBase* tween, EndKind kind) {
    State& s = S();
    s.ends.push_back({tween, tween->Generation(), kind});
    s.FlushIfIdle();
}
