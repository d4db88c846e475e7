// A caller's handle on one sequence: building its timeline before it starts, and the shared
// controls (see TweenHandleBase for what a stale handle does).
#pragma once

#include <functional>

#include "engine/tween/TweenHandle.h"
#include "engine/tween/TweenHandleBase.h"

class Sequence;

class SequenceHandle : public TweenHandleBase<SequenceHandle> {
public:
    SequenceHandle() = default;

    // Building works until the sequence's first update; a refused step is logged and skipped. A
    // tween taken in belongs to the sequence from then on: its delay becomes part of its place,
    // endless loops play once, and it cannot be paused or killed on its own.
    // At the end of the timeline.
    SequenceHandle Append(TweenHandle tween) const;
    // At the start time of the last thing added (a tween, a callback or an interval).
    SequenceHandle Join(TweenHandle tween) const;
    SequenceHandle Insert(float time, TweenHandle tween) const;
    SequenceHandle AppendInterval(float seconds) const;
    // Moves everything added so far later by `seconds`.
    SequenceHandle PrependInterval(float seconds) const;
    SequenceHandle AppendCallback(std::function<void()> callback) const;
    SequenceHandle InsertCallback(float time, std::function<void()> callback) const;

private:
    friend class TweenMgr;
    friend class TweenHandleBase<SequenceHandle>;

    // The sequence, or absent once it ended.
    Sequence* Resolve() const;
    TweenBase* ResolveBase() const;

    SequenceHandle(std::uint32_t slotIndex, std::uint32_t slotGeneration)
        : TweenHandleBase(slotIndex, slotGeneration) {}
};
