// What tweens and sequences share: delay, loops, ease, clock choice, callbacks, the target binding
// and the stepping that carries left-over time across loop ends. Owned and pooled by TweenMgr.
#pragma once

#include <cstdint>
#include <functional>

#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/tween/Ease.h"
#include "engine/tween/LoopType.h"

class TweenBase {
public:
    using Callback = std::function<void()>;

    TweenBase(const TweenBase&) = delete;
    TweenBase& operator=(const TweenBase&) = delete;
    virtual ~TweenBase() = default;

    // Slot bookkeeping: generation 0 means the slot is free.
    std::uint32_t Generation() const { return generation; }
    bool InUse() const { return generation != 0; }
    // Running or waiting; false once it ended for any reason (even before its slot is freed).
    bool IsActive() const { return InUse() && !finished; }
    bool IsFinished() const { return finished; }
    bool IsPaused() const { return paused; }
    bool IsNested() const { return nested; }
    bool HasStarted() const { return started; }
    bool UsesUnscaledTime() const { return unscaledTime; }
    bool IsSequence() const { return isSequence; }
    // The pool slot, fixed for the object's life.
    std::uint32_t Slot() const { return slot; }

    // Length of one loop; time played in the current loop; loops completed so far.
    virtual float Duration() const = 0;
    float Elapsed() const { return static_cast<float>(position); }
    int CompletedLoops() const { return completedLoops; }

    // Timing and control belong to the sequence once a tween is in one: these are refused (with a
    // warning) for a nested tween.
    void SetDelay(float seconds);
    float Delay() const { return delay; }
    // count < 0 loops without end; 0 is taken as 1.
    void SetLoops(int count, LoopType type);
    int Loops() const { return loops; }
    LoopType GetLoopType() const { return loopType; }
    void SetEase(Ease value) { ease = value; }
    Ease GetEase() const { return ease; }
    void SetUnscaledTime(bool value) { unscaledTime = value; }
    // An empty ref unbinds. A bound tween whose target dies ends quietly, without callbacks.
    void SetTarget(Ref<Object> value) {
        target = std::move(value);
        hasTarget = target.Raw() != nullptr;
    }
    // By identity: a tween of a destroyed object is never taken for one of a new object that
    // happens to live at the same address.
    bool IsBoundTo(const Ref<Object>& object) const { return hasTarget && target == object; }
    bool TargetLost() const { return hasTarget && !target; }

    Callback onStart;
    Callback onUpdate;
    Callback onStepComplete;
    Callback onComplete;
    Callback onKill;

    void Pause();
    void Play();
    // Ends it; with `complete` it first jumps to the end and fires OnComplete. Inside a step this
    // is queued: the tween stops at once and the rest happens after the step's iteration.
    void Kill(bool complete);

protected:
    explicit TweenBase(bool sequence) : isSequence(sequence) {}

    // Reads start values (tweens) when the tween really starts.
    virtual void Begin() = 0;
    // Shows loop `loop` at `position` seconds into it (0..Duration()).
    virtual void Render(int loop, double position) = 0;
    // Completion of the remaining timeline. By default: the end of the last loop.
    virtual void RenderFinal(int lastLoop);
    // Fires a callback held in a member; it may kill or complete this very tween.
    static void Fire(const Callback& callback) {
        if (callback) {
            callback();
        }
    }
    // Ends without callbacks (dead target), through the manager's end queue.
    void EndQuietly();
    // Back to the freshly made state, keeping the callbacks' storage released.
    void ResetBase(std::uint32_t newGeneration);
    void ReleaseBase();

    int FinalLoopIndex() const { return loops < 0 ? completedLoops : loops - 1; }
    bool IsBackwardLoop(int loop) const { return loopType == LoopType::Yoyo && loop % 2 == 1; }

    Ref<Object> target;
    float delay = 0;
    double delayElapsed = 0;
    int loops = 1;
    LoopType loopType = LoopType::Restart;
    Ease ease = Ease::Linear;
    int completedLoops = 0;
    double position = 0;
    std::uint32_t generation = 0;
    std::uint32_t slot = 0;
    bool isSequence;
    bool hasTarget = false;
    bool started = false;
    bool paused = false;
    bool finished = false;
    bool nested = false;
    bool unscaledTime = false;
    // True while RunCompletion plays out the rest: the sequence's timeline must not stop early.
    bool completing = false;

private:
    // The lifecycle is the manager's (pools, stepping, ends) and, for the tweens it takes in, the
    // sequence's; callers reach a tween only through its handle's controls above.
    friend class TweenMgr;
    friend class Sequence;

    void SetSlot(std::uint32_t index) { slot = index; }
    // One frame of a tween that runs on its own (not in a sequence).
    void Step(float dt);
    // Jumps to the final state and fires OnComplete (not OnStepComplete). The caller has already
    // marked it finished.
    void RunCompletion();
    void MarkFinished() { finished = true; }
    void MarkNested() { nested = true; }
    // Delay and loop count without the nested check: the sequence folds a delay into its timeline.
    void ForceTiming(float seconds, int count);

    void Advance(double seconds);
    // Skips whole loops after the per-step turn cap; false when nothing is left to play this step.
    bool SkipWholeLoops(double& seconds, double loopLength);
    void Finish();
};
