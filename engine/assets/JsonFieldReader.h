// Reads the fields of a component from a JSON object written by hand (object templates):
// unknown keys are ignored, a value of the wrong type is logged and skipped, numbers out of
// their range are logged and clamped. A field whose key is absent or null keeps its value.
#pragma once

#include <nlohmann/json.hpp>

#include <initializer_list>
#include <string>
#include <utility>

#include "engine/math/Color.h"
#include "engine/math/Vector2.h"

class JsonFieldReader {
public:
    // `owner` names the object in log lines, e.g. "ParticleSystem on Confetti".
    JsonFieldReader(const nlohmann::json& object, std::string owner);

    // False (and logged) when the value handed in is not an object; every read then skips.
    bool IsObject() const { return isObject; }
    const std::string& Owner() const { return owner; }

    // Each read returns true when the key was present and the field was set.
    bool Float(const char* key, float& field, float min, float max) const;
    bool Int(const char* key, int& field, int min, int max) const;
    bool Bool(const char* key, bool& field) const;
    bool String(const char* key, std::string& field) const;
    bool ColorValue(const char* key, Color& field) const;
    // [x, y]; each coordinate clamped to [min, max].
    bool Vector(const char* key, Vector2& field, float min, float max) const;
    // An enumeration written as one of `names`; an unknown name is logged and skipped.
    template <class E>
    bool Enum(const char* key, E& field, std::initializer_list<std::pair<const char*, E>> names) const {
        const nlohmann::json* value = Find(key);
        if (value == nullptr) {
            return false;
        }
        if (value->is_string()) {
            const std::string& text = value->get_ref<const std::string&>();
            for (const auto& [name, option] : names) {
                if (text == name) {
                    field = option;
                    return true;
                }
            }
        }
        Warn(key, "is not one of the known names (" + value->dump() + "); kept as it was");
        return false;
    }

    // The raw value under `key`, absent when the key is missing or null.
    const nlohmann::json* Find(const char* key) const;
    // The nested object or array under `key`; a value of another type is logged and absent.
    const nlohmann::json* Object(const char* key) const;
    const nlohmann::json* Array(const char* key) const;

    void Warn(const std::string& key, const std::string& problem) const;

    // "#RRGGBB", "#RRGGBBAA", or [r, g, b] / [r, g, b, a] with channels in 0..1 (clamped).
    static bool ParseColor(const nlohmann::json& value, Color& out);

private:
    // The number under `key`, rounded when `whole`, clamped to min..max with a warning; false
    // (logged) when the key holds something else.
    bool Number(const char* key, double min, double max, bool whole, double& out) const;

    const nlohmann::json& object;
    std::string owner;
    bool isObject;
};
