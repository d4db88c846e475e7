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

#include "engine/storage/SqlText.h"

struct sqlite3;
struct sqlite3_stmt;

class PrefsDatabase {
public:
    // The table a store keeps, and any tables beside it; a file whose tables have other columns
    // is treated as damaged.
    struct Shape {
        std::string name;
        std::vector<std::string> columns;
    };
    struct Table {
        std::string name;
        std::string createSql;  // CREATE TABLE IF NOT EXISTS ..., one statement per table
        std::vector<std::string> columns;
        std::vector<Shape> others;
    };

    // What the first open found in the store's place.
    enum class Found {
        NOTHING,     // no file: a fresh one was made
        DATABASE,    // a sound database, opened as it was
        EMPTY_FILE,  // a file of no bytes (never one of ours): kept aside, a fresh one made
        DAMAGED,     // not a sound database of our tables: kept aside, a fresh one made
        UNREADABLE,  // it could not be opened at all (locked, no permission, ...): left as it is
    };
    struct OpenReport {
        Found found = Found::UNREADABLE;
        std::filesystem::path keptAside;  // EMPTY_FILE, DAMAGED: where the file went
        std::string problem;              // UNREADABLE: why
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

    // Opens the file when it is not open yet. A file that is empty or not a sound database with
    // our tables is moved aside to "<file>.corrupt-<time>" (its -wal and -shm beside it) and a
    // fresh one is made. Returns false (logged) when no database could be opened; a later call
    // tries again.
    bool EnsureOpen();
    // What the first EnsureOpen found; UNREADABLE before it ran.
    const OpenReport& Report() const { return report_; }

    // Writes a whole copy of the database (the write-ahead log's commits included) to `copy`,
    // which must not exist yet. Outside any transaction only. False (logged) on failure.
    bool CopyTo(const std::filesystem::path& copy);
    // "<file><suffix><local time>", numbered when such a name (or its log) is taken already.
    std::filesystem::path FreeNameBeside(std::string_view suffix) const;

    // The cached prepared statement for `sql`, reset and unbound when the returned handle goes.
    // The cache is keyed by the literal's address. Empty (logged) when the database is not open or
    // the statement does not prepare.
    StatementUse Statement(SqlText sql);

    // Steps `select` through all its rows, handing each to `row`. False (logged) when it does not
    // prepare or a step fails; the rows handed over until then are then not to be trusted.
    bool ReadRows(SqlText select, std::string_view doing, const std::function<void(sqlite3_stmt*)>& row);
    // A text column as it is stored, zero bytes included; empty for NULL.
    static std::string ColumnText(sqlite3_stmt* row, int column);
    // A storage key as log lines show it: 'key'. Values never reach a log line.
    static std::string QuotedKey(std::string_view key) { return "'" + std::string(key) + "'"; }

    // Runs `work` between BEGIN IMMEDIATE and COMMIT. Any failure (of `work`, which returns false,
    // or of SQLite) rolls the whole batch back and returns false; nothing is ever half applied.
    bool RunTransaction(const std::function<bool()>& work);

    // Steps a statement to its next row: SQLITE_ROW, SQLITE_DONE, or an error that is logged.
    int Step(sqlite3_stmt* statement, std::string_view doing);
    void LogError(std::string_view doing, int rc);

    const std::filesystem::path& File() const { return file_; }

private:
    enum class OpenResult { OPENED, DAMAGED, FAILED };

    OpenResult TryOpen();
    OpenResult Configure();
    OpenResult CheckTable();
    OpenResult CheckColumns(const std::string& table, const std::vector<std::string>& wanted);
    void SetLeaveFilesOnClose(bool leave);
    bool ExecSimple(SqlText sql, std::string_view doing);
    bool MoveAside(const std::string& reason);
    void Close();

    std::filesystem::path file_;
    Table table_;
    Durability durability_;
    int busyTimeoutMs_;
    std::string what_;
    sqlite3* db_ = nullptr;
    std::unordered_map<const char*, sqlite3_stmt*> statements_;
    bool reported_ = false;
    OpenReport report_;
    std::string lastError_;
    std::filesystem::path lastAside_;
};
