// A caller's handle on one tween (see TweenHandleBase for what a stale handle does).
#pragma once

#include "engine/tween/TweenHandleBase.h"

class Tween;

class TweenHandle : public TweenHandleBase<TweenHandle> {
public:
    TweenHandle() = default;

    // The end value is added to the value read at the start.
    TweenHandle SetRelative(bool relative = true) const;
    // Plays from the end value to the value read at the start.
    TweenHandle From() const;

private:
    friend class TweenMgr;
    friend class TweenHandleBase<TweenHandle>;
    // A sequence takes the tween itself in.
    friend class SequenceHandle;

    // The tween, or absent once it ended.
    Tween* Resolve() const;
    TweenBase* ResolveBase() const;

    TweenHandle(std::uint32_t slotIndex, std::uint32_t slotGeneration)
        : TweenHandleBase(slotIndex, slotGeneration) {}
};
