// The second analytics service: started on the manager's first frame. The attribution sync waits
// for it before it reports the identifiers there.
#pragma once

#include "framework/SceneSingleton.h"

class GameMetricsMgr : public SceneSingleton<GameMetricsMgr> {
public:
    bool IsInitialized() const { return isInitialized; }

protected:
    void Start() override;

private:
    bool isInitialized = false;
};
