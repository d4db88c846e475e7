// Playing a sequence's timeline: sub-steps from one event time to the next, so that one long
// frame still starts, ends and fires everything in time order, each at its own moment.
#include "engine/tween/internal/Sequence.h"

#include "engine/core/Log.h"
#include "engine/tween/internal/Tween.h"

// Keeps tweens and callbacks as entries with start and end times and drives them from one
// playhead. The building calls fill the list until the first step. After that Render() takes a
// loop number and a time within it, resets the entries through EnterLoop() when the loop changes,
// and passes an eased timeline position to MoveTimeline(). That either walks from event to event
// with ApplyForward() or ApplyBackward(), or just shows values with ShowOnly(). User callbacks run
// in the middle of these walks and may end the sequence, so the walks check Aborted() before they
// go on.
void Sequence::Setup(std::uint32_t newGeneration) {
    ResetBase(newGeneration);
    entries.clear();
    duration = 0;
    lastAddedTime = 0;
    playhead = 0;
    shownLoop = -1;
}

void Sequence::Release() {
    ReleaseBase();
    entries.clear();
    duration = 0;
    lastAddedTime = 0;
    playhead = 0;
    shownLoop = -1;
}

bool Sequence::BuildAllowed() const {
    if (!CanBuild()) {
        Log::Warning("A sequence can only be built before it starts");
        return false;
    }
    return true;
}

bool Sequence::Append(Tween* tween) {
    return AddTween(static_cast<float>(duration), tween);
}

bool Sequence::Join(Tween* tween) {
    return AddTween(lastAddedTime, tween);
}

bool Sequence::Insert(float time, Tween* tween) {
    return AddTween(time, tween);
}

bool Sequence::AppendInterval(float seconds) {
    if (!BuildAllowed()) {
        return false;
    }
    // A Join() after an interval starts together with it: a 1 s tween followed by
    // AppendInterval(0.5) leaves lastAddedTime at 1 and duration at 1.5.
    lastAddedTime = static_cast<float>(duration);
    duration += seconds > 0 ? seconds : 0;
    return true;
}

bool Sequence::PrependInterval(float seconds) {
    if (!BuildAllowed()) {
        return false;
    }
    const float shift = seconds > 0 ? seconds : 0;
    for (Entry& entry : entries) {
        entry.time += shift;
        // Derived again from the shifted float time, so that rounding in the shift cannot pull the
        // end away from time + length.
        entry.end = static_cast<double>(entry.time) + entry.length;
    }
    duration += shift;
    lastAddedTime += shift;
    return true;
}

bool Sequence::AppendCallback(Callback callback) {
    return AddCallback(static_cast<float>(duration), std::move(callback));
}

bool Sequence::InsertCallback(float time, Callback callback) {
    return AddCallback(time, std::move(callback));
}

bool Sequence::AddTween(float time, Tween* tween) {
    if (!BuildAllowed()) {
        return false;
    }
    if (tween == nullptr || !tween->IsActive() || tween->IsNested() || tween->HasStarted()) {
        Log::Warning("Only a fresh tween that is not in a sequence can be added to one");
        return false;
    }
    if (tween->Loops() < 0) {
        Log::Warning("An endless tween plays its loop once inside a sequence");
    }
    // The tween's delay becomes part of its place on the timeline.
    const float at = (time > 0 ? time : 0) + tween->Delay();
    // Comes after the delay is read into `at`, because it clears the delay. An endless count
    // becomes one loop so that the entry has a finite end.
    tween->ForceTiming(0, tween->Loops() < 0 ? 1 : tween->Loops());
    tween->MarkNested();
    Entry entry;
    entry.time = at;
    entry.length = tween->TotalLength();
    entry.end = static_cast<double>(at) + entry.length;
    entry.tween = tween;
    entries.push_back(std::move(entry));
    duration = duration > entries.back().end ? duration : entries.back().end;
    // The delay is left out: a tween with a 0.5 s delay appended to a 1 s sequence sits at 1.5,
    // but a Join() after it counts from 1.
    lastAddedTime = time > 0 ? time : 0;
    return true;
}

bool Sequence::AddCallback(float time, Callback callback) {
    if (!BuildAllowed()) {
        return false;
    }
    Entry entry;
    entry.time = time > 0 ? time : 0;
    // A callback has no length, so appending one leaves the duration alone, while inserting one
    // past the end stretches the sequence to it.
    entry.end = entry.time;
    entry.callback = std::move(callback);
    entries.push_back(std::move(entry));
    duration = duration > entries.back().end ? duration : entries.back().end;
    lastAddedTime = entries.back().time;
    return true;
}

