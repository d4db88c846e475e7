// How the plain store lays a value in its table: the kind by name and the value as the integer,
// real or text it is, so that `sqlite3 prefs.db 'select * from prefs'` shows it plainly.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "engine/storage/PrefsDatabase.h"

class PlainPrefsCodec {
public:
    using Value = std::variant<int, float, std::string>;
    // Nullopt for a row whose value does not fit its kind (edited by hand): it reads as absent.
    using Stored = std::optional<Value>;

    static constexpr const char* WHAT = "Plain prefs";
    static constexpr const char* TABLE_NAME = "prefs";
    static constexpr PrefsDatabase::Durability DURABILITY = PrefsDatabase::Durability::NORMAL;

    static PrefsDatabase::Table Table();
    static SqlText SelectAll();
    static Stored Load(sqlite3_stmt* row);

    std::optional<Value> Read(std::string_view key, const Stored& stored, const char*& problem) const;
    const char* CannotWrite() const { return nullptr; }
    bool Write(PrefsDatabase& db, const std::string& key, const Value& value, const Stored* replaced,
               Stored& written) const;
    bool Delete(PrefsDatabase& db, const std::string& key) const;
};
