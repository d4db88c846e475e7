// A multicast event: listeners run in the order they were added. Invoking walks the list as it
// was when the call began, so a listener may add or remove listeners safely.
#pragma once

#include <cstdint>
#include <functional>
#include <utility>

#include "engine/core/CopyOnWriteList.h"

template <class... Args>
class Event {
public:
    using Listener = std::function<void(Args...)>;

    // Returns an id for RemoveListener; 0 for an empty function.
    std::uint64_t AddListener(Listener listener) {
        if (!listener) {
            return 0;
        }
        entries.Add({++lastId, std::move(listener)});
        return lastId;
    }
    void RemoveListener(std::uint64_t id) {
        entries.RemoveIf([id](const Entry& e) { return e.id == id; });
    }
    void RemoveAllListeners() { entries.Clear(); }
    std::size_t ListenerCount() const { return entries.Size(); }

    void Invoke(Args... args) const {
        const auto snapshot = entries.Items();
        for (const Entry& entry : *snapshot) {
            entry.listener(args...);
        }
    }

private:
    struct Entry {
        std::uint64_t id;
        Listener listener;
    };
    CopyOnWriteList<Entry> entries;
    std::uint64_t lastId = 0;
};