void Sequence::CutTweensOf(const Ref<Object>& object) {
    for (Entry& entry : entries) {
        if (entry.tween != nullptr && entry.tween->IsBoundTo(object)) {
            // Flagged, not erased: removal would invalidate a walk over the entries if a callback
            // leads here, and ForEachNested() still has to find the tween.
            entry.cut = true;
        }
    }
}

void Sequence::Render(int loop, double at) {
    if (loop != shownLoop) {
        EnterLoop(loop);
        if (Aborted()) {
            return;
        }
    }
    MoveTimeline(TimelinePosition(loop, at), IsBackwardLoop(loop));
}

void Sequence::RenderFinal(int lastLoop) {
    // The rest of the current loop plays with its callbacks; loops after it are not replayed, only
    // their end state is shown (which differs from this loop's only for a Yoyo of other parity).
    const int current = completedLoops;
    Render(current, Duration());
    if (lastLoop != current && IsBackwardLoop(lastLoop) != IsBackwardLoop(current)) {
        // For example, a two-loop Yoyo completed during loop 0 first plays to the end with
        // callbacks, then shows position 0, where loop 1 would have stopped.
        const double to = IsBackwardLoop(lastLoop) ? 0 : duration;
        ShowOnly(to, true);
        playhead = to;
        shownLoop = lastLoop;
    }
}

void Sequence::EnterLoop(int loop) {
    // A Yoyo goes on from where the last loop stopped, so only the other loop types jump back, and
    // only once a loop has been shown.
    const bool rewind = shownLoop >= 0 && loopType != LoopType::Yoyo;
    shownLoop = loop;
    for (Entry& entry : entries) {
        // `captured` is kept on purpose: later loops replay from the start values read the first
        // time, and OnStart does not fire again.
        entry.started = false;
        entry.done = false;
    }
    if (rewind) {
        // Back to the captured starts; later entries first so that the earliest tween of a shared
        // property has the last word.
        for (auto it = entries.rbegin(); it != entries.rend(); ++it) {
            if (it->tween != nullptr && it->captured && EntryUsable(*it)) {
                ShowEntry(*it, it->time, false);
                if (Aborted()) {
                    return;
                }
            }
        }
    }
    // Set outright, because loops skipped by the base stepping can leave the playhead at the wrong
    // edge for this loop.
    playhead = IsBackwardLoop(loop) ? duration : 0;
}

double Sequence::TimelinePosition(int loop, double at) const {
    if (duration <= 0) {
        return 0;
    }
    const bool backward = IsBackwardLoop(loop);
    // The loop's end as the base stepping sees it (float) is the timeline's exact end.
    if (at >= Duration()) {
        return backward ? 0 : duration;
    }
    double p = at;
    if (ease != Ease::Linear) {
        const float t = static_cast<float>(at / duration);
        // The way back eases the mirrored time, so it retraces the way out: with a duration of 2,
        // time 0.5 of a backward loop shows what time 1.5 shows going forward.
        p = EvaluateEase(ease, backward ? 1 - t : t) * duration;
    } else if (backward) {
        p = duration - at;
    }
    // An ease that overshoots would leave the timeline, so the position is held within
    // 0..duration.
    return p < 0 ? 0 : (p > duration ? duration : p);
}

void Sequence::MoveTimeline(double to, bool backwardLoop) {
    // Standing still counts as forward, so a first step of length zero still starts the tweens and
    // fires the callbacks placed at time 0.
    const bool forward = to >= playhead;
    // Firing moves go the loop's way: forward in a forward loop, backward in a Yoyo's way back.
    if (forward == backwardLoop) {
        // Runs before the playhead moves, since ShowOnly() compares against it to pick its order.
        // The started and done flags stay set, so events passed again after an easing rewind do
        // not repeat.
        ShowOnly(to, backwardLoop);
        playhead = to;
        return;
    }
    double cursor = playhead;
    for (;;) {
        // Finds the nearest event strictly between cursor and target; the strict comparison makes
        // each round advance. With a tween ending at 1 and another starting there, a move from 0.9
        // to 1.3 stops at 1, ends the first and starts the second, then goes on to 1.3.
        double next = to;
        for (const Entry& entry : entries) {
            if (entry.cut) {
                continue;
            }
            if (forward) {
                const bool pendingStart = entry.tween == nullptr ? !entry.done : !entry.started;
                if (pendingStart && entry.time > cursor && entry.time < next) {
                    next = entry.time;
                } else if (entry.tween != nullptr && entry.started && !entry.done && entry.end > cursor &&
                           entry.end < next) {
                    next = entry.end;
                }
            } else if (entry.tween == nullptr ? !entry.done : entry.captured) {
                // Going back, both edges of a tween are stops, so it is shown exactly at its end
                // and at its start. One whose start was never read has nothing to show.
                if (entry.end < cursor && entry.end > next) {
                    next = entry.end;
                }
                if (entry.time < cursor && entry.time > next) {
                    next = entry.time;
                }
            }
        }
        playhead = next;
        if (forward) {
            ApplyForward(next);
        } else {
            ApplyBackward(next);
        }
        if (Aborted() || next == to) {
            return;
        }
        cursor = next;
    }
}

