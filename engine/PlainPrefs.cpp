// The plain preference store over SQLite. Keys and values only ever travel as bound parameters.
#include "engine/PlainPrefs.h"

#include <sqlite3.h>

#include <charconv>
#include <cmath>
#include <limits>

#include "engine/Log.h"

namespace {

// Keeps int, float and string preferences in an SQLite table, with a map of unsaved changes in
// front of it. The setters and DeleteKey touch only that map; Flush writes all of it in one
// transaction, and the destructor tries this a last time. Reads ask the map first and the table
// second, so a caller sees its own changes before they are saved. A key that is absent or holds
// another kind gives the caller's default.
constexpr const char* WHAT = "Plain prefs";

constexpr const char* SELECT_SQL = "SELECT kind, value FROM prefs WHERE key = ?1";
constexpr const char* UPSERT_SQL = "INSERT OR REPLACE INTO prefs (key, kind, value) VALUES (?1, ?2, ?3)";
constexpr const char* DELETE_SQL = "DELETE FROM prefs WHERE key = ?1";

// `value` has no declared type, so SQLite keeps each value as the integer, real or text it was
// given and the shell shows it as such.
PrefsDatabase::Table PrefsTable() {
    // The kinds in the CHECK have to match KindName, or SQLite refuses the row and the flush
    // fails.
    return {PlainPrefs::TABLE_NAME,
            "CREATE TABLE IF NOT EXISTS prefs ("
            "key TEXT PRIMARY KEY NOT NULL, "
            "kind TEXT NOT NULL CHECK (kind IN ('int', 'float', 'string')), "
            "value) WITHOUT ROWID",
            {"key", "kind", "value"}};
}

// The index is that of the Value variant, so the names must keep the order of its alternatives. A
// different order would label stored rows with the wrong kind.
const char* KindName(std::size_t index) {
    static constexpr const char* names[] = {"int", "float", "string"};
    return names[index];
}

std::string Quoted(std::string_view key) {
    return "'" + std::string(key) + "'";
}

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

PlainPrefs::PlainPrefs(const std::filesystem::path& userDir, int busyTimeoutMs)
    : db_(userDir / FILE_NAME, PrefsTable(), PrefsDatabase::Durability::NORMAL, busyTimeoutMs, WHAT) {
    db_.EnsureOpen();
}

PlainPrefs::~PlainPrefs() {
    // The body runs before the members are destroyed, so db_ can still be written here.
    if (!pending_.empty() && !Flush()) {
        Log::Error(std::string(WHAT) + ": " + std::to_string(pending_.size()) +
                   " unsaved values are lost at close");
    }
}

// Kinds are not converted: a key set as the float 2.0 gives the default here, with one warning.
// GetFloat and GetString work the same way.
int PlainPrefs::GetInt(std::string_view key, int defaultValue) const {
    const std::optional<Value> value = Read(key);
    if (!value) {
        return defaultValue;
    }
    if (const int* stored = std::get_if<int>(&*value)) {
        return *stored;
    }
    WarnOnce(key, std::string("holds a ") + KindName(value->index()) + ", not an int");
    return defaultValue;
}

float PlainPrefs::GetFloat(std::string_view key, float defaultValue) const {
    const std::optional<Value> value = Read(key);
    if (!value) {
        return defaultValue;
    }
    if (const float* stored = std::get_if<float>(&*value)) {
        return *stored;
    }
    WarnOnce(key, std::string("holds a ") + KindName(value->index()) + ", not a float");
    return defaultValue;
}

std::string PlainPrefs::GetString(std::string_view key, std::string_view defaultValue) const {
    const std::optional<Value> value = Read(key);
    if (!value) {
        return std::string(defaultValue);
    }
    if (const std::string* stored = std::get_if<std::string>(&*value)) {
        return *stored;
    }
    WarnOnce(key, std::string("holds a ") + KindName(value->index()) + ", not a string");
    return std::string(defaultValue);
}

// True for a value of whatever kind, saved or not. A pending deletion counts as absent, and so
// does a stored row that ReadStored rejects.
bool PlainPrefs::HasKey(std::string_view key) const {
    return Read(key).has_value();
}

void PlainPrefs::SetInt(std::string_view key, int value) {
    pending_.insert_or_assign(std::string(key), value);
}

void PlainPrefs::SetFloat(std::string_view key, float value) {
    // SQLite stores a bound NaN as NULL, which ReadStored would later reject. The key keeps its
    // earlier value.
    if (std::isnan(value)) {
        Log::Warning(std::string(WHAT) + ": refused a NaN for key " + Quoted(key));
        return;
    }
    pending_.insert_or_assign(std::string(key), value);
}

void PlainPrefs::SetString(std::string_view key, std::string_view value) {
    pending_.insert_or_assign(std::string(key), std::string(value));
}

void PlainPrefs::DeleteKey(std::string_view key) {
    // The empty value marks a deletion. Merely erasing the map entry would let Read find the old
    // row again.
    pending_.insert_or_assign(std::string(key), std::nullopt);
}

bool PlainPrefs::Flush() {
    if (pending_.empty()) {
        return true;
    }
    // The map is cleared only after the transaction succeeds. After a failure all changes stay
    // pending, and writing them again is harmless because each statement sets or removes a whole
    // row.
    if (!db_.RunTransaction([this] { return WritePending(); })) {
        Log::Error(std::string(WHAT) + ": flush failed; " + std::to_string(pending_.size()) +
                   " values are kept for the next flush");
        return false;
    }
    pending_.clear();
    return true;
}

// Stops at the first key that fails and returns false, which tells RunTransaction that the batch
// did not go through.
bool PlainPrefs::WritePending() {
    for (const auto& [key, value] : pending_) {
        PrefsDatabase::StatementUse statement = db_.Statement(value ? UPSERT_SQL : DELETE_SQL);
        if (!statement) {
            return false;
        }
        sqlite3_stmt* s = statement.get();
        // SQLITE_STATIC means SQLite keeps the pointer without copying, so the bytes must outlive
        // the step. They belong to pending_, which does not change during this loop.
        sqlite3_bind_text(s, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
        if (value) {
            sqlite3_bind_text(s, 2, KindName(value->index()), -1, SQLITE_STATIC);
            if (const int* i = std::get_if<int>(&*value)) {
                sqlite3_bind_int(s, 3, *i);
            } else if (const float* f = std::get_if<float>(&*value)) {
                sqlite3_bind_double(s, 3, ShellFriendlyDouble(*f));
            } else {
                const std::string& text = std::get<std::string>(*value);
                sqlite3_bind_text(s, 3, text.data(), static_cast<int>(text.size()), SQLITE_STATIC);
            }
        }
        // Neither statement returns rows, so SQLITE_DONE is the one successful result.
        if (db_.Step(s, "writing key " + Quoted(key)) != SQLITE_DONE) {
            return false;
        }
    }
    return true;
}

std::optional<PlainPrefs::Value> PlainPrefs::Read(std::string_view key) const {
    const auto found = pending_.find(key);
    if (found != pending_.end()) {
        // May be empty for a pending deletion; returning it here keeps the stored row hidden.
        return found->second;
    }
    return ReadStored(key);
}

std::optional<PlainPrefs::Value> PlainPrefs::ReadStored(std::string_view key) const {
    PrefsDatabase::StatementUse statement = db_.Statement(SELECT_SQL);
    if (!statement) {
        return std::nullopt;
    }
    sqlite3_stmt* s = statement.get();
    sqlite3_bind_text(s, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    // A missing row and a failed read both count as absent.
    if (db_.Step(s, "reading key " + Quoted(key)) != SQLITE_ROW) {
        return std::nullopt;
    }
    // The file can be edited by hand, so a row is only believed when its value fits its kind.
    const auto* kindText = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
    const std::string_view kind = kindText != nullptr ? kindText : "";
    // Asked before the value is read, since reading a column can convert it and leave its type
    // undefined.
    const int type = sqlite3_column_type(s, 1);
    if (kind == "int" && type == SQLITE_INTEGER) {
        const sqlite3_int64 stored = sqlite3_column_int64(s, 1);
        // A hand-written 3000000000 does not fit an int, so it falls through to the warning
        // instead of being cut to a wrong number.
        if (stored >= std::numeric_limits<int>::min() && stored <= std::numeric_limits<int>::max()) {
            return Value(static_cast<int>(stored));
        }
    } else if (kind == "float" && (type == SQLITE_FLOAT || type == SQLITE_INTEGER)) {
        // Integers are accepted too, because a 2 typed by hand is stored as one.
        return Value(static_cast<float>(sqlite3_column_double(s, 1)));
    } else if (kind == "string" && type == SQLITE_TEXT) {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(s, 1));
        if (text == nullptr) {
            return Value(std::string());
        }
        // The byte count is taken after the text, as SQLite advises, and keeps strings with
        // embedded zero bytes whole.
        return Value(std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(s, 1))));
    }
    WarnOnce(key, "holds a value that does not fit its kind");
    return std::nullopt;
}

void PlainPrefs::WarnOnce(std::string_view key, const std::string& problem) const {
    // The insert succeeds once per key, so later problems with that key stay silent for the life
    // of this object.
    if (warnedKeys_.insert(std::string(key)).second) {
        Log::Warning(std::string(WHAT) + ": key " + Quoted(key) + " " + problem + "; reading the default");
    }
}
