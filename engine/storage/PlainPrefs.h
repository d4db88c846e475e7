// The plain preference store: typed values by key in "prefs.db" (SQLite, WAL) in the user folder,
// readable with the sqlite3 shell: `sqlite3 prefs.db 'select * from prefs'`.
#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <variant>

#include "engine/storage/PrefsDatabase.h"

// The table is read once when the store opens; reads are then served from memory and never touch
// the disk. Writes collect in memory until Flush, which commits them as one transaction: a record
// saved key by key and then flushed is either wholly on disk or not at all. Reads see the writes
// that are not flushed yet. Nothing throws: SQLite failures are logged, and Flush then gives false
// while keeping the writes for the next Flush. Changes made to the file by another program while
// the store is open are not seen. Main thread only.
class PlainPrefs {
public:
    static constexpr const char* FILE_NAME = "prefs.db";
    static constexpr const char* TABLE_NAME = "prefs";
    // How long a write waits for a lock held by another process before Flush gives up.
    static constexpr int DEFAULT_BUSY_TIMEOUT_MS = 250;

    explicit PlainPrefs(const std::filesystem::path& userDir, int busyTimeoutMs = DEFAULT_BUSY_TIMEOUT_MS);
    // Commits what is still pending (a failure is logged; the writes are then lost).
    ~PlainPrefs();
    PlainPrefs(const PlainPrefs&) = delete;
    PlainPrefs& operator=(const PlainPrefs&) = delete;

    // A key that is absent, holds another kind or a value that does not fit the kind reads as
    // the default (the last two with a warning naming the key).
    int GetInt(std::string_view key, int defaultValue = 0) const;
    float GetFloat(std::string_view key, float defaultValue = 0.0f) const;
    std::string GetString(std::string_view key, std::string_view defaultValue = {}) const;
    // True when the key holds a value of some kind that reads back.
    bool HasKey(std::string_view key) const;

    void SetInt(std::string_view key, int value);
    // NaN cannot be stored by SQLite: it is refused with a warning and the old value stays.
    void SetFloat(std::string_view key, float value);
    void SetString(std::string_view key, std::string_view value);
    void DeleteKey(std::string_view key);

    // Commits every write since the last successful Flush as one transaction. On failure the
    // writes stay pending (and visible to reads) so that the next Flush retries them.
    bool Flush();
    bool HasPendingWrites() const { return !pending_.empty(); }

    const std::filesystem::path& DatabasePath() const { return db_.File(); }

private:
    using Value = std::variant<int, float, std::string>;

    bool LoadCommitted();
    std::optional<Value> Read(std::string_view key) const;
    void WarnOnce(std::string_view key, const std::string& problem) const;
    bool WritePending();
    void ApplyPendingToCommitted();

    PrefsDatabase db_;
    // What the file holds, read when it opened; false until a load succeeded (Flush retries it).
    bool loaded_ = false;
    std::map<std::string, Value, std::less<>> committed_;
    // Rows whose value does not fit their kind (edited by hand): they read as absent.
    std::set<std::string, std::less<>> unreadable_;
    // A key mapped to nullopt is deleted by the next Flush.
    std::map<std::string, std::optional<Value>, std::less<>> pending_;
    mutable std::set<std::string, std::less<>> warnedKeys_;
};
