// A 0.2-second heartbeat for the whole run, and the signal that the calendar day has changed.
#pragma once

#include "engine/core/Event.h"
#include "engine/core/Routine.h"
#include "framework/CustomDateTime.h"
#include "framework/SceneSingleton.h"

class TimerMgr : public SceneSingleton<TimerMgr> {
public:
    static constexpr float COUNT_DOWN_INTERVAL_SECONDS = 0.2f;

    // Raised on every beat.
    Event<> TimerCountDownHandler;
    // Raised on the first beat after the calendar day has changed.
    Event<> TimerCountDownDayFinishHandler;

    void StartTimerCountDown();
    CustomDateTime::DateTime StartDay() const { return startDay; }

protected:
    void OnEnable() override { StartTimerCountDown(); }
    void OnDisable() override { StopRoutine(timerCountDownRoutine); }

private:
    Routine TimerCountDown();

    CustomDateTime::DateTime startDay{};
    RoutineHandle timerCountDownRoutine;
};
