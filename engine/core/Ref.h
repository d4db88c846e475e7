// A weak handle to a scene object or component. It reads as empty once its target is destroyed
// (`if (ref)` is the "absent" test), even before the memory is freed at the end of the frame.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <type_traits>

#include "engine/core/Object.h"

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}  // NOLINT(google-explicit-constructor): reads like a null pointer
    Ref(T* target)           // NOLINT(google-explicit-constructor): refs are made from live pointers
        : pointer(target), token(target != nullptr ? target->GetLifeToken() : nullptr) {}
    // The identity carries over even from a dead ref; the pointer does not, since converting the
    // address of a destroyed object is not allowed.
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other)  // NOLINT(google-explicit-constructor): derived to base, like pointers
        : pointer(other.Get()), token(other.token) {}

    T* Get() const { return token && token->alive ? pointer : nullptr; }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }

    // Identity is the target's life token, alive or not, so a ref stays usable as a key after its
    // target dies. Never the address: memory freed at the end of a frame is handed out again, and
    // a ref to the dead object must not equal a ref to the new one. The token cannot be reused
    // while this ref holds it. Refs of base and derived type to one object are equal; empty refs
    // are equal to each other and to no ref that ever had a target.
    template <class U>
    bool operator==(const Ref<U>& other) const {
        return token == other.token;
    }
    // The "absent" test, like `!ref`: true for an empty ref and for a dead one.
    bool operator==(std::nullptr_t) const { return Get() == nullptr; }
    // The target's address without the liveness check: never dereference, and never compare it
    // with the address of an object made after the target died.
    T* Raw() const { return pointer; }
    void Reset() {
        pointer = nullptr;
        token.reset();
    }

private:
    template <class U>
    friend class Ref;
    friend struct std::hash<Ref<T>>;

    T* pointer = nullptr;
    std::shared_ptr<Object::LifeToken> token;
};

// Agrees with ==: the hash of the life token.
template <class T>
struct std::hash<Ref<T>> {
    std::size_t operator()(const Ref<T>& ref) const noexcept {
        return std::hash<const Object::LifeToken*>()(ref.token.get());
    }
};
