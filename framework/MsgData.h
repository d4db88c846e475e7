// Bus entries: MsgData<> for messages without payload, MsgData<T> for a payload of type T.
// The listener list is an immutable value: adding or removing makes a new list, so a send that
// is running keeps iterating the list as it was when it began.
#pragma once

#include "engine/core/CopyOnWriteList.h"
#include "framework/IMsgData.h"
#include "framework/MsgListener.h"

namespace msg_detail {
template <class... Args>
class ListenerList : public IMsgData {
public:
    using Listener = MsgListener<Args...>;
    using Snapshot = typename CopyOnWriteList<Listener>::Snapshot;

    Snapshot MsgEvents() const { return events.Items(); }
    void Add(const Listener& listener) { events.Add(listener); }
    // Takes away the last occurrence of an equal listener; nothing when there is none.
    void Remove(const Listener& listener) {
        events.RemoveLastIf([&listener](const Listener& l) { return l == listener; });
    }

private:
    CopyOnWriteList<Listener> events;
};
}  // namespace msg_detail

template <class T = void>
class MsgData : public msg_detail::ListenerList<const T&> {};

template <>
class MsgData<void> : public msg_detail::ListenerList<> {};
