// The registered rewarded-ad listeners of a mediation service. A listener removed while the
// others are being told is not told any more, so a callback may remove listeners (its own
// included) safely.
#pragma once

#include <functional>
#include <map>

#include "platform/ads/IAdMediationService.h"

class RewardedListenerSet {
public:
    using Listeners = IAdMediationService::RewardedListeners;
    using ListenerId = IAdMediationService::ListenerId;

    ListenerId Add(Listeners listeners);
    void Remove(ListenerId id);
    bool Empty() const { return entries.empty(); }

    // Runs `tell` with each listener registered now, in registration order, skipping those
    // removed meanwhile.
    void TellEach(const std::function<void(const Listeners&)>& tell) const;

private:
    std::map<ListenerId, Listeners> entries;
    ListenerId nextId = 1;
};
