// Tolerant reads of hand-written component fields, with one log line per refused value.
#include "engine/assets/JsonFieldReader.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/core/Log.h"

// Turns a JSON object of component fields into typed values, leaving the caller's variable alone
// when a key is absent or null. The typed reads fetch their value through Find, check its type and
// report a refusal through Warn, which puts the owner's name in front. Float and Int share Number
// for range handling. The reader keeps a reference to the JSON object, not a copy, so that object
// must outlive the reader and the pointers that Find, Object and Array return.
JsonFieldReader::JsonFieldReader(const nlohmann::json& object_, std::string owner_)
    : object(object_), owner(std::move(owner_)), isObject(object_.is_object()) {
    // Null passes quietly as "no fields given". Any other wrong shape is logged once here, because
    // Find then returns null for every key without a word.
    if (!isObject && !object_.is_null()) {
        Log::Warning(owner + ": fields must be a JSON object, got " + object_.dump() + "; defaults kept");
    }
}

const nlohmann::json* JsonFieldReader::Find(const char* key) const {
    if (!isObject) {
        return nullptr;
    }
    const auto it = object.find(key);
    if (it == object.end() || it->is_null()) {
        return nullptr;
    }
    return &*it;
}

void JsonFieldReader::Warn(const std::string& key, const std::string& problem) const {
    Log::Warning(owner + ": field \"" + key + "\" " + problem);
}

bool JsonFieldReader::Number(const char* key, double min, double max, bool whole, double& out) const {
    const nlohmann::json* value = Find(key);
    if (value == nullptr) {
        return false;
    }
    if (!value->is_number()) {
        Warn(key, std::string(whole ? "must be a whole number" : "must be a number") + ", got " + value->dump() +
                      "; kept as it was");
        return false;
    }
    // Read as double so that huge or fractional numbers clamp instead of overflowing.
    const double number = whole ? std::round(value->get<double>()) : value->get<double>();
    // Has to come before the clamp: a NaN compares false with both bounds and would pass through
    // it.
    if (!std::isfinite(number)) {
        Warn(key, "must be a finite number; kept as it was");
        return false;
    }
    out = std::clamp(number, min, max);
    // An exact comparison is enough, since clamp returns an in-range number unchanged.
    if (out != number) {
        Warn(key, "= " + value->dump() + " is outside " + std::to_string(min) + ".." + std::to_string(max) +
                      "; clamped");
    }
    return true;
}

bool JsonFieldReader::Float(const char* key, float& field, float min, float max) const {
    double number = 0;
    if (!Number(key, static_cast<double>(min), static_cast<double>(max), false, number)) {
        return false;
    }
    field = static_cast<float>(number);
    return true;
}

bool JsonFieldReader::Int(const char* key, int& field, int min, int max) const {
    double number = 0;
    if (!Number(key, static_cast<double>(min), static_cast<double>(max), true, number)) {
        return false;
    }
    // The number is already whole and lies between two int bounds, so the cast neither cuts off a
    // fraction nor overflows.
    field = static_cast<int>(number);
    return true;
}

bool JsonFieldReader::Bool(const char* key, bool& field) const {
    const nlohmann::json* value = Find(key);
    if (value == nullptr) {
        return false;
    }
    // The numbers 0 and 1 are refused too, not converted.
    if (!value->is_boolean()) {
        Warn(key, "must be true or false, got " + value->dump() + "; kept as it was");
        return false;
    }
    field = value->get<bool>();
    return true;
}

bool JsonFieldReader::String(const char* key, std::string& field) const {
    const nlohmann::json* value = Find(key);
    if (value == nullptr) {
        return false;
    }
    if (!value->is_string()) {
        Warn(key, "must be a string, got " + value->dump() + "; kept as it was");
        return false;
    }
    field = value->get<std::string>();
    return true;
}

bool JsonFieldReader::ColorValue(const char* key, Color& field) const {
    const nlohmann::json* value = Find(key);
    if (value == nullptr) {
        return false;
    }
    if (!ParseColor(*value, field)) {
        Warn(key, "must be \"#RRGGBB\", \"#RRGGBBAA\" or [r, g, b(, a)], got " + value->dump() +
                      "; kept as it was");
        return false;
    }
    return true;
}

bool JsonFieldReader::Vector(const char* key, Vector2& field, float min, float max) const {
    const nlohmann::json* value = Find(key);
    if (value == nullptr) {
        return false;
    }
    // Exactly two numbers are needed, so [1, 2, 3] is refused rather than cut short.
    if (!value->is_array() || value->size() != 2 || !(*value)[0].is_number() || !(*value)[1].is_number()) {
        Warn(key, "must be [x, y], got " + value->dump() + "; kept as it was");
        return false;
    }
    const double x = (*value)[0].get<double>();
    const double y = (*value)[1].get<double>();
    // Both coordinates are checked before the field is written, so one bad coordinate keeps both
    // old values.
    if (!std::isfinite(x) || !std::isfinite(y)) {
        Warn(key, "must hold finite numbers; kept as it was");
        return false;
    }
    // Clamps as double before narrowing, so that a value such as 1e300 becomes the limit instead
    // of exceeding what a float can hold.
    const double cx = std::clamp(x, static_cast<double>(min), static_cast<double>(max));
    const double cy = std::clamp(y, static_cast<double>(min), static_cast<double>(max));
    if (cx != x || cy != y) {
        Warn(key, "= " + value->dump() + " is outside " + std::to_string(min) + ".." + std::to_string(max) +
                      "; clamped");
    }
    field = {static_cast<float>(cx), static_cast<float>(cy)};
    return true;
}

const nlohmann::json* JsonFieldReader::Object(const char* key) const {
    const nlohmann::json* value = Find(key);
    // A missing key returns null without a log line; only a present value of the wrong type is
    // reported.
    if (value != nullptr && !value->is_object()) {
        Warn(key, "must be an object, got " + value->dump() + "; skipped");
        return nullptr;
    }
    return value;
}

const nlohmann::json* JsonFieldReader::Array(const char* key) const {
    const nlohmann::json* value = Find(key);
    if (value != nullptr && !value->is_array()) {
        Warn(key, "must be an array, got " + value->dump() + "; skipped");
        return nullptr;
    }
    return value;
}

bool JsonFieldReader::ParseColor(const nlohmann::json& value, Color& out) {
    if (value.is_string()) {
        return Color::TryParseHex(value.get_ref<const std::string&>(), out);
    }
    if (!value.is_array() || value.size() < 3 || value.size() > 4) {
        return false;
    }
    // Alpha starts at 1, so three channels give an opaque color: [1, 0.5, 0] becomes 1, 0.5, 0, 1.
    float channels[4] = {1, 1, 1, 1};
    for (std::size_t i = 0; i < value.size(); ++i) {
        if (!value[i].is_number()) {
            return false;
        }
        const double channel = value[i].get<double>();
        if (!std::isfinite(channel)) {
            return false;
        }
        // Clamping here is silent, unlike in Number: [255, 0, 0] reads as 1, 0, 0.
        channels[i] = static_cast<float>(std::clamp(channel, 0.0, 1.0));
    }
    // Written only once every channel has passed, so a refused array leaves `out` as it was.
    out = {channels[0], channels[1], channels[2], channels[3]};
    return true;
}
