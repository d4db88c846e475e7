// The local wall clock that dates and day changes read. Injectable: tests and scripts start it at
// a chosen time and move it forward, so a run can cross midnight or a season on demand.
#pragma once

#include <chrono>
#include <functional>

class LocalClock {
public:
    using Duration = std::chrono::milliseconds;
    // Local time (the device's time zone), never UTC.
    using TimePoint = std::chrono::local_time<Duration>;

    static TimePoint Now();

    // A source replaces the device clock (tests); an empty function restores it.
    static void SetSource(std::function<TimePoint()> source);
    // Freezes the clock at `start`; it then moves only through Advance.
    static void SetFixed(TimePoint start);
    // Moves the clock forward; with the device clock it adds a lasting offset.
    static void Advance(Duration amount);
    static void ResetToDevice();

    // The device's local time, read through the C library's time zone rules.
    static TimePoint DeviceNow();
};
