// One listener of the message bus: an owner with a member function, or a plain function.
// Two listeners are equal when owner and function are equal, so a listener built anew for a
// removal matches the one built for the registration.
#pragma once

#include <array>
#include <cstring>
#include <typeindex>
#include <typeinfo>

template <class... Args>
class MsgListener {
public:
    template <class C, class Fn>
    static MsgListener Member(C* owner, Fn fn) {
        static_assert(sizeof(Fn) <= FN_STORAGE);
        MsgListener listener(owner, typeid(Fn));
        std::memcpy(listener.fnBytes.data(), &fn, sizeof(Fn));
        listener.invoke = &CallMember<C, Fn>;
        return listener;
    }
    template <class Fn>
    static MsgListener Static(Fn fn) {
        static_assert(sizeof(Fn) <= FN_STORAGE);
        MsgListener listener(nullptr, typeid(Fn));
        std::memcpy(listener.fnBytes.data(), &fn, sizeof(Fn));
        listener.invoke = &CallStatic<Fn>;
        return listener;
    }

    void operator()(Args... args) const { invoke(*this, args...); }
    bool operator==(const MsgListener& other) const {
        return owner == other.owner && fnType == other.fnType && fnBytes == other.fnBytes;
    }

private:
    // A pointer to member function is two machine words on the platforms we build for.
    static constexpr std::size_t FN_STORAGE = 2 * sizeof(void*);

    MsgListener(void* listenerOwner, const std::type_info& type) : owner(listenerOwner), fnType(type) {}

    template <class C, class Fn>
    static void CallMember(const MsgListener& self, Args... args) {
        Fn fn;
        std::memcpy(&fn, self.fnBytes.data(), sizeof(Fn));
        (static_cast<C*>(self.owner)->*fn)(args...);
    }
    template <class Fn>
    static void CallStatic(const MsgListener& self, Args... args) {
        Fn fn;
        std::memcpy(&fn, self.fnBytes.data(), sizeof(Fn));
        fn(args...);
    }

    void* owner;
    std::type_index fnType;
    std::array<unsigned char, FN_STORAGE> fnBytes{};
    void (*invoke)(const MsgListener&, Args...) = nullptr;
};
