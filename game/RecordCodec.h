// How a record is laid out in a key-value store: keys spliced from record name, class, field type
// and field name; lists, maps and nested records spread over several keys. The two store managers
// derive from it and supply the store and the few places where their layouts differ.
#pragma once

#include <limits>
#include <map>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/Log.h"
#include "game/RecordField.h"
#include "game/StoredDateTime.h"

// Store must provide, as static members: SetInt/GetInt, SetFloat/GetFloat, SetString/GetString,
// SetBool/GetBool (its own encoding of booleans), CountKey(key), ListElementKey(key, i) and Flush().
template <class Store>
class RecordCodec {
public:
    // More elements than this in one stored list or map can only come from a damaged save; the
    // rest is not read, so a bad count cannot make the game allocate without bound.
    static constexpr int MAX_STORED_ELEMENTS = 100000;

    template <class R, class T>
    static std::string GetSplicingName(const std::string& keyName, const RecordField<R, T>& field) {
        return keyName + "_" + TypeName<R>() + "_" + StoredTypeName<T>() + "_" + field.name;
    }

    // Writes every field of `data` under `keyName`, then commits them together.
    template <StoredRecord R>
    static void SaveData(const R& data, const std::string& keyName) {
        SaveFields(data, keyName);
        Store::Flush();
    }

    template <class T>
    static void SaveValue(const T& value, const std::string& saveKeyName) {
        if constexpr (std::is_same_v<T, int>) {
            Store::SetInt(saveKeyName, value);
        } else if constexpr (std::is_same_v<T, bool>) {
            Store::SetBool(saveKeyName, value);
        } else if constexpr (std::is_same_v<T, float>) {
            Store::SetFloat(saveKeyName, value);
        } else if constexpr (std::is_same_v<T, std::string>) {
            Store::SetString(saveKeyName, value);
        } else if constexpr (std::is_same_v<T, CustomDateTime::DateTime>) {
            Store::SetString(saveKeyName, StoredDateTime::Format(value));
        } else if constexpr (IsStoredList<T>::value) {
            Store::SetInt(Store::CountKey(saveKeyName), static_cast<int>(value.size()));
            for (std::size_t i = 0; i < value.size(); ++i) {
                SaveValue(value[i], Store::ListElementKey(saveKeyName, static_cast<int>(i)));
            }
        } else if constexpr (IsStoredMap<T>::value) {
            Store::SetInt(Store::CountKey(saveKeyName), static_cast<int>(value.size()));
            int i = 0;
            for (const auto& [key, entry] : value) {
                SaveValue(key, MapKeyKey(saveKeyName, i));
                SaveValue(entry, MapValueKey(saveKeyName, i));
                ++i;
            }
        } else {
            SaveFields(value, saveKeyName);
        }
    }

    // A new R: its constructor runs, then every field is overwritten with what is stored, so a
    // field that is absent ends as the absent-value default (0, false, empty, the minimum date).
    template <StoredRecord R>
    static R LoadData(const std::string& keyName) {
        R data{};
        ForEachField<R>([&](const auto& field) {
            using T = typename std::decay_t<decltype(field)>::Type;
            field.Of(data) = ReadValue<T>(GetSplicingName(keyName, field));
        });
        return data;
    }

    template <class T>
    static T ReadValue(const std::string& key) {
        if constexpr (std::is_same_v<T, int>) {
            return Store::GetInt(key);
        } else if constexpr (std::is_same_v<T, bool>) {
            return Store::GetBool(key);
        } else if constexpr (std::is_same_v<T, float>) {
            return Store::GetFloat(key);
        } else if constexpr (std::is_same_v<T, std::string>) {
            return Store::GetString(key);
        } else if constexpr (std::is_same_v<T, CustomDateTime::DateTime>) {
            return StoredDateTime::Parse(Store::GetString(key));
        } else if constexpr (IsStoredList<T>::value) {
            T list;
            const int count = ReadCount(key);
            list.reserve(static_cast<std::size_t>(count));
            for (int i = 0; i < count; ++i) {
                list.push_back(ReadValue<typename T::value_type>(Store::ListElementKey(key, i)));
            }
            return list;
        } else if constexpr (IsStoredMap<T>::value) {
            T map;
            const int count = ReadCount(key);
            for (int i = 0; i < count; ++i) {
                // A key stored twice (a damaged save) keeps its later value.
                map[ReadValue<typename T::key_type>(MapKeyKey(key, i))] =
                    ReadValue<typename T::mapped_type>(MapValueKey(key, i));
            }
            return map;
        } else {
            return LoadData<T>(key);
        }
    }

private:
    template <StoredRecord R>
    static void SaveFields(const R& data, const std::string& keyName) {
        ForEachField<R>(
            [&](const auto& field) { SaveValue(field.Of(data), GetSplicingName(keyName, field)); });
    }

    static std::string MapKeyKey(const std::string& key, int i) { return key + "_key_" + std::to_string(i); }
    static std::string MapValueKey(const std::string& key, int i) {
        return key + "_value_" + std::to_string(i);
    }

    static int ReadCount(const std::string& key) {
        const std::string countKey = Store::CountKey(key);
        const int count = Store::GetInt(countKey);
        if (count < 0) {
            Log::Warning("Saved count under " + countKey + " is negative (" + std::to_string(count) +
                         "); reading it as empty");
            return 0;
        }
        if (count > MAX_STORED_ELEMENTS) {
            Log::Warning("Saved count under " + countKey + " is " + std::to_string(count) +
                         ", more than any save holds; reading the first " +
                         std::to_string(MAX_STORED_ELEMENTS));
            return MAX_STORED_ELEMENTS;
        }
        return count;
    }
};
