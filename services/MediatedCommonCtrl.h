// The start-up of the ad mediation service, shared by every mediated unit.
#pragma once

#include <functional>

class MediatedCommonCtrl {
public:
    // Declares that the user has consented and that the do-not-sell flag is off, then starts the
    // service with the deployment's key; `onInitialized` runs once it is ready (never when it
    // cannot start).
    static void Init(std::function<void()> onInitialized);
};
