// The kinds of value a preference store keeps, named as its file's kind column and its warnings
// name them.
#pragma once

#include <cstddef>
#include <string>
#include <type_traits>
#include <utility>
#include <variant>

class PrefsKind {
public:
    template <class T>
    static constexpr const char* Name() {
        if constexpr (std::is_same_v<T, int>) {
            return "int";
        } else if constexpr (std::is_same_v<T, float>) {
            return "float";
        } else if constexpr (std::is_same_v<T, bool>) {
            return "bool";
        } else {
            static_assert(std::is_same_v<T, std::string>, "a store keeps ints, floats, bools and strings");
            return "string";
        }
    }

    // "an int", "a float": as a warning reads.
    template <class T>
    static std::string WithArticle() {
        return std::string(std::is_same_v<T, int> ? "an " : "a ") + Name<T>();
    }

    template <class... Kinds>
    static const char* NameOf(const std::variant<Kinds...>& value) {
        return std::visit([](const auto& held) { return Name<std::decay_t<decltype(held)>>(); }, value);
    }

    // True when the store's value variant `Value` has the kind T.
    template <class T, class Value>
    static consteval bool Keeps() {
        return []<std::size_t... I>(std::index_sequence<I...>) {
            return (std::is_same_v<T, std::variant_alternative_t<I, Value>> || ...);
        }(std::make_index_sequence<std::variant_size_v<Value>>());
    }
};
