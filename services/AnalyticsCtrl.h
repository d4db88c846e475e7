// The analytics event catalogue: listeners that capture the game's messages as they happen (with
// the level and mode of that moment) and queue the event, and the senders the queued actions run
// once the analytics service is ready. Static operations only; main thread.
#pragma once

#include <string>

#include "puzzle/Model_Sort.h"
#include "services/Model_Ad.h"

class AnalyticsCtrl {
public:
    // The "type" of a "booster_used" event.
    static inline const std::string PROP_ADD_CONTAINER = "tube";
    static inline const std::string PROP_PRESTEP = "undo";
    static inline const std::string PROP_REMIND = "hint";
    static inline const std::string PROP_SKIP = "skip";
    static inline const std::string PROP_RESTART = "restart";

    // Enables collection; the analytics service has passed its dependency check.
    static void Init();
    // Runs the oldest waiting action, if any.
    static void RecordLogFromWaitingQueue();
    // From the very start of a run, so that nothing before the services are ready is missed.
    static void RegistEventListener();
    static void RemoveEventListener();

    // Every ad event takes a place in the queue; only rewarded shows and clicks send anything.
    static void LogAdStateChangeEvent(const Model_Ad::AdEventInfo& info);
    static void LogAddContainerPropUseEvent();
    static void LogPrestepContainerPropUseEvent();
    static void LogRemindContainerPropUseEvent();
    static void LogLevelSkipEvent();
    static void LogLevelRestartEvent();
    static void LogPropUseEvent(const std::string& propType);
    static void LogGameStartEvent();
    static void LogGameEndEvent();
    static void LogGameStartWithoutRC();
    static void LogSkipLevelTapNotEnoughMoney();

    static void SendAdEvent(const Model_Ad::AdEventInfo& info, int level, const std::string& mode);
    static void SendLevelStart(const std::string& mode, int level);
    static void SendLevelEnd(const std::string& mode, int level);
    static void SendPropUse(const std::string& mode, int level, const std::string& propType);
    static void SendGameStartWithoutRemoteConfigFetched();
    static void SendSkipLevelTapNotEnoughMoney();

    // The mode as the events name it: "guide", "classic" or "challenge".
    static std::string GameModeText(Model_Sort::GameMode mode);
};
