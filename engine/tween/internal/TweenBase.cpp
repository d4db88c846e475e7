// The shared stepping of tweens and sequences: delay, start, loop ends with left-over time carried
// into the next loop, and completion.
#include "engine/tween/internal/TweenBase.h"

#include <cmath>
#include <string>

#include "engine/core/Log.h"
#include "engine/tween/TweenMgr.h"

namespace {

bool RefusedWhenNested(bool nested, const char* what) {
    if (nested) {
        Log::Warning(std::string("A tween inside a sequence cannot ") + what + " on its own");
    }
    return nested;
}

}  // namespace

void TweenBase::SetDelay(float seconds) {
    if (!RefusedWhenNested(nested, "take a delay")) {
        delay = seconds > 0 ? seconds : 0;
    }
}

void TweenBase::SetLoops(int count, LoopType type) {
    if (!RefusedWhenNested(nested, "change its loops")) {
        loops = count < 0 ? -1 : (count == 0 ? 1 : count);
        loopType = type;
    }
}

void TweenBase::ForceTiming(float seconds, int count) {
    delay = seconds;
    loops = count;
}

void TweenBase::Pause() {
    if (!RefusedWhenNested(nested, "be paused")) {
        paused = true;
    }
}

void TweenBase::Play() {
    if (!RefusedWhenNested(nested, "be played")) {
        paused = false;
    }
}

void TweenBase::Kill(bool complete) {
    if (IsActive() && !RefusedWhenNested(nested, "be killed")) {
        TweenMgr::RequestKill(this, complete);
    }
}

void TweenBase::Step(float dt) {
    if (finished) {
        return;
    }
    // Checked before the pause so that a paused tween of a dead object is freed too.
    if (TargetLost()) {
        EndQuietly();
        return;
    }
    if (paused) {
        return;
    }
    double left = dt > 0 ? dt : 0;
    if (!started) {
        // Reaching the delay exactly starts the tween; a zero step starts one without delay.
        if (delayElapsed + left < delay) {
            delayElapsed += left;
            return;
        }
        left -= delay - delayElapsed;
        left = left > 0 ? left : 0;
        delayElapsed = delay;
        started = true;
        Begin();
        if (finished) {
            return;
        }
        Fire(onStart);
        if (finished) {
            return;
        }
    }
    Advance(left);
}

void TweenBase::Advance(double seconds) {
    const double loopLength = Duration();
    int turns = 0;
    for (;;) {
        const double next = position + seconds;
        if (next < loopLength) {
            position = next;
            Render(completedLoops, position);
            if (!finished) {
                Fire(onUpdate);
            }
            return;
        }
        seconds = next - loopLength;
        position = loopLength;
        Render(completedLoops, position);
        if (finished) {
            return;
        }
        Fire(onUpdate);
        if (finished) {
            return;
        }
        ++completedLoops;
        Fire(onStepComplete);
        if (finished) {
            return;
        }
        if (loops >= 0 && completedLoops >= loops) {
            Finish();
            return;
        }
        position = 0;
        // An endless loop of length 0 stops at the cap and goes on next step.
        if (++turns >= TweenMgr::MAX_LOOP_TURNS_PER_STEP && !SkipWholeLoops(seconds, loopLength)) {
            return;
        }
    }
}

bool TweenBase::SkipWholeLoops(double& seconds, double loopLength) {
    if (loopLength <= 0) {
        if (loops < 0) {
            return false;
        }
        // Zero-length loops: jump to the last one, which then completes normally.
        completedLoops = loops - 1;
        return true;
    }
    double whole = std::floor(seconds / loopLength);
    if (loops >= 0) {
        const double remaining = loops - completedLoops - 1;
        whole = whole < remaining ? whole : remaining;
    }
    if (whole <= 0) {
        return true;
    }
    // Loop counts stay even/odd-correct for Yoyo because whole loops are added, never wrapped.
    completedLoops += static_cast<int>(whole);
    seconds -= whole * loopLength;
    if (loops < 0) {
        seconds = std::fmod(seconds, loopLength);
    }
    return true;
}

void TweenBase::Finish() {
    // Marked before OnComplete so that killing or completing itself from inside it does nothing.
    finished = true;
    Fire(onComplete);
    TweenMgr::QueueEnd(this, TweenMgr::EndKind::Killed);
}

void TweenBase::RunCompletion() {
    completing = true;
    if (!started) {
        started = true;
        delayElapsed = delay;
        Begin();
        Fire(onStart);
    }
    const int last = FinalLoopIndex();
    RenderFinal(last);
    position = Duration();
    completedLoops = last + 1;
    Fire(onComplete);
    completing = false;
}

void TweenBase::RenderFinal(int lastLoop) {
    Render(lastLoop, Duration());
}

void TweenBase::EndQuietly() {
    if (finished) {
        return;
    }
    finished = true;
    TweenMgr::QueueEnd(this, TweenMgr::EndKind::Quiet);
}

void TweenBase::ResetBase(std::uint32_t newGeneration) {
    ReleaseBase();
    generation = newGeneration;
}

void TweenBase::ReleaseBase() {
    target.Reset();
    onStart = nullptr;
    onUpdate = nullptr;
    onStepComplete = nullptr;
    onComplete = nullptr;
    onKill = nullptr;
    delay = 0;
    delayElapsed = 0;
    loops = 1;
    loopType = LoopType::Restart;
    ease = Ease::Linear;
    completedLoops = 0;
    position = 0;
    generation = 0;
    hasTarget = false;
    started = false;
    paused = false;
    finished = false;
    nested = false;
    unscaledTime = false;
    completing = false;
}
