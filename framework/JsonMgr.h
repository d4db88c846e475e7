// Reads JSON data into records. Keys map to fields of the same name, enumerations are
// integers. Malformed or hostile input (bad syntax, deep nesting, too many entries, a number out
// of its field's range, a wrong type) is logged and yields an empty record, never a crash.
#pragma once

#include <nlohmann/json.hpp>

#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/Log.h"

class JsonMgr {
public:
    // Deeper documents are refused: every shipped record nests far less.
    static constexpr int MAX_DEPTH = 64;
    // No array of a data file holds more: the levels of one map file (the classic set has 1000),
    // the texts of one localization table (about 60).
    static constexpr std::size_t MAX_ENTRIES = 10000;
    // Values of one document, containers included (the classic set has about 85000). With the
    // text caps this keeps the tree of any accepted file to about 25 MB.
    static constexpr std::size_t MAX_VALUES = 300000;
    // Bytes of all the strings of one document, keys included (every shipped table together has
    // about 40 KB): the tree keeps a copy of each beside the text.
    static constexpr std::size_t MAX_STRING_BYTES = 4u * 1024u * 1024u;

    struct FieldError : std::runtime_error {
        using std::runtime_error::runtime_error;
    };

    // Reads the text asset at `path` through the asset cache and parses it into a new T.
    template <class T>
    static T LoadJson(const std::string& path);

    // Parses `text` into a new T; `what` names the source in the log line of a refusal.
    template <class T>
    static T ParseJson(std::string_view text, std::string_view what) {
        std::optional<nlohmann::json> document = ParseDocument(text, what);
        if (!document) {
            return T{};
        }
        try {
            T value{};
            from_json(*document, value);
            return value;
        } catch (const std::exception& e) {
            Log::Error("JSON " + std::string(what) + " refused: " + e.what());
            return T{};
        }
    }

    // Parses in one pass with the limits above; an absent result has already been logged.
    static std::optional<nlohmann::json> ParseDocument(std::string_view text, std::string_view what);

    // Reads one field when the key is present and not null; absent keys leave the field as it is.
    template <class V>
    static void ReadField(const nlohmann::json& object, const char* key, V& field) {
        if (!object.is_object()) {
            throw FieldError("expected an object around \"" + std::string(key) + "\"");
        }
        auto it = object.find(key);
        if (it == object.end() || it->is_null()) {
            return;
        }
        ReadValue(*it, key, field);
    }

    template <class V>
    static void ReadValue(const nlohmann::json& value, const char* key, V& field) {
        if constexpr (std::is_same_v<V, bool>) {
            if (!value.is_boolean()) {
                throw FieldError(std::string("\"") + key + "\" is not a boolean");
            }
            field = value.get<bool>();
        } else if constexpr (std::is_enum_v<V>) {
            std::underlying_type_t<V> raw{};
            ReadValue(value, key, raw);
            field = static_cast<V>(raw);
        } else if constexpr (std::is_integral_v<V>) {
            field = ReadInteger<V>(value, key);
        } else if constexpr (std::is_floating_point_v<V>) {
            if (!value.is_number()) {
                throw FieldError(std::string("\"") + key + "\" is not a number");
            }
            const double number = value.get<double>();
            if (number > static_cast<double>(std::numeric_limits<V>::max()) ||
                number < -static_cast<double>(std::numeric_limits<V>::max())) {
                throw FieldError(std::string("\"") + key + "\" is out of range");
            }
            field = static_cast<V>(number);
        } else if constexpr (std::is_same_v<V, std::string>) {
            if (!value.is_string()) {
                throw FieldError(std::string("\"") + key + "\" is not a string");
            }
            field = value.get<std::string>();
        } else if constexpr (IsVector<V>::value) {
            if (!value.is_array()) {
                throw FieldError(std::string("\"") + key + "\" is not an array");
            }
            field.clear();
            field.reserve(value.size());
            for (const nlohmann::json& element : value) {
                typename V::value_type item{};
                ReadValue(element, key, item);
                field.push_back(std::move(item));
            }
        } else {
            // A nested record: it brings its own from_json.
            if (!value.is_object()) {
                throw FieldError(std::string("\"") + key + "\" is not an object");
            }
            from_json(value, field);
        }
    }

private:
    template <class V>
    struct IsVector : std::false_type {};
    template <class E, class A>
    struct IsVector<std::vector<E, A>> : std::true_type {};

    template <class V>
    static V ReadInteger(const nlohmann::json& value, const char* key) {
        if (value.is_number_unsigned()) {
            const auto number = value.get<std::uint64_t>();
            if (number > static_cast<std::uint64_t>(std::numeric_limits<V>::max())) {
                throw FieldError(std::string("\"") + key + "\" is out of range");
            }
            return static_cast<V>(number);
        }
        if (value.is_number_integer()) {
            const auto number = value.get<std::int64_t>();
            if constexpr (std::is_unsigned_v<V>) {
                if (number < 0) {
                    throw FieldError(std::string("\"") + key + "\" is out of range");
                }
            } else if (number < static_cast<std::int64_t>(std::numeric_limits<V>::min()) ||
                       number > static_cast<std::int64_t>(std::numeric_limits<V>::max())) {
                throw FieldError(std::string("\"") + key + "\" is out of range");
            }
            return static_cast<V>(number);
        }
        throw FieldError(std::string("\"") + key + "\" is not an integer");
    }
};

#include "engine/assets/TextAsset.h"
#include "framework/ResMgr.h"

template <class T>
T JsonMgr::LoadJson(const std::string& path) {
    const std::shared_ptr<TextAsset> text = ResMgr::Instance()->GetAssetCache<TextAsset>(path);
    if (text == nullptr) {
        return T{};
    }
    return ParseJson<T>(text->Text(), path);
}
