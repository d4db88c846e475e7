// The game's single source of the current time and its date comparisons. All times are the
// device's local time, never UTC.
#pragma once

#include <chrono>

#include "engine/core/LocalClock.h"

class CustomDateTime {
public:
    using DateTime = LocalClock::TimePoint;
    using TimeSpan = LocalClock::Duration;

    // Minutes added to the device's local time. Nothing in the game changes it.
    static inline int offsetMinute = 0;

    static DateTime CurrentTime() { return LocalClock::Now() + std::chrono::minutes(offsetMinute); }
    static DateTime CurrentDay() { return DateOf(CurrentTime()); }
    static DateTime NextDay() { return NextDayOf(CurrentTime()); }
    static DateTime NextDayOf(DateTime t) { return DateOf(t) + std::chrono::days(1); }
    static TimeSpan CurrentSpanToDayEnd() { return GetSubTimeSpan(CurrentTime(), NextDayOf(CurrentTime())); }
    // The length of end - start, never negative.
    static TimeSpan GetSubTimeSpan(DateTime start, DateTime end) { return end >= start ? end - start : start - end; }
    static bool IsTimeArrive(DateTime current, DateTime target) { return current >= target; }
    static bool IsTimeOver(DateTime current, DateTime target) { return current > target; }
    static bool IsDayArrive(DateTime current, DateTime target) { return DateOf(current) >= DateOf(target); }
    static bool IsDayOver(DateTime current, DateTime target) { return DateOf(current) > DateOf(target); }

    // Midnight of the day of t.
    static DateTime DateOf(DateTime t) { return std::chrono::floor<std::chrono::days>(t); }
    // A local time from calendar fields, for tests and stored dates.
    static DateTime Make(int year, unsigned month, unsigned day, int hour = 0, int minute = 0, int second = 0) {
        const auto date = std::chrono::local_days(std::chrono::year(year) / std::chrono::month(month) /
                                                  std::chrono::day(day));
        return std::chrono::time_point_cast<TimeSpan>(date) + std::chrono::hours(hour) +
               std::chrono::minutes(minute) + std::chrono::seconds(second);
    }
};
