// A multicast event: listeners run in the order they were added. Invoking walks the list as it
// was when the call began, so a listener may add or remove listeners safely.
#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

template <class... Args>
class Event {
public:
    using Listener = std::function<void(Args...)>;

    // Returns an id for RemoveListener; 0 for an empty function.
    std::uint64_t AddListener(Listener listener) {
        if (!listener) {
            return 0;
        }
        auto next = std::make_shared<Entries>(*entries);
        next->push_back({++lastId, std::move(listener)});
        entries = std::move(next);
        return lastId;
    }
    void RemoveListener(std::uint64_t id) {
        auto next = std::make_shared<Entries>(*entries);
        std::erase_if(*next, [id](const Entry& e) { return e.id == id; });
        entries = std::move(next);
    }
    void RemoveAllListeners() { entries = std::make_shared<Entries>(); }
    std::size_t ListenerCount() const { return entries->size(); }

    void Invoke(Args... args) const {
        const std::shared_ptr<const Entries> snapshot = entries;
        for (const Entry& entry : *snapshot) {
            entry.listener(args...);
        }
    }

private:
    struct Entry {
        std::uint64_t id;
        Listener listener;
    };
    using Entries = std::vector<Entry>;
    std::shared_ptr<const Entries> entries = std::make_shared<Entries>();
    std::uint64_t lastId = 0;
};
