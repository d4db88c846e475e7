// The process-wide message bus. A send runs every listener registered under the name when it
// began, in registration order, before it returns; a listener whose owning scene object or
// component has been destroyed is skipped, even when that happened during the same send. The first
// registration of a name fixes its payload kind for the whole run; registrations, removals and
// sends of another kind do nothing.
#pragma once

#include <memory>
#include <string>
#include <type_traits>
#include <unordered_map>

#include "framework/MsgData.h"
#include "framework/MsgTrace.h"
#include "framework/SceneSingleton.h"

class MsgMgr : public SceneSingleton<MsgMgr> {
public:
    template <class O, class C>
    void Register(const std::string& key, O* owner, void (C::*fn)()) {
        if (auto* entry = Entry<void>(key, true)) {
            entry->Add(MsgListener<>::Member<C>(owner, fn));
        }
    }
    template <class O, class C, class A>
    void Register(const std::string& key, O* owner, void (C::*fn)(A)) {
        using T = std::decay_t<A>;
        if (auto* entry = Entry<T>(key, true)) {
            entry->Add(MsgListener<const T&>::template Member<C>(owner, fn));
        }
    }
    void Register(const std::string& key, void (*fn)()) {
        if (auto* entry = Entry<void>(key, true)) {
            entry->Add(MsgListener<>::Static(fn));
        }
    }
    template <class A>
    void Register(const std::string& key, void (*fn)(A)) {
        using T = std::decay_t<A>;
        if (auto* entry = Entry<T>(key, true)) {
            entry->Add(MsgListener<const T&>::Static(fn));
        }
    }

    template <class O, class C>
    void Remove(const std::string& key, O* owner, void (C::*fn)()) {
        if (auto* entry = Entry<void>(key, false)) {
            entry->Remove(MsgListener<>::Member<C>(owner, fn));
        }
    }
    template <class O, class C, class A>
    void Remove(const std::string& key, O* owner, void (C::*fn)(A)) {
        using T = std::decay_t<A>;
        if (auto* entry = Entry<T>(key, false)) {
            entry->Remove(MsgListener<const T&>::template Member<C>(owner, fn));
        }
    }
    void Remove(const std::string& key, void (*fn)()) {
        if (auto* entry = Entry<void>(key, false)) {
            entry->Remove(MsgListener<>::Static(fn));
        }
    }
    template <class A>
    void Remove(const std::string& key, void (*fn)(A)) {
        using T = std::decay_t<A>;
        if (auto* entry = Entry<T>(key, false)) {
            entry->Remove(MsgListener<const T&>::Static(fn));
        }
    }

    // Failures of listeners are not caught: they end the send and reach the sender.
    void Send(const std::string& key) {
        if (MsgTrace::Enabled()) {
            MsgTrace::Record(key);
        }
        if (auto* entry = Entry<void>(key, false)) {
            const auto listeners = entry->MsgEvents();
            for (const auto& listener : *listeners) {
                listener();
            }
        }
    }
    template <class T>
    void Send(const std::string& key, const T& data) {
        if (MsgTrace::Enabled()) {
            MsgTrace::Record(key, data);
        }
        if (auto* entry = Entry<std::decay_t<T>>(key, false)) {
            const auto listeners = entry->MsgEvents();
            for (const auto& listener : *listeners) {
                listener(data);
            }
        }
    }

    // Empties the bus. Nothing in the game calls it.
    void Clear() { msgDict.clear(); }

private:
    // The entry under `key` when it is of kind MsgData<T>; made when absent and `create` is set.
    template <class T>
    MsgData<T>* Entry(const std::string& key, bool create) {
        const auto it = msgDict.find(key);
        if (it == msgDict.end()) {
            if (!create) {
                return nullptr;
            }
            auto made = std::make_unique<MsgData<T>>();
            MsgData<T>* raw = made.get();
            msgDict.emplace(key, std::move(made));
            return raw;
        }
        return dynamic_cast<MsgData<T>*>(it->second.get());
    }

    std::unordered_map<std::string, std::unique_ptr<IMsgData>> msgDict;
};
