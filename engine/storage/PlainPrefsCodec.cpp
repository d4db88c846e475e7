// The plain store's rows over SQLite. Keys and values only ever travel as bound parameters.
#include "engine/storage/PlainPrefsCodec.h"

#include <sqlite3.h>

#include <charconv>
#include <cmath>
#include <limits>

#include "engine/storage/PrefsKind.h"

namespace {

constexpr SqlText SELECT_ALL_SQL = "SELECT key, kind, value FROM prefs";
constexpr SqlText UPSERT_SQL = "INSERT OR REPLACE INTO prefs (key, kind, value) VALUES (?1, ?2, ?3)";
constexpr SqlText DELETE_SQL = "DELETE FROM prefs WHERE key = ?1";

// A float widened as it is would show in the shell as 0.300000011920929; the double nearest to
// its shortest decimal form shows as 0.3. That double is only used when it narrows back to the
// very same float, so what is read is always exactly what was written.
double ShellFriendlyDouble(float value) {
    const double widened = value;
    if (!std::isfinite(value)) {
        return widened;
    }
    char buffer[32];
    const auto written = std::to_chars(buffer, buffer + sizeof buffer, value);
    double parsed = 0.0;
    const auto read = std::from_chars(buffer, written.ptr, parsed);
    if (written.ec != std::errc() || read.ec != std::errc() || static_cast<float>(parsed) != value) {
        return widened;
    }
    return parsed;
}

}  // namespace

// `value` has no declared type, so SQLite keeps each value as the integer, real or text it was
// given and the shell shows it as such.
PrefsDatabase::Table PlainPrefsCodec::Table() {
    return {TABLE_NAME,
            "CREATE TABLE IF NOT EXISTS prefs ("
            "key TEXT PRIMARY KEY NOT NULL, "
            "kind TEXT NOT NULL CHECK (kind IN ('int', 'float', 'string')), "
            "value) WITHOUT ROWID",
            {"key", "kind", "value"},
            {}};
}

SqlText PlainPrefsCodec::SelectAll() {
    return SELECT_ALL_SQL;
}

PlainPrefsCodec::Stored PlainPrefsCodec::Load(sqlite3_stmt* row) {
    // The file can be edited by hand, so a row is only believed when its value fits its kind.
    const auto* kindText = reinterpret_cast<const char*>(sqlite3_column_text(row, 1));
    const std::string_view kind = kindText != nullptr ? kindText : "";
    const int type = sqlite3_column_type(row, 2);
    if (kind == "int" && type == SQLITE_INTEGER) {
        const sqlite3_int64 stored = sqlite3_column_int64(row, 2);
        if (stored >= std::numeric_limits<int>::min() && stored <= std::numeric_limits<int>::max()) {
            return static_cast<int>(stored);
        }
    } else if (kind == "float" && (type == SQLITE_FLOAT || type == SQLITE_INTEGER)) {
        return static_cast<float>(sqlite3_column_double(row, 2));
    } else if (kind == "string" && type == SQLITE_TEXT) {
        return PrefsDatabase::ColumnText(row, 2);
    }
    return std::nullopt;
}

std::optional<PlainPrefsCodec::Value> PlainPrefsCodec::Read(std::string_view, const Stored& stored,
                                                            const char*& problem) const {
    if (!stored) {
        problem = "holds a value that does not fit its kind; reading the default";
    }
    return stored;
}

bool PlainPrefsCodec::Write(PrefsDatabase& db, const std::string& key, const Value& value, const Stored*,
                            Stored& written) const {
    PrefsDatabase::StatementUse statement = db.Statement(UPSERT_SQL);
    if (!statement) {
        return false;
    }
    sqlite3_stmt* s = statement.get();
    sqlite3_bind_text(s, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    sqlite3_bind_text(s, 2, PrefsKind::NameOf(value), -1, SQLITE_STATIC);
    if (const int* i = std::get_if<int>(&value)) {
        sqlite3_bind_int(s, 3, *i);
    } else if (const float* f = std::get_if<float>(&value)) {
        sqlite3_bind_double(s, 3, ShellFriendlyDouble(*f));
    } else {
        const std::string& text = std::get<std::string>(value);
        sqlite3_bind_text(s, 3, text.data(), static_cast<int>(text.size()), SQLITE_STATIC);
    }
    if (db.Step(s, "writing key " + PrefsDatabase::QuotedKey(key)) != SQLITE_DONE) {
        return false;
    }
    written = value;
    return true;
}

bool PlainPrefsCodec::Delete(PrefsDatabase& db, const std::string& key) const {
    PrefsDatabase::StatementUse statement = db.Statement(DELETE_SQL);
    if (!statement) {
        return false;
    }
    sqlite3_bind_text(statement.get(), 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    return db.Step(statement.get(), "writing key " + PrefsDatabase::QuotedKey(key)) == SQLITE_DONE;
}
