// The controls that tween and sequence handles share. A handle is a pool slot and the generation
// the slot had when the handle was made: once that tween ends and the slot is reused, every call
// through the old handle does nothing and every query answers "not active".
#pragma once

#include <cstdint>
#include <utility>

#include "engine/tween/internal/TweenBase.h"

template <class Self>
class TweenHandleBase {
public:
    using Callback = TweenBase::Callback;

    // Made and not yet ended (killed, completed or its target gone).
    bool IsActive() const {
        const TweenBase* t = Base();
        return t != nullptr && t->IsActive();
    }
    // Active and not paused (also while it waits out its delay).
    bool IsPlaying() const {
        const TweenBase* t = Base();
        return t != nullptr && t->IsActive() && !t->IsPaused();
    }
    // Time into the current loop, one loop's length, loops done; 0 for a dead handle.
    float Elapsed() const { return Query(&TweenBase::Elapsed); }
    float Duration() const { return Query(&TweenBase::Duration); }
    int CompletedLoops() const {
        const TweenBase* t = Base();
        return t != nullptr ? t->CompletedLoops() : 0;
    }

    // Options: set them before the first update after creation (a start, a delay or a loop type
    // changed later applies from then on at best).
    Self SetDelay(float seconds) const {
        return With([&](TweenBase& t) { t.SetDelay(seconds); });
    }
    // count -1 loops without end.
    Self SetLoops(int count, LoopType type = LoopType::Restart) const {
        return With([&](TweenBase& t) { t.SetLoops(count, type); });
    }
    Self SetEase(Ease ease) const {
        return With([&](TweenBase& t) { t.SetEase(ease); });
    }
    // true: runs on unscaled time, unaffected by the time scale.
    Self SetUpdate(bool unscaledTime) const {
        return With([&](TweenBase& t) { t.SetUnscaledTime(unscaledTime); });
    }
    // Binds it to an object: it ends quietly when the object dies and TweenMgr::Kill(object) ends it.
    Self SetTarget(Ref<Object> target) const {
        return With([&](TweenBase& t) { t.SetTarget(std::move(target)); });
    }
    Self OnStart(Callback callback) const { return SetCallback(&TweenBase::onStart, std::move(callback)); }
    Self OnUpdate(Callback callback) const { return SetCallback(&TweenBase::onUpdate, std::move(callback)); }
    Self OnStepComplete(Callback callback) const {
        return SetCallback(&TweenBase::onStepComplete, std::move(callback));
    }
    Self OnComplete(Callback callback) const {
        return SetCallback(&TweenBase::onComplete, std::move(callback));
    }
    Self OnKill(Callback callback) const { return SetCallback(&TweenBase::onKill, std::move(callback)); }

    void Pause() const {
        With([](TweenBase& t) { t.Pause(); });
    }
    void Play() const {
        With([](TweenBase& t) { t.Play(); });
    }
    // complete = true jumps to the end and fires OnComplete before OnKill.
    void Kill(bool complete = false) const {
        With([complete](TweenBase& t) { t.Kill(complete); });
    }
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

    TweenBase* Base() const { return static_cast<const Self*>(this)->ResolveBase(); }

    template <class F>
    Self With(F&& apply) const {
        if (TweenBase* t = Base()) {
            apply(*t);
        }
        return *static_cast<const Self*>(this);
    }

    std::uint32_t slot = 0;
    // 0 is never a live generation: a default handle is dead.
    std::uint32_t generation = 0;

private:
    Self SetCallback(Callback TweenBase::*member, Callback callback) const {
        return With([&](TweenBase& t) { t.*member = std::move(callback); });
    }
    float Query(float (TweenBase::*getter)() const) const {
        const TweenBase* t = Base();
        return t != nullptr ? (t->*getter)() : 0.0f;
    }
};
