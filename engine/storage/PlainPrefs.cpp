// The plain preference store over SQLite. Keys and values only ever travel as bound parameters.
#include "engine/storage/PlainPrefs.h"

#include <sqlite3.h>

#include <charconv>
#include <cmath>
#include <limits>

#include "engine/core/Log.h"

namespace {

constexpr const char* WHAT = "Plain prefs";

constexpr const char* SELECT_ALL_SQL = "SELECT key, kind, value FROM prefs";
constexpr const char* UPSERT_SQL = "INSERT OR REPLACE INTO prefs (key, kind, value) VALUES (?1, ?2, ?3)";
constexpr const char* DELETE_SQL = "DELETE FROM prefs WHERE key = ?1";

// `value` has no declared type, so SQLite keeps each value as the integer, real or text it was
// given and the shell shows it as such.
PrefsDatabase::Table PrefsTable() {
    return {PlainPrefs::TABLE_NAME,
            "CREATE TABLE IF NOT EXISTS prefs ("
            "key TEXT PRIMARY KEY NOT NULL, "
            "kind TEXT NOT NULL CHECK (kind IN ('int', 'float', 'string')), "
            "value) WITHOUT ROWID",
            {"key", "kind", "value"}};
}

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
    LoadCommitted();
}

PlainPrefs::~PlainPrefs() {
    if (!pending_.empty() && !Flush()) {
        Log::Error(std::string(WHAT) + ": " + std::to_string(pending_.size()) +
                   " unsaved values are lost at close");
    }
}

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

bool PlainPrefs::HasKey(std::string_view key) const {
    return Read(key).has_value();
}

void PlainPrefs::SetInt(std::string_view key, int value) {
    pending_.insert_or_assign(std::string(key), value);
}

void PlainPrefs::SetFloat(std::string_view key, float value) {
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
    pending_.insert_or_assign(std::string(key), std::nullopt);
}

bool PlainPrefs::Flush() {
    if (pending_.empty()) {
        return true;
    }
    // Without the stored values in memory a successful flush would leave reads of the other keys
    // at their defaults, so the load must come first.
    if (!LoadCommitted() || !db_.RunTransaction([this] { return WritePending(); })) {
        Log::Error(std::string(WHAT) + ": flush failed; " + std::to_string(pending_.size()) +
                   " values are kept for the next flush");
        return false;
    }
    ApplyPendingToCommitted();
    return true;
}

bool PlainPrefs::WritePending() {
    for (const auto& [key, value] : pending_) {
        PrefsDatabase::StatementUse statement = db_.Statement(value ? UPSERT_SQL : DELETE_SQL);
        if (!statement) {
            return false;
        }
        sqlite3_stmt* s = statement.get();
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
        if (db_.Step(s, "writing key " + Quoted(key)) != SQLITE_DONE) {
            return false;
        }
    }
    return true;
}

void PlainPrefs::ApplyPendingToCommitted() {
    for (auto& [key, value] : pending_) {
        unreadable_.erase(key);
        if (value) {
            committed_.insert_or_assign(key, std::move(*value));
        } else {
            committed_.erase(key);
        }
    }
    pending_.clear();
}

bool PlainPrefs::LoadCommitted() {
    if (loaded_) {
        return true;
    }
    if (!db_.EnsureOpen()) {
        return false;
    }
    PrefsDatabase::StatementUse statement = db_.Statement(SELECT_ALL_SQL);
    if (!statement) {
        return false;
    }
    sqlite3_stmt* s = statement.get();
    std::map<std::string, Value, std::less<>> rows;
    std::set<std::string, std::less<>> unreadable;
    int rc = SQLITE_ERROR;
    while ((rc = db_.Step(s, "loading the stored values")) == SQLITE_ROW) {
        const auto* keyText = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
        std::string key(keyText != nullptr ? keyText : "",
                        static_cast<std::size_t>(sqlite3_column_bytes(s, 0)));
        // The file can be edited by hand, so a row is only believed when its value fits its kind.
        const auto* kindText = reinterpret_cast<const char*>(sqlite3_column_text(s, 1));
        const std::string_view kind = kindText != nullptr ? kindText : "";
        const int type = sqlite3_column_type(s, 2);
        if (kind == "int" && type == SQLITE_INTEGER) {
            const sqlite3_int64 stored = sqlite3_column_int64(s, 2);
            if (stored >= std::numeric_limits<int>::min() && stored <= std::numeric_limits<int>::max()) {
                rows.emplace(std::move(key), static_cast<int>(stored));
                continue;
            }
        } else if (kind == "float" && (type == SQLITE_FLOAT || type == SQLITE_INTEGER)) {
            rows.emplace(std::move(key), static_cast<float>(sqlite3_column_double(s, 2)));
            continue;
        } else if (kind == "string" && type == SQLITE_TEXT) {
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(s, 2));
            rows.emplace(std::move(key), std::string(text != nullptr ? text : "",
                                                     static_cast<std::size_t>(sqlite3_column_bytes(s, 2))));
            continue;
        }
        unreadable.insert(std::move(key));
    }
    if (rc != SQLITE_DONE) {
        return false;
    }
    committed_ = std::move(rows);
    unreadable_ = std::move(unreadable);
    loaded_ = true;
    return true;
}

std::optional<PlainPrefs::Value> PlainPrefs::Read(std::string_view key) const {
    if (const auto found = pending_.find(key); found != pending_.end()) {
        return found->second;
    }
    if (const auto found = committed_.find(key); found != committed_.end()) {
        return found->second;
    }
    if (unreadable_.contains(key)) {
        WarnOnce(key, "holds a value that does not fit its kind");
    }
    return std::nullopt;
}

void PlainPrefs::WarnOnce(std::string_view key, const std::string& problem) const {
    if (warnedKeys_.insert(std::string(key)).second) {
        Log::Warning(std::string(WHAT) + ": key " + Quoted(key) + " " + problem + "; reading the default");
    }
}
