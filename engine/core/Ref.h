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
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other)  // NOLINT(google-explicit-constructor): derived to base, like pointers
        : pointer(other.Get()), token(other.Get() != nullptr ? other.Get()->GetLifeToken() : nullptr) {}

    T* Get() const { return token && token->alive ? pointer : nullptr; }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }

    // Identity compares the target, alive or not, so a ref stays usable as a key.
    template <class U>
    bool operator==(const Ref<U>& other) const {
        return static_cast<const void*>(pointer) == static_cast<const void*>(other.Raw());
    }
    bool operator==(std::nullptr_t) const { return Get() == nullptr; }
    // The target's address without the liveness check: for identity only, never dereference.
    T* Raw() const { return pointer; }
    void Reset() {
        pointer = nullptr;
        token.reset();
    }

private:
    T* pointer = nullptr;
    std::shared_ptr<Object::LifeToken> token;
};

template <class T>
struct std::hash<Ref<T>> {
    std::size_t operator()(const Ref<T>& ref) const noexcept { return std::hash<const void*>()(ref.Raw()); }
};
