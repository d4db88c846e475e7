// One value of the remote configuration: a boolean, a 64-bit integer, a double or a string, with
// the four readings the game asks for.
#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <variant>

class RemoteConfigValue {
public:
    enum class Kind { BOOLEAN = 0, INTEGER = 1, DOUBLE = 2, STRING = 3 };

    RemoteConfigValue() : value(std::string()) {}
    RemoteConfigValue(bool v) : value(v) {}
    RemoteConfigValue(std::int64_t v) : value(v) {}
    RemoteConfigValue(int v) : value(static_cast<std::int64_t>(v)) {}
    RemoteConfigValue(double v) : value(v) {}
    RemoteConfigValue(float v) : value(static_cast<double>(v)) {}
    RemoteConfigValue(std::string v) : value(std::move(v)) {}
    RemoteConfigValue(const char* v) : value(std::string(v)) {}

    Kind GetKind() const { return static_cast<Kind>(value.index()); }
    static const char* KindName(Kind kind);

    // Readings across kinds, as a configuration service gives them: numbers and booleans read as
    // each other (non-zero is true), a string reads as a number only when it is one whole number
    // ("1", "true", "yes", "on" are true), and anything else reads as 0 or false.
    bool AsBoolean() const;
    std::int64_t AsLong() const;
    double AsDouble() const;
    std::string AsString() const;

    // This value in `kind` when it may stand for a value of that kind: the same kind, or an
    // integer for a double. Absent otherwise.
    std::optional<RemoteConfigValue> AsKind(Kind kind) const;

    // A JSON scalar as a value; absent for null, arrays, objects and integers beyond 64 bits.
    static std::optional<RemoteConfigValue> FromJson(const nlohmann::json& json);
    nlohmann::json ToJson() const;

    bool operator==(const RemoteConfigValue&) const = default;

private:
    std::variant<bool, std::int64_t, double, std::string> value;
};
