// A trace of the bus: when a sink is set, every message sent is reported as one line,
// "msg NAME" and a short form of its payload, in send order (nested sends included). Scripts
// and tests use it to see what a change does to the game's conversation. A payload type can
// give its own short form with a `std::string TraceText() const` member.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <type_traits>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeName.h"

class MsgTrace {
public:
    using Sink = std::function<void(const std::string& line)>;

    static void SetSink(Sink sink) { Get() = std::move(sink); }
    static bool Enabled() { return static_cast<bool>(Get()); }

    static void Record(const std::string& key) { Get()("msg " + key); }
    template <class T>
    static void Record(const std::string& key, const T& payload) {
        Get()("msg " + key + " " + Describe(payload));
    }

    template <class T>
    static std::string Describe(const T& value) {
        if constexpr (requires { value.TraceText(); }) {
            return value.TraceText();
        } else if constexpr (IsOptional<T>::value) {
            return value.has_value() ? Describe(*value) : std::string("none");
        } else if constexpr (std::is_same_v<T, bool>) {
            return value ? "true" : "false";
        } else if constexpr (std::is_enum_v<T>) {
            return std::to_string(static_cast<long long>(value));
        } else if constexpr (std::is_arithmetic_v<T>) {
            return std::to_string(value);
        } else if constexpr (std::is_same_v<T, std::string>) {
            return "\"" + value + "\"";
        } else if constexpr (std::is_pointer_v<T> && std::is_base_of_v<GameObject, std::remove_pointer_t<T>>) {
            return value != nullptr ? "node " + DescribeNode(*value) : "node none";
        } else if constexpr (std::is_pointer_v<T> && std::is_base_of_v<Component, std::remove_pointer_t<T>>) {
            return TypeName<std::remove_cv_t<std::remove_pointer_t<T>>>() + " " +
                   (value != nullptr && value->GetGameObject() != nullptr ? DescribeNode(*value->GetGameObject())
                                                                          : std::string("none"));
        } else {
            return "{" + TypeName<T>() + "}";
        }
    }

private:
    template <class T>
    struct IsOptional : std::false_type {};
    template <class T>
    struct IsOptional<std::optional<T>> : std::true_type {};

    // A node by name and its place among its siblings, so that tubes of one name differ.
    static std::string DescribeNode(const GameObject& node) {
        return node.GetName() + "#" + std::to_string(node.GetSiblingIndex());
    }
    static Sink& Get() {
        static Sink sink;
        return sink;
    }
};
