// Conversions between the kinds of a configuration value. They never throw and never read the
// locale, so a value reads the same on every device.
#include "platform/remoteconfig/RemoteConfigValue.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <string_view>

namespace {

// Each reading switches on the kind held in the variant and converts from there, leaving the
// stored value as it was. Strings go through the helpers here and must match as a whole; a text
// that does not reads as 0 or false. AsKind is stricter than the readings, since it decides
// whether a value may stand in for another kind. FromJson turns down what the variant cannot hold.
std::string Lower(std::string_view text) {
    std::string lower(text);
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) {
        return static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    });
    return lower;
}

// from_chars skips no spaces and takes no leading plus, so " 12" and "+12" are absent, as are
// "12px" (the end pointer stops early) and numbers past 64 bits (a range error).
std::optional<std::int64_t> ParseWholeInteger(std::string_view text) {
    std::int64_t number = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    if (error != std::errc() || end != text.data() + text.size() || text.empty()) {
        return std::nullopt;
    }
    return number;
}

// The same whole-text rule, but "2.5" and "1e3" parse here while ParseWholeInteger refuses both,
// so AsLong of the string "2.5" is 0, not 2.
std::optional<double> ParseWholeDouble(std::string_view text) {
    double number = 0.0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    if (error != std::errc() || end != text.data() + text.size() || text.empty()) {
        return std::nullopt;
    }
    return number;
}

// A double read as an integer: cut towards zero; outside the 64-bit range or not a number, 0.
std::int64_t TruncateDouble(double number) {
    constexpr double LIMIT = 9223372036854775808.0;  // 2^63
    // The two limits differ because -2^63 fits a 64-bit integer and 2^63 does not. The test must
    // precede the cast, which is undefined for such values. -2.7 gives -2.
    if (!std::isfinite(number) || number >= LIMIT || number < -LIMIT) {
        return 0;
    }
    return static_cast<std::int64_t>(number);
}

}  // namespace

const char* RemoteConfigValue::KindName(Kind kind) {
    switch (kind) {
        case Kind::BOOLEAN:
            return "boolean";
        case Kind::INTEGER:
            return "integer";
        case Kind::DOUBLE:
            return "double";
        case Kind::STRING:
            return "string";
    }
    return "unknown";
}

bool RemoteConfigValue::AsBoolean() const {
    switch (GetKind()) {
        case Kind::BOOLEAN:
            return std::get<bool>(value);
        case Kind::INTEGER:
            return std::get<std::int64_t>(value) != 0;
        case Kind::DOUBLE:
            return std::get<double>(value) != 0.0;
        case Kind::STRING: {
            const std::string text = Lower(std::get<std::string>(value));
            // Only these words count: the string "2" is false though the integer 2 is true.
            return text == "1" || text == "true" || text == "t" || text == "yes" || text == "y" ||
                   text == "on";
        }
    }
    return false;
}

std::int64_t RemoteConfigValue::AsLong() const {
    switch (GetKind()) {
        case Kind::BOOLEAN:
            return std::get<bool>(value) ? 1 : 0;
        case Kind::INTEGER:
            return std::get<std::int64_t>(value);
        case Kind::DOUBLE:
            return TruncateDouble(std::get<double>(value));
        case Kind::STRING:
            return ParseWholeInteger(std::get<std::string>(value)).value_or(0);
    }
    return 0;
}

double RemoteConfigValue::AsDouble() const {
    switch (GetKind()) {
        case Kind::BOOLEAN:
            return std::get<bool>(value) ? 1.0 : 0.0;
        case Kind::INTEGER:
            return static_cast<double>(std::get<std::int64_t>(value));
        case Kind::DOUBLE:
            return std::get<double>(value);
        case Kind::STRING:
            return ParseWholeDouble(std::get<std::string>(value)).value_or(0.0);
    }
    return 0.0;
}

std::string RemoteConfigValue::AsString() const {
    switch (GetKind()) {
        case Kind::BOOLEAN:
            return std::get<bool>(value) ? "true" : "false";
        case Kind::INTEGER:
            return std::to_string(std::get<std::int64_t>(value));
        case Kind::DOUBLE: {
            char buffer[32];
            // to_chars writes the shortest text that parses back to the same double, at most 24
            // characters, and no terminator, so the length comes from result.ptr.
            const auto result = std::to_chars(buffer, buffer + sizeof buffer, std::get<double>(value));
            return std::string(buffer, result.ptr);
        }
        case Kind::STRING:
            return std::get<std::string>(value);
    }
    return std::string();
}

std::optional<RemoteConfigValue> RemoteConfigValue::AsKind(Kind kind) const {
    if (GetKind() == kind) {
        return *this;
    }
    // Only this widening is allowed: 3 becomes 3.0, but 2.5 is never cut to fit an integer. Beyond
    // 2^53 the result may be rounded.
    if (kind == Kind::DOUBLE && GetKind() == Kind::INTEGER) {
        return RemoteConfigValue(static_cast<double>(std::get<std::int64_t>(value)));
    }
    return std::nullopt;
}

std::optional<RemoteConfigValue> RemoteConfigValue::FromJson(const nlohmann::json& json) {
    if (json.is_boolean()) {
        return RemoteConfigValue(json.get<bool>());
    }
    // Must come before is_number_integer, which is also true for unsigned numbers: there a value
    // above 2^63 - 1 would turn negative instead of being refused.
    if (json.is_number_unsigned()) {
        const auto number = json.get<std::uint64_t>();
        if (number > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) {
            return std::nullopt;
        }
        return RemoteConfigValue(static_cast<std::int64_t>(number));
    }
    if (json.is_number_integer()) {
        return RemoteConfigValue(json.get<std::int64_t>());
    }
    if (json.is_number_float()) {
        const double number = json.get<double>();
        if (!std::isfinite(number)) {
            return std::nullopt;
        }
        return RemoteConfigValue(number);
    }
    if (json.is_string()) {
        return RemoteConfigValue(json.get<std::string>());
    }
    return std::nullopt;
}

nlohmann::json RemoteConfigValue::ToJson() const {
    return std::visit([](const auto& v) { return nlohmann::json(v); }, value);
}
