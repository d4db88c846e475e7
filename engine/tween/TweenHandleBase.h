// The controls that tween and sequence handles share. A handle is a pool slot and the generation
// the slot had when the handle was made: once that tween ends and the slot is reused, every call
// through the old handle does nothing and every query answers "not active".
#pragma once

#include <cstdint>
#include <functional>

#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/tween/Ease.h"
#include "engine/tween/LoopType.h"

class TweenBase;

// Defined and instantiated for TweenHandle and SequenceHandle in TweenHandleBase.cpp, so that the
// handles do not show the tween machinery to their callers.
template <class Self>
class TweenHandleBase {
public:
    using Callback = std::function<void()>;

    // Made and not yet ended (killed, completed or its target gone).
    bool IsActive() const;
    // Active and not paused (also while it waits out its delay).
    bool IsPlaying() const;
    // Time into the current loop, one loop's length, loops done; 0 for a dead handle.
    float Elapsed() const;
    float Duration() const;
    int CompletedLoops() const;

    // Options: set them before the first update after creation (a start, a delay or a loop type
    // changed later applies from then on at best).
    Self SetDelay(float seconds) const;
    // count -1 loops without end.
    Self SetLoops(int count, LoopType type = LoopType::Restart) const;
    Self SetEase(Ease ease) const;
    // true: runs on unscaled time, unaffected by the time scale.
    Self SetUpdate(bool unscaledTime) const;
    // Binds it to an object: it ends quietly when the object dies and TweenMgr::Kill(object) ends it.
    Self SetTarget(Ref<Object> target) const;
    Self OnStart(Callback callback) const;
    Self OnUpdate(Callback callback) const;
    Self OnStepComplete(Callback callback) const;
    Self OnComplete(Callback callback) const;
    Self OnKill(Callback callback) const;

    void Pause() const;
    void Play() const;
    // complete = true jumps to the end and fires OnComplete before OnKill.
    void Kill(bool complete = false) const;
    void Complete() const { Kill(true); }

    std::uint32_t Slot() const { return slot; }
    std::uint32_t Generation() const { return generation; }
    bool operator==(const TweenHandleBase& other) const {
        return slot == other.slot && generation == other.generation;
    }

protected:
    TweenHandleBase() = default;
    TweenHandleBase(std::uint32_t slotIndex, std::uint32_t slotGeneration)
        : slot(slotIndex), generation(slotGeneration) {}

    std::uint32_t slot = 0;
    // 0 is never a live generation: a default handle is dead.
    std::uint32_t generation = 0;

private:
    TweenBase* Base() const;
    template <class F>
    Self With(F&& apply) const;
    Self SetCallback(Callback TweenBase::*member, Callback callback) const;
    float Query(float (TweenBase::*getter)() const) const;
};
