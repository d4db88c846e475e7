// Timed routines as C++20 coroutines. A routine is started by a component, which owns it:
// stopping it, or disabling or destroying the component, destroys the coroutine frame.
// Rules: a routine is a member function or a free function taking its arguments by value,
// never a capturing lambda (captures dangle after the first suspension).
#pragma once

#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <utility>

#include "engine/core/Time.h"

// Resumes on the first frame whose scaled time has moved on by `seconds`.
struct WaitForSeconds {
    float seconds;
};
// The same on unscaled (real) time.
struct WaitForSecondsRealtime {
    float seconds;
};
// Resumes on the next frame.
struct NextFrame {};
// Resumes on the first frame on which the predicate holds (checked once per frame).
struct WaitUntil {
    std::function<bool()> predicate;
};

class Routine {
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    enum class WaitKind { NONE, NEXT_FRAME, SCALED, UNSCALED, UNTIL, CHILD };

    struct promise_type {
        WaitKind wait = WaitKind::NONE;
        double resumeAt = 0;
        std::int64_t waitFrame = 0;
        std::function<bool()> until;
        Handle child;
        std::exception_ptr failure;

        ~promise_type() {
            if (child) {
                child.destroy();
            }
        }
        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        // A failing routine ends; the failure reaches whoever stepped it.
        void unhandled_exception() { failure = std::current_exception(); }

        struct Suspend {
            bool await_ready() const noexcept { return false; }
            void await_suspend(std::coroutine_handle<>) const noexcept {}
            void await_resume() const noexcept {}
        };
        Suspend await_transform(WaitForSeconds w) {
            wait = WaitKind::SCALED;
            resumeAt = Time::time() + w.seconds;
            return {};
        }
        Suspend await_transform(WaitForSecondsRealtime w) {
            wait = WaitKind::UNSCALED;
            resumeAt = Time::unscaledTime() + w.seconds;
            return {};
        }
        Suspend await_transform(NextFrame) {
            wait = WaitKind::NEXT_FRAME;
            waitFrame = Time::frameCount();
            return {};
        }
        Suspend await_transform(WaitUntil w) {
            wait = WaitKind::UNTIL;
            until = std::move(w.predicate);
            return {};
        }

        // Awaiting another routine runs it at once, inside this one, until it first waits; this
        // routine goes on when the child has finished.
        struct ChildAwaiter {
            promise_type* parent;
            bool await_ready() const noexcept { return !parent->child || parent->child.done(); }
            bool await_suspend(std::coroutine_handle<>) const noexcept { return true; }
            void await_resume() const {
                if (parent->child) {
                    std::exception_ptr failure = parent->child.promise().failure;
                    parent->child.destroy();
                    parent->child = {};
                    if (failure) {
                        std::rethrow_exception(failure);
                    }
                }
            }
        };
        ChildAwaiter await_transform(Routine&& nested);
    };

    Routine() = default;
    explicit Routine(Handle h) : handle(h) {}
    Routine(Routine&& other) noexcept : handle(std::exchange(other.handle, {})) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            Destroy();
            handle = std::exchange(other.handle, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { Destroy(); }

    bool Valid() const { return static_cast<bool>(handle); }
    bool Done() const { return !handle || handle.done(); }

    // Runs the routine until it waits or ends, if what it waits on has come. Returns true when
    // it has ended. Rethrows a failure of the routine's body.
    bool Step();

    Handle Release() { return std::exchange(handle, {}); }

private:
    void Destroy() {
        if (handle) {
            handle.destroy();
            handle = {};
        }
    }
    static bool Ready(promise_type& promise);
    static bool StepHandle(Handle h);

    Handle handle;
};

// Identifies a running routine for StopRoutine; 0 is "none".
struct RoutineHandle {
    std::uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
};
