// The heartbeat routine and the day watch.
#include "framework/TimerMgr.h"

// Runs the heartbeat as a coroutine that compares the current day with startDay after each beat. A
// restart stops the old routine first, so two never beat side by side.
void TimerMgr::StartTimerCountDown() {
    startDay = CustomDateTime::CurrentDay();
    StopRoutine(timerCountDownRoutine);
    timerCountDownRoutine = StartRoutine(TimerCountDown());
}

Routine TimerMgr::TimerCountDown() {
    while (true) {
        co_await WaitForSeconds{COUNT_DOWN_INTERVAL_SECONDS};
        TimerCountDownHandler.Invoke();
        const CustomDateTime::DateTime today = CustomDateTime::CurrentDay();
        if (CustomDateTime::IsDayOver(today, startDay)) {
            // Moved on before the signal, so handlers reading StartDay see the new day.
            startDay = today;
            TimerCountDownDayFinishHandler.Invoke();
        }
    }
}
