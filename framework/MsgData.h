// Bus entries: MsgData<> for messages without payload, MsgData<T> for a payload of type T.
// The listener list is an immutable value: adding or removing makes a new list, so a send that
// is running keeps iterating the list as it was when it began.
#pragma once

#include <algorithm>
#include <memory>
#include <vector>

#include "framework/IMsgData.h"
#include "framework/MsgListener.h"

namespace msg_detail {
template <class... Args>
class ListenerList : public IMsgData {
public:
    using Listener = MsgListener<Args...>;
    using List = std::vector<Listener>;

    std::shared_ptr<const List> MsgEvents() const { return events; }
    void Add(const Listener& listener) {
        auto next = std::make_shared<List>(*events);
        next->push_back(listener);
        events = std::move(next);
    }
    // Takes away the last occurrence of an equal listener; nothing when there is none.
    void Remove(const Listener& listener) {
        const auto it = std::find(events->rbegin(), events->rend(), listener);
        if (it == events->rend()) {
            return;
        }
        auto next = std::make_shared<List>(*events);
        next->erase(next->begin() + (std::distance(it, events->rend()) - 1));
        events = std::move(next);
    }

private:
    std::shared_ptr<const List> events = std::make_shared<List>();
};
}  // namespace msg_detail

template <class T = void>
class MsgData : public msg_detail::ListenerList<const T&> {};

template <>
class MsgData<void> : public msg_detail::ListenerList<> {};
