// Device local time with an optional injected source and offset.
#include "engine/core/LocalClock.h"

#include <ctime>
#include <mutex>

namespace {
// `offset` is added to whatever the source or the device reports; `mutex` guards both it and
// `source`.
struct ClockState {
    std::mutex mutex;
    std::function<LocalClock::TimePoint()> source;
    LocalClock::Duration offset{0};
};
ClockState& State() {
    static ClockState state;
    return state;
}
}  // namespace

// Shifts UTC by the zone's current offset: with tm_gmtoff 3600, 12:00:00.250 UTC becomes
// 13:00:00.250. The milliseconds are added back because time_t carries whole seconds here.
LocalClock::TimePoint LocalClock::DeviceNow() {
    using namespace std::chrono;
    const auto now = system_clock::now();
    const std::time_t seconds = system_clock::to_time_t(now);
    std::tm local{};
    localtime_r(&seconds, &local);
    const auto utcSeconds = time_point_cast<std::chrono::seconds>(now);
    const auto millis = duration_cast<milliseconds>(now - utcSeconds);
    const auto localSeconds = std::chrono::seconds(seconds + local.tm_gmtoff);
    return TimePoint(duration_cast<Duration>(localSeconds) + millis);
}

LocalClock::TimePoint LocalClock::Now() {
    std::lock_guard lock(State().mutex);
    // The source runs with the mutex held, so it must not call Now, SetSource or Advance, which
    // would lock it again.
    const TimePoint base = State().source ? State().source() : DeviceNow();
    return base + State().offset;
}

void LocalClock::SetSource(std::function<TimePoint()> source) {
    std::lock_guard lock(State().mutex);
    State().source = std::move(source);
    // Without this, an earlier Advance of two hours would make SetFixed(noon) start at 14:00.
    State().offset = Duration{0};
}

void LocalClock::SetFixed(TimePoint start) {
    SetSource([start] { return start; });
}

void LocalClock::Advance(Duration amount) {
    std::lock_guard lock(State().mutex);
    State().offset += amount;
}

void LocalClock::ResetToDevice() { SetSource({}); }
