// Opening, checking and committing one preference database. Every SQLite failure ends in a log
// line and a false result: nothing here throws, and values never reach a log line.
#include "engine/storage/PrefsDatabase.h"

#include <sqlite3.h>

#include <ctime>
#include <system_error>
#include <utility>

#include "engine/core/Log.h"

namespace {

// Extended codes keep the primary code in their low byte: SQLITE_CORRUPT_INDEX is 779, and 779 &
// 0xff is 11, SQLITE_CORRUPT. Codes that fail this test, such as busy or no permission, must not
// count as damage, since damage gets the file moved aside.
bool IsDamageCode(int rc) {
    const int primary = rc & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

std::string LocalTimeStamp() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char buffer[32];
    std::strftime(buffer, sizeof buffer, "%Y%m%d-%H%M%S", &local);
    return buffer;
}

// On failure file_size returns the largest unsigned value, which passes the > 0 test, so `error`
// is checked last.
bool HoldsBytes(const std::filesystem::path& path) {
    std::error_code error;
    return std::filesystem::is_regular_file(path, error) && std::filesystem::file_size(path, error) > 0 &&
           !error;
}

// symlink_status does not follow links, so a link with a missing target still counts as taken. A
// status that cannot be read counts as absent.
bool PathExists(const std::filesystem::path& path) {
    std::error_code error;
    return std::filesystem::symlink_status(path, error).type() != std::filesystem::file_type::not_found &&
           !error;
}

// += appends to the name without a separator, where / would start a new path component: "prefs.db"
// and "-wal" give "prefs.db-wal".
std::filesystem::path WithSuffix(const std::filesystem::path& path, std::string_view suffix) {
    std::filesystem::path result = path;
    result += std::string(suffix);
    return result;
}

}  // namespace

// Runs when a StatementUse ends. The statement stays compiled in statements_, which owns it; the
// reset ends its hold on the database, and clearing the bindings drops pointers to caller memory
// that may be about to go away.
void PrefsDatabase::StatementReset::operator()(sqlite3_stmt* statement) const {
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
}

// Only stores its settings; the file is not touched until EnsureOpen.
PrefsDatabase::PrefsDatabase(std::filesystem::path file, Table table, Durability durability,
                             int busyTimeoutMs, std::string what)
    : file_(std::move(file)),
      table_(std::move(table)),
      durability_(durability),
      busyTimeoutMs_(busyTimeoutMs),
      what_(std::move(what)) {}

PrefsDatabase::~PrefsDatabase() {
    Close();
}

// Opens on demand and can be called again after a failure, when it makes a fresh attempt. At most
// one move aside for damage and one reopening happen per call.
bool PrefsDatabase::EnsureOpen() {
    if (db_ != nullptr) {
        return true;
    }
    // Set before the attempt, so report_ describes the first opening even if that fails and a
    // later one succeeds. The check for an empty file is also made just this once.
    const bool first = !reported_;
    reported_ = true;
    OpenReport found;
    found.found = Found::DATABASE;
    if (first) {
        std::error_code error;
        const std::filesystem::file_status status = std::filesystem::symlink_status(file_, error);
        if (status.type() == std::filesystem::file_type::not_found) {
            found.found = Found::NOTHING;
        } else if (status.type() == std::filesystem::file_type::regular &&
                   std::filesystem::file_size(file_, error) == 0 && !error &&
                   !HoldsBytes(WithSuffix(file_, "-wal"))) {
            // SQLite writes its header when the file is made, before any of our values: an
            // empty file was cut, not left by us.
            if (MoveAside("an empty file")) {
                found.found = Found::EMPTY_FILE;
                found.keptAside = lastAside_;
            }
        }
    }
    OpenResult result = TryOpen();
    if (result == OpenResult::DAMAGED) {
        // A second damaged verdict right after moving the file aside means the fault is not in
        // the file (a stale companion that would not move, a broken folder): give up for now.
        result = MoveAside("not a readable preference database") ? TryOpen() : OpenResult::FAILED;
        found.found = Found::DAMAGED;
        found.keptAside = lastAside_;
        if (result == OpenResult::DAMAGED) {
            Log::Error(what_ + ": a fresh database at " + file_.string() + " is still unreadable");
            Close();
            result = OpenResult::FAILED;
        }
    }
    if (result != OpenResult::OPENED) {
        // Replaces whatever was noted above: a damaged file that was moved aside still reports
        // UNREADABLE if no new database could be opened. A folder that cannot be made is logged
        // without setting lastError_, hence the general wording as a fallback.
        found.found = Found::UNREADABLE;
        found.problem = lastError_.empty() ? "it could not be opened" : lastError_;
    }
    if (first) {
        report_ = std::move(found);
    }
    return result == OpenResult::OPENED;
}

