// One SQLite file of a preference store: opened in WAL mode, checked, moved aside when damaged,
// with cached prepared statements and one-transaction batches. Used by PlainPrefs and ProtectedPrefs.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

class PrefsDatabase {
public:
    // The one table a store keeps; a file whose table has other columns is treated as damaged.
    struct Table {
        std::string name;
        std::string createSql;  // CREATE TABLE IF NOT EXISTS ...
        std::vector<std::string> columns;
    };

    // NORMAL survives a crash of the game (WAL); FULL also survives a power cut after the commit.
    enum class Durability { NORMAL, FULL };

    // Resets and unbinds a cached statement when the caller is done with it.
    struct StatementReset {
        void operator()(sqlite3_stmt* statement) const;
    };
    using StatementUse = std::unique_ptr<sqlite3_stmt, StatementReset>;

    // `what` names the store in log lines ("Plain prefs"). Nothing is opened until EnsureOpen.
    PrefsDatabase(std::filesystem::path file, Table table, Durability durability, int busyTimeoutMs,
                  std::string what);
    ~PrefsDatabase();
    PrefsDatabase(const PrefsDatabase&) = delete;
    PrefsDatabase& operator=(const PrefsDatabase&) = delete;

    // Opens the file when it is not open yet. A file that is not a sound database with our table
    // is moved aside to "<file>.corrupt-<time>" (its -wal and -shm beside it) and a fresh one is
    // made. Returns false (logged) when no database could be opened; a later call tries again.
    bool EnsureOpen();

    // The cached prepared statement for `sql`, reset and unbound when the returned handle goes.
    // `sql` must be a string with static storage: the cache is keyed by its address.
    // Empty (logged) when the database is not open or the statement does not prepare.
    StatementUse Statement(const char* sql);

    // Runs `work` between BEGIN IMMEDIATE and COMMIT. Any failure (of `work`, which returns false,
    // or of SQLite) rolls the whole batch back and returns false; nothing is ever half applied.
    bool RunTransaction(const std::function<bool()>& work);

    // Steps a statement to its next row: SQLITE_ROW, SQLITE_DONE, or an error that is logged.
    int Step(sqlite3_stmt* statement, std::string_view doing);
    void LogError(std::string_view doing, int rc) const;

    const std::filesystem::path& File() const { return file_; }

private:
    enum class OpenResult { OPENED, DAMAGED, FAILED };

    OpenResult TryOpen();
    OpenResult Configure();
    OpenResult CheckTable();
    void SetLeaveFilesOnClose(bool leave);
    bool ExecSimple(const char* sql, std::string_view doing);
    bool MoveAside(const std::string& reason);
    void Close();

    std::filesystem::path file_;
    Table table_;
    Durability durability_;
    int busyTimeoutMs_;
    std::string what_;
    sqlite3* db_ = nullptr;
    std::unordered_map<const char*, sqlite3_stmt*> statements_;
};
