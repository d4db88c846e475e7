// The kinds of value a preference store keeps, named as its file's kind column and its warnings
// name them.
#pragma once

#include <string>
#include <type_traits>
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
        return KeepsIn<T>(static_cast<const Value*>(nullptr));
    }

private:
    template <class T, class... Kinds>
    static consteval bool KeepsIn(const std::variant<Kinds...>*) {
        return (std::is_same_v<T, Kinds> || ...);
    }
};