// The stamp has a resolution of one second, so a repeat within it gets "-2", then "-3". The "-wal"
// name must be free as well, because MoveAside puts the log beside the database under the same
// base name.
std::filesystem::path PrefsDatabase::FreeNameBeside(std::string_view suffix) const {
    const std::string stamp = LocalTimeStamp();
    const std::string base = std::string(suffix) + stamp;
    std::filesystem::path name = WithSuffix(file_, base);
    for (int n = 2; PathExists(name) || PathExists(WithSuffix(name, "-wal")); ++n) {
        name = WithSuffix(file_, base + "-" + std::to_string(n));
    }
    return name;
}

// Needs an open database and no transaction in progress, and SQLite refuses a target that already
// holds data.
bool PrefsDatabase::CopyTo(const std::filesystem::path& copy) {
    StatementUse statement = Statement("VACUUM INTO ?1");
    if (!statement) {
        return false;
    }
    const std::string target = copy.string();
    // `target` is destroyed before `statement`, so SQLite is told to take its own copy of the
    // text.
    sqlite3_bind_text(statement.get(), 1, target.data(), static_cast<int>(target.size()), SQLITE_TRANSIENT);
    return Step(statement.get(), "copying the database to " + target) == SQLITE_DONE;
}

// One attempt: open, protect the files, configure, check the tables. It leaves db_ set only for
// OPENED; the other results end with the connection closed, so the caller may rename the files.
PrefsDatabase::OpenResult PrefsDatabase::TryOpen() {
    std::error_code error;
    std::filesystem::create_directories(file_.parent_path(), error);
    if (error) {
        Log::Error(what_ + ": cannot create the folder " + file_.parent_path().string() + ": " +
                   error.message());
        return OpenResult::FAILED;
    }
    const int rc = sqlite3_open_v2(file_.c_str(), &db_,
                                   SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK) {
        LogError("opening " + file_.string(), rc);
        // SQLite usually hands back a handle even when opening fails, and it has to be released.
        Close();
        return IsDamageCode(rc) ? OpenResult::DAMAGED : OpenResult::FAILED;
    }
    sqlite3_extended_result_codes(db_, 1);
    sqlite3_busy_timeout(db_, busyTimeoutMs_);
    // The file may have been edited by hand: no schema-level tricks may run inside our statements.
    sqlite3_db_config(db_, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
    sqlite3_db_config(db_, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
    // Until the file has passed its checks, closing must leave it and its write-ahead log as they
    // were found (no checkpoint into a damaged file, no deleting its log), so that both can be
    // moved aside together.
    SetLeaveFilesOnClose(true);

    OpenResult result = Configure();
    if (result == OpenResult::OPENED) {
        result = CheckTable();
    }
    if (result != OpenResult::OPENED) {
        Close();
        return result;
    }
    // The file has passed, so from here on closing may merge the write-ahead log into the database
    // and delete it as usual.
    SetLeaveFilesOnClose(false);
    return result;
}

PrefsDatabase::OpenResult PrefsDatabase::Configure() {
    sqlite3_stmt* statement = nullptr;
    // The first read of the file header: garbage bytes show up here as SQLITE_NOTADB.
    int rc = sqlite3_prepare_v2(db_, "PRAGMA journal_mode=WAL", -1, &statement, nullptr);
    if (rc == SQLITE_OK) {
        rc = sqlite3_step(statement);
        if (rc == SQLITE_ROW) {
            const auto* mode = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
            if (mode == nullptr || std::string_view(mode) != "wal") {
                Log::Warning(what_ + ": " + file_.string() + " could not switch to WAL mode");
            }
            rc = SQLITE_OK;
        }
    }
    sqlite3_finalize(statement);
    if (rc != SQLITE_OK && rc != SQLITE_DONE) {
        LogError("setting WAL mode", rc);
        return IsDamageCode(rc) ? OpenResult::DAMAGED : OpenResult::FAILED;
    }

    const char* synchronous =
        durability_ == Durability::FULL ? "PRAGMA synchronous=FULL" : "PRAGMA synchronous=NORMAL";
    rc = sqlite3_exec(db_, synchronous, nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) {
        LogError("setting the sync mode", rc);
        return IsDamageCode(rc) ? OpenResult::DAMAGED : OpenResult::FAILED;
    }

    // The file is a few pages, so checking every page at start costs little and catches damage
    // that would otherwise surface in the middle of a run.
    statement = nullptr;
    bool sound = true;
    rc = sqlite3_prepare_v2(db_, "PRAGMA quick_check", -1, &statement, nullptr);
    // Starts on the OK from preparing and goes on while rows come. A sound file gives the single
    // row "ok"; any other row is a finding and clears `sound`. Leaving with something other than
    // DONE means the check itself failed, which is judged by its code.
    while (rc == SQLITE_OK || rc == SQLITE_ROW) {
        rc = sqlite3_step(statement);
        if (rc == SQLITE_ROW) {
            const auto* line = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
            sound = sound && line != nullptr && std::string_view(line) == "ok";
        }
    }
    sqlite3_finalize(statement);
    if (rc != SQLITE_DONE) {
        LogError("checking " + file_.string(), rc);
        return IsDamageCode(rc) ? OpenResult::DAMAGED : OpenResult::FAILED;
    }
    if (!sound) {
        Log::Error(what_ + ": integrity check of " + file_.string() + " failed");
        return OpenResult::DAMAGED;
    }
    return OpenResult::OPENED;
}

PrefsDatabase::OpenResult PrefsDatabase::CheckTable() {
    int rc = sqlite3_exec(db_, table_.createSql.c_str(), nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) {
        LogError("creating table " + table_.name, rc);
        return IsDamageCode(rc) ? OpenResult::DAMAGED : OpenResult::FAILED;
    }
    // CREATE TABLE IF NOT EXISTS keeps a table of the same name that someone else shaped.
    OpenResult result = CheckColumns(table_.name, table_.columns);
    // The first failure sticks: once `result` is not OPENED the remaining tables are skipped.
    for (const Shape& other : table_.others) {
        if (result == OpenResult::OPENED) {
            result = CheckColumns(other.name, other.columns);
        }
    }
    return result;
}

PrefsDatabase::OpenResult PrefsDatabase::CheckColumns(const std::string& table,
                                                      const std::vector<std::string>& wanted) {
    sqlite3_stmt* statement = nullptr;
    const std::string sql = "PRAGMA table_info(\"" + table + "\")";
    std::vector<std::string> columns;
    int rc = sqlite3_prepare_v2(db_, sql.c_str(), -1, &statement, nullptr);
    while (rc == SQLITE_OK || rc == SQLITE_ROW) {
        rc = sqlite3_step(statement);
        if (rc == SQLITE_ROW) {
            const auto* name = reinterpret_cast<const char*>(sqlite3_column_text(statement, 1));
            columns.emplace_back(name != nullptr ? name : "");
        }
    }
    sqlite3_finalize(statement);
    if (rc != SQLITE_DONE) {
        LogError("reading the columns of " + table, rc);
        return IsDamageCode(rc) ? OpenResult::DAMAGED : OpenResult::FAILED;
    }
    // Names, number and order must all match: key, value, kind is refused where key, kind, value
    // is wanted. A table that does not exist yields no rows, so it fails here as well instead of
    // raising an SQLite error.
    if (columns != wanted) {
        Log::Error(what_ + ": table " + table + " in " + file_.string() + " has the wrong columns");
        return OpenResult::DAMAGED;
    }
    return OpenResult::OPENED;
}

// Two switches are needed: the first stops the checkpoint on close, the second keeps the log file
// from being deleted. They belong to the connection, so each TryOpen sets them again.
void PrefsDatabase::SetLeaveFilesOnClose(bool leave) {
    int flag = leave ? 1 : 0;
    sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, flag, nullptr);
    sqlite3_file_control(db_, "main", SQLITE_FCNTL_PERSIST_WAL, &flag);
}

// Moves the database and its companions to one new base name, so that SQLite can still pair the
// old file with its log. False means something could not be moved, and EnsureOpen then does not
// try a fresh database.
bool PrefsDatabase::MoveAside(const std::string& reason) {
    Close();
    const std::filesystem::path aside = FreeNameBeside(".corrupt-");
    lastAside_ = aside;
    std::error_code error;
    std::filesystem::rename(file_, aside, error);
    // A failed rename is accepted when there is no database file any more; its companions may
    // still be there and have to go.
    if (error && PathExists(file_)) {
        Log::Error(what_ + ": " + file_.string() + " is damaged (" + reason +
                   ") and cannot be moved aside: " + error.message());
        return false;
    }
    // The write-ahead log belongs to the damaged file; left here it would be replayed into the
    // fresh database.
    for (const char* companion : {"-wal", "-shm"}) {
        const std::filesystem::path from = WithSuffix(file_, companion);
        if (PathExists(from)) {
            std::filesystem::rename(from, WithSuffix(aside, companion), error);
            if (error) {
                Log::Error(what_ + ": cannot move " + from.string() + " aside: " + error.message());
                return false;
            }
        }
    }
    Log::Error(what_ + ": " + file_.string() + " is damaged (" + reason + "); moved aside to " +
               aside.string() + " and starting with a fresh store");
    return true;
}

// Statements are finalized first, because sqlite3_close_v2 keeps a connection with live statements
// open behind the scenes, and with it the files. No StatementUse may outlive this call, as its
// statement is gone.
void PrefsDatabase::Close() {
    for (auto& [sql, statement] : statements_) {
        sqlite3_finalize(statement);
    }
    statements_.clear();
    if (db_ != nullptr) {
        const int rc = sqlite3_close_v2(db_);
        if (rc != SQLITE_OK) {
            LogError("closing", rc);
        }
        db_ = nullptr;
    }
}

// Compiles each text once and lends it out until the StatementUse ends. As the same statement is
// handed out again for the same text, two uses of one text must not overlap. Null means closed or
// failed to compile.
PrefsDatabase::StatementUse PrefsDatabase::Statement(SqlText sql) {
    if (db_ == nullptr) {
        return nullptr;
    }
    auto found = statements_.find(sql.Text());
    if (found != statements_.end()) {
        return StatementUse(found->second);
    }
    sqlite3_stmt* statement = nullptr;
    const int rc = sqlite3_prepare_v3(db_, sql.Text(), -1, SQLITE_PREPARE_PERSISTENT, &statement, nullptr);
    if (rc != SQLITE_OK) {
        LogError("preparing a statement", rc);
        sqlite3_finalize(statement);
        return nullptr;
    }
    statements_.emplace(sql.Text(), statement);
    return StatementUse(statement);
}

// Rows are handed over as they are read, so false can follow after some have already been
// delivered. Text taken from a row is valid only until the next step, so the callback must copy
// what it keeps.
bool PrefsDatabase::ReadRows(SqlText select, std::string_view doing,
                             const std::function<void(sqlite3_stmt*)>& row) {
    StatementUse statement = Statement(select);
    if (!statement) {
        return false;
    }
    int rc = SQLITE_ERROR;
    while ((rc = Step(statement.get(), doing)) == SQLITE_ROW) {
        row(statement.get());
    }
    return rc == SQLITE_DONE;
}

std::string PrefsDatabase::ColumnText(sqlite3_stmt* row, int column) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(row, column));
    // The length is asked for after the text, so it counts the UTF-8 bytes just returned, and text
    // with a zero byte inside is kept whole.
    return text != nullptr ? std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(row, column)))
                           : std::string();
}

