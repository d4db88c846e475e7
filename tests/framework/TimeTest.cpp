// Date helpers on the local clock and the heartbeat's day change across midnight.
#include <gtest/gtest.h>

#include "engine/core/LocalClock.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "framework/CustomDateTime.h"
#include "framework/TimerMgr.h"

namespace {

using std::chrono::minutes;
using std::chrono::seconds;

TEST(CustomDateTime, SpansAndDayComparisons) {
    const auto evening = CustomDateTime::Make(2026, 12, 23, 23, 59);
    const auto morning = CustomDateTime::Make(2026, 12, 24, 0, 1);
    const auto earlyToday = CustomDateTime::Make(2026, 12, 23, 0, 1);
    EXPECT_EQ(CustomDateTime::GetSubTimeSpan(morning, evening), minutes(2));
    EXPECT_TRUE(CustomDateTime::IsDayOver(morning, evening));
    // Only the calendar date counts: 23:59 is almost a whole day after 00:01, but both lie on the
    // 23rd, so the day is not over.
    EXPECT_FALSE(CustomDateTime::IsDayOver(evening, earlyToday));
    // The "Arrive" checks accept equality, while the "Over" checks need a strictly later day or
    // time.
    EXPECT_TRUE(CustomDateTime::IsDayArrive(evening, earlyToday));
    EXPECT_TRUE(CustomDateTime::IsTimeArrive(evening, evening));
    EXPECT_FALSE(CustomDateTime::IsTimeOver(evening, evening));
    EXPECT_EQ(CustomDateTime::NextDayOf(evening), CustomDateTime::Make(2026, 12, 24));
}

TEST(CustomDateTime, CurrentTimeFollowsTheInjectedClock) {
    LocalClock::SetFixed(CustomDateTime::Make(2026, 12, 31, 23, 0));
    EXPECT_EQ(CustomDateTime::CurrentSpanToDayEnd(), minutes(60));
    // 23:00 plus 90 minutes is 00:30 on 1 January, so the step also crosses the year; CurrentDay
    // then drops the half hour.
    LocalClock::Advance(minutes(90));
    EXPECT_EQ(CustomDateTime::CurrentDay(), CustomDateTime::Make(2027, 1, 1));
    // The fixed clock is shared by the whole process and would otherwise leak into later tests.
    LocalClock::ResetToDevice();
}

// Plays whole frames by hand in a fixed order: starts come before updates, and destroyed objects
// are released last.
void Frames(Scene& scene, int count) {
    for (int i = 0; i < count; ++i) {
        Time::BeginFrame(Time::FIXED_STEP);
        scene.RunStarts();
        scene.RunUpdates();
        scene.RunRoutines();
        scene.FlushDestroyed();
    }
}

TEST(TimerMgr, BeatsEveryFifthOfASecondAndSignalsMidnightOnce) {
    Time::Reset();
    LocalClock::SetFixed(CustomDateTime::Make(2026, 12, 23, 23, 59, 59));
    Scene scene;
    TimerMgr* timer = TimerMgr::Instance();
    int beats = 0;
    int dayChanges = 0;
    // Starts at -1 so that a signal that never came differs from one before the first beat.
    int beatsAtChange = -1;
    timer->TimerCountDownHandler.AddListener([&] { ++beats; });
    timer->TimerCountDownDayFinishHandler.AddListener([&] {
        ++dayChanges;
        beatsAtChange = beats;
    });
    Frames(scene, 60);  // one second: five beats
    EXPECT_EQ(beats, 5);
    EXPECT_EQ(dayChanges, 0);
    LocalClock::Advance(seconds(2));  // now past midnight
    // Two seconds give ten more beats, 15 in all. Only the first of them signals, since the start
    // day has then moved on to the 24th.
    Frames(scene, 120);
    EXPECT_EQ(dayChanges, 1);
    EXPECT_EQ(beatsAtChange, 6);  // the first beat after midnight
    EXPECT_EQ(timer->StartDay(), CustomDateTime::Make(2026, 12, 24));
    timer->SetEnabled(false);  // the heartbeat stops with the manager
    Frames(scene, 60);
    EXPECT_EQ(beats, 15);
    LocalClock::ResetToDevice();
}

}  // namespace
