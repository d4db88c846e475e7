// The analytics events' names and parameter names, and the queue where captured events wait
// until the analytics service is ready and has the attribution identifiers. Main thread only.
#pragma once

#include <cstddef>
#include <functional>
#include <queue>
#include <string>

#include "framework/Singleton.h"

class Model_EventAnalytics : public Singleton<Model_EventAnalytics> {
public:
    struct CustomEventKey {
        static inline const std::string levelStart = "level_started";
        static inline const std::string levelWin = "level_won";
        static inline const std::string propUsed = "booster_used";
        static inline const std::string rvClicked = "rv_clicked";
        static inline const std::string rvShow = "rv_shown";
        static inline const std::string gameWithoutRC = "game_without_rc";
        static inline const std::string userAdId = "user_adid";
        static inline const std::string skipClickedNotEnoughCoin = "skip_level_tap_not_enough_money";
    };
    // Names of event parameters and of user properties.
    struct CustomParamater {
        static inline const std::string gameMode = "joueny_type";
        static inline const std::string level = "level_number";
        static inline const std::string currentLevel = "current_level";
        static inline const std::string type = "type";
        static inline const std::string rvPlacement = "rv_placement";
        static inline const std::string attributionId = "attrovia_id";
        static inline const std::string customAnalyticsId = "custom_embercast_id";
        static inline const std::string network = "UA_network";
        static inline const std::string campaign = "UA_campaign";
    };

    // An action is taken while the queue holds MAX_NUM or fewer, so at most MAX_NUM + 1 wait.
    static constexpr std::size_t MAX_NUM = 512;

    // Adds the action at the back, or drops it when the queue is full.
    void EnqueueLogAction(std::function<void()> action);
    // The oldest action, taken out; false when none waits.
    bool TryDequeueLogAction(std::function<void()>& action);

    std::size_t WaitingCount() const { return logActionWaitingQueue.size(); }

private:
    friend class Singleton<Model_EventAnalytics>;
    Model_EventAnalytics() = default;

    std::queue<std::function<void()>> logActionWaitingQueue;
};
