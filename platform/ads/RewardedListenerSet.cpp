// Ids grow, so the map's order is the registration order.
#include "platform/ads/RewardedListenerSet.h"

#include <vector>

RewardedListenerSet::ListenerId RewardedListenerSet::Add(Listeners listeners) {
    const ListenerId id = nextId++;
    entries.emplace(id, std::move(listeners));
    return id;
}

void RewardedListenerSet::Remove(ListenerId id) {
    entries.erase(id);
}

void RewardedListenerSet::TellEach(const std::function<void(const Listeners&)>& tell) const {
    std::vector<ListenerId> ids;
    ids.reserve(entries.size());
    for (const auto& entry : entries) {
        ids.push_back(entry.first);
    }
    for (const ListenerId id : ids) {
        const auto found = entries.find(id);
        if (found == entries.end()) {
            continue;
        }
        // A copy: the callback may remove this very entry while it runs.
        const Listeners listeners = found->second;
        tell(listeners);
    }
}