void Sequence::ApplyForward(double at) {
    for (Entry& entry : entries) {
        if (entry.tween == nullptr) {
            if (!entry.done && entry.time <= at) {
                // Marked before firing, so the entry is already spent whatever the callback does.
                entry.done = true;
                Fire(entry.callback);
                if (Aborted()) {
                    return;
                }
            }
            continue;
        }
        if (!EntryUsable(entry)) {
            continue;
        }
        bool force = false;
        if (!entry.started) {
            if (entry.time > at) {
                continue;
            }
            entry.started = true;
            // lastLocal may already be 0, from a new entry or a rewind, and ShowEntry() would then
            // skip writing the start value.
            force = true;
            if (!entry.captured) {
                entry.captured = true;
                entry.tween->StartInSequence();
                if (Aborted()) {
                    return;
                }
                // OnStart has just run and may have destroyed the target or cut this entry.
                if (!EntryUsable(entry)) {
                    continue;
                }
            }
        }
        ShowEntry(entry, at, force);
        if (Aborted()) {
            return;
        }
        // Checked after the value is shown, so OnComplete sees the tween's final value in place.
        if (!entry.done && at >= entry.end) {
            entry.done = true;
            entry.tween->FireComplete();
            if (Aborted()) {
                return;
            }
        }
    }
}

void Sequence::ApplyBackward(double at) {
    // Reverse order mirrors the forward pass. Callbacks fire again on the way back, while tweens
    // are only shown, without OnStart or OnComplete.
    for (auto it = entries.rbegin(); it != entries.rend(); ++it) {
        Entry& entry = *it;
        if (entry.tween == nullptr) {
            if (!entry.done && entry.time >= at) {
                entry.done = true;
                Fire(entry.callback);
                if (Aborted()) {
                    return;
                }
            }
            continue;
        }
        if (entry.captured && EntryUsable(entry)) {
            ShowEntry(entry, at, false);
            if (Aborted()) {
                return;
            }
        }
    }
}

void Sequence::ShowOnly(double at, bool includeUnstarted) {
    const bool goingBack = at < playhead;
    const auto show = [&](Entry& entry) {
        if (entry.tween != nullptr && entry.captured && (entry.started || includeUnstarted) &&
            EntryUsable(entry)) {
            ShowEntry(entry, at, false);
        }
    };
    if (goingBack) {
        for (auto it = entries.rbegin(); it != entries.rend() && !Aborted(); ++it) {
            show(*it);
        }
    } else {
        for (auto it = entries.begin(); it != entries.end() && !Aborted(); ++it) {
            show(*it);
        }
    }
}

void Sequence::ShowEntry(Entry& entry, double at, bool force) {
    // From the end onwards the stored length is used, as at - time could round to just below it
    // and miss the last loop's end. For an entry from 1 to 3, position 2.5 gives 1.5, 5 gives 2
    // and 0.4 gives 0.
    double local = at >= entry.end ? entry.length : at - entry.time;
    local = local > 0 ? local : 0;
    // An ended tween therefore stops writing and firing OnUpdate, which leaves its property free
    // for later entries.
    if (force || local != entry.lastLocal) {
        entry.lastLocal = local;
        entry.tween->RenderInSequence(local);
    }
}

bool Sequence::EntryUsable(Entry& entry) {
    if (entry.cut) {
        return false;
    }
    if (entry.tween->TargetLost()) {
        // Remembered for good, so the other entries play on and this one is not asked again.
        entry.cut = true;
        return false;
    }
    return true;
}