int PrefsDatabase::Step(sqlite3_stmt* statement, std::string_view doing) {
    const int rc = sqlite3_step(statement);
    if (rc != SQLITE_ROW && rc != SQLITE_DONE) {
        LogError(doing, rc);
    }
    return rc;
}

// For statements that return no rows: a row counts as failure here, though Step does not log it.
bool PrefsDatabase::ExecSimple(SqlText sql, std::string_view doing) {
    StatementUse statement = Statement(sql);
    return statement && Step(statement.get(), doing) == SQLITE_DONE;
}

// All or nothing: `work` returning false, or a failed commit, undoes what it wrote. Transactions
// cannot be nested, since a BEGIN inside another one fails.
bool PrefsDatabase::RunTransaction(const std::function<bool()>& work) {
    if (!EnsureOpen()) {
        return false;
    }
    // IMMEDIATE takes the write lock up front, so a busy database fails here and not halfway.
    if (!ExecSimple("BEGIN IMMEDIATE", "starting a transaction")) {
        return false;
    }
    if (work() && ExecSimple("COMMIT", "committing")) {
        return true;
    }
    // SQLite may already have rolled back by itself (disk full); then there is nothing to undo.
    if (db_ != nullptr && sqlite3_get_autocommit(db_) == 0) {
        ExecSimple("ROLLBACK", "rolling back");
    }
    return false;
}

void PrefsDatabase::LogError(std::string_view doing, int rc) {
    std::string detail = sqlite3_errstr(rc);
    // The connection's message describes its latest error, so it is used only when that error is
    // `rc`; otherwise the general text for the code stands.
    if (db_ != nullptr && sqlite3_extended_errcode(db_) == rc) {
        detail = sqlite3_errmsg(db_);
    }
    lastError_ = std::string(doing) + " failed: " + detail;
    Log::Error(what_ + ": " + std::string(doing) + " failed: " + detail + " (" + std::to_string(rc) + ")");
}
