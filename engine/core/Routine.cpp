// Stepping a routine: innermost awaited child first, then the routine itself.
#include "engine/core/Routine.h"

namespace {
// Equal times must count as arrived even after float sums drift by a hair.
constexpr double TIME_EPSILON = 1e-6;
}

// The child is stepped before co_await decides whether to suspend. If it ends at once,
// ChildAwaiter is ready and the parent goes on in the same frame; otherwise the parent keeps
// WaitKind::CHILD and StepHandle drives the child through it.
Routine::promise_type::ChildAwaiter Routine::promise_type::await_transform(Routine&& nested) {
    // Ownership passes to this promise: await_resume or the promise's destructor destroys the
    // child.
    Handle childHandle = nested.Release();
    if (child) {
        child.destroy();
    }
    child = childHandle;
    if (child) {
        wait = WaitKind::CHILD;
        StepHandle(child);  // runs the child until it first waits or ends
        if (child.done()) {
            wait = WaitKind::NONE;
        }
    }
    return ChildAwaiter{this};
}

bool Routine::Ready(promise_type& promise) {
    switch (promise.wait) {
        case WaitKind::NONE:
            return true;
        case WaitKind::NEXT_FRAME:
            // Strictly later: a routine that starts this wait during Update of frame 10 is stepped
            // again by RunRoutines in frame 10, and must hold until 11.
            return Time::frameCount() > promise.waitFrame;
        case WaitKind::SCALED:
            return Time::time() + TIME_EPSILON >= promise.resumeAt;
        case WaitKind::UNSCALED:
            return Time::unscaledTime() + TIME_EPSILON >= promise.resumeAt;
        case WaitKind::UNTIL:
            return !promise.until || promise.until();
        case WaitKind::CHILD:
            return false;
    }
    return true;
}

bool Routine::StepHandle(Handle h) {
    if (h.done()) {
        return true;
    }
    promise_type& promise = h.promise();
    if (promise.wait == WaitKind::CHILD) {
        if (!StepHandle(promise.child)) {
            return false;
        }
    } else if (!Ready(promise)) {
        return false;
    }
    // Cleared before resuming, because the body sets its next wait while resume() runs; clearing
    // afterwards would wipe that out.
    promise.wait = WaitKind::NONE;
    promise.until = nullptr;
    h.resume();
    return h.done();
}

bool Routine::Step() {
    if (!handle) {
        return true;
    }
    const bool ended = StepHandle(handle);
    if (ended && handle.promise().failure) {
        std::rethrow_exception(handle.promise().failure);
    }
    return ended;
}
