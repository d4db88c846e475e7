// One stored field of a record: its name and its member. Every record lists its fields once, in
// declaration order, as the tuple returned by its static Fields(); saving, loading and the
// configuration operations all walk that one table.
#pragma once

#include <map>
#include <string>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/TypeName.h"
#include "framework/CustomDateTime.h"

template <class R, class T>
struct RecordField {
    using Record = R;
    using Type = T;

    const char* name;
    T R::*member;

    T& Of(R& record) const { return record.*member; }
    const T& Of(const R& record) const { return record.*member; }
};

// Deduces the record and field type from the member pointer: Field("coinNum", &Sensitive::coinNum).
template <class R, class T>
constexpr RecordField<R, T> Field(const char* name, T R::*member) {
    return RecordField<R, T>{name, member};
}

// Calls `visit` with each field of R in declaration order.
template <class R, class F>
constexpr void ForEachField(F&& visit) {
    std::apply([&visit](const auto&... field) { (visit(field), ...); }, R::Fields());
}

template <class T>
struct IsStoredList : std::false_type {};
template <class T>
struct IsStoredList<std::vector<T>> : std::true_type {};

template <class T>
struct IsStoredMap : std::false_type {};
template <class K, class V>
struct IsStoredMap<std::map<K, V>> : std::true_type {};

// A class whose fields are stored one by one under its own key (it has a Fields() table).
template <class T>
concept StoredRecord = requires {
    T::Fields();
};

// The type name a storage key carries for a field of type T. These names are part of the save
// format and must never change: "Int32", "Boolean", "Single", "String", "DateTime", "List`1",
// "Dictionary`2", and a nested record's own class name.
template <class T>
std::string StoredTypeName() {
    if constexpr (std::is_same_v<T, int>) {
        return "Int32";
    } else if constexpr (std::is_same_v<T, bool>) {
        return "Boolean";
    } else if constexpr (std::is_same_v<T, float>) {
        return "Single";
    } else if constexpr (std::is_same_v<T, std::string>) {
        return "String";
    } else if constexpr (std::is_same_v<T, CustomDateTime::DateTime>) {
        return "DateTime";
    } else if constexpr (IsStoredList<T>::value) {
        return "List`1";
    } else if constexpr (IsStoredMap<T>::value) {
        return "Dictionary`2";
    } else {
        static_assert(StoredRecord<T>, "a stored field is a value, a list, a map or a record");
        return TypeName<T>();
    }
}
