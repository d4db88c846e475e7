// One listener of the message bus: an owner with a member function, or a plain function.
// Two listeners are equal when owner and function are equal, so a listener built anew for a
// removal matches the one built for the registration.
#pragma once

#include <array>
#include <cstring>
#include <memory>
#include <type_traits>
#include <typeindex>
#include <typeinfo>

#include "engine/core/Assert.h"
#include "engine/core/Object.h"

template <class... Args>
class MsgListener {
public:
    // `fn` is a member of C, called on `owner` as a C. An owner that is a scene object or a
    // component is known by its life token: once it is destroyed the listener is skipped, and it
    // never equals a listener of a newer object that took over its address. Any other owner is
    // known by its address and must outlive its registration.
    template <class C, class O, class Fn>
    static MsgListener Member(O* owner, Fn fn) {
        static_assert(std::is_base_of_v<C, O>);
        static_assert(sizeof(Fn) <= FN_STORAGE);
        POURLUME_ASSERT(owner != nullptr, "a member listener has an owner to be called on");
        MsgListener listener(static_cast<C*>(owner), typeid(Fn));
        if constexpr (std::is_base_of_v<Object, O>) {
            if (owner != nullptr) {
                listener.life = owner->GetLifeToken();
            }
        }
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

    // False once an owning scene object or component has been destroyed; plain functions and
    // other owners always read as alive.
    bool OwnerAlive() const { return life == nullptr || life->alive; }
    // Does nothing when the owner has been destroyed, even if that happened during this send.
    void operator()(Args... args) const {
        if (OwnerAlive()) {
            invoke(*this, args...);
        }
    }
    bool operator==(const MsgListener& other) const {
        return owner == other.owner && life == other.life && fnType == other.fnType &&
               fnBytes == other.fnBytes;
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
    // The owner's life token when the owner is an Object; empty otherwise.
    std::shared_ptr<const Object::LifeToken> life;
    std::type_index fnType;
    std::array<unsigned char, FN_STORAGE> fnBytes{};
    void (*invoke)(const MsgListener&, Args...) = nullptr;
};
