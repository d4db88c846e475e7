// The service starts without an answer; being asked to start is being ready.
#include "services/GameMetricsMgr.h"

#include "platform/analytics/GameMetricsService.h"

void GameMetricsMgr::Start() {
    GameMetricsService::DefaultInstance()->Initialize();
    isInitialized = true;
}
