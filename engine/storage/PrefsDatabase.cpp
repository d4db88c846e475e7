// Opening, checking and committing one preference database. Every SQLite failure ends in a log
// line and a false result: nothing here throws, and values never reach a log line.
#include "engine/storage/PrefsDatabase.h"

#include <sqlite3.h>

#include <ctime>
#include <system_error>
#include <utility>

#include "engine/core/Log.h"

namespace {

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

bool PathExists(const std::filesystem::path& path) {
    std::error_code error;
    return std::filesystem::symlink_status(path, error).type() != std::filesystem::file_type::not_found &&
           !error;
}

std::filesystem::path WithSuffix(const std::filesystem::path& path, std::string_view suffix) {
    std::filesystem::path result = path;
    result += std::string(suffix);
    return result;
}

}  // namespace

void PrefsDatabase::StatementReset::operator()(sqlite3_stmt* statement) const {
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
}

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

bool PrefsDatabase::EnsureOpen() {
    if (db_ != nullptr) {
        return true;
    }
    OpenResult result = TryOpen();
    if (result == OpenResult::DAMAGED) {
        // A second damaged verdict right after moving the file aside means the fault is not in
        // the file (a stale companion that would not move, a broken folder): give up for now.
        result = MoveAside("not a readable preference database") ? TryOpen() : OpenResult::FAILED;
        if (result == OpenResult::DAMAGED) {
            Log::Error(what_ + ": a fresh database at " + file_.string() + " is still unreadable");
            Close();
            result = OpenResult::FAILED;
        }
    }
    return result == OpenResult::OPENED;
}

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
    sqlite3_stmt* statement = nullptr;
    const std::string sql = "PRAGMA table_info(\"" + table_.name + "\")";
    std::vector<std::string> columns;
    rc = sqlite3_prepare_v2(db_, sql.c_str(), -1, &statement, nullptr);
    while (rc == SQLITE_OK || rc == SQLITE_ROW) {
        rc = sqlite3_step(statement);
        if (rc == SQLITE_ROW) {
            const auto* name = reinterpret_cast<const char*>(sqlite3_column_text(statement, 1));
            columns.emplace_back(name != nullptr ? name : "");
        }
    }
    sqlite3_finalize(statement);
    if (rc != SQLITE_DONE) {
        LogError("reading the columns of " + table_.name, rc);
        return IsDamageCode(rc) ? OpenResult::DAMAGED : OpenResult::FAILED;
    }
    if (columns != table_.columns) {
        Log::Error(what_ + ": table " + table_.name + " in " + file_.string() + " has the wrong columns");
        return OpenResult::DAMAGED;
    }
    return OpenResult::OPENED;
}

void PrefsDatabase::SetLeaveFilesOnClose(bool leave) {
    int flag = leave ? 1 : 0;
    sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, flag, nullptr);
    sqlite3_file_control(db_, "main", SQLITE_FCNTL_PERSIST_WAL, &flag);
}

bool PrefsDatabase::MoveAside(const std::string& reason) {
    Close();
    const std::string stamp = LocalTimeStamp();
    std::filesystem::path aside = WithSuffix(file_, ".corrupt-" + stamp);
    for (int n = 2; PathExists(aside) || PathExists(WithSuffix(aside, "-wal")); ++n) {
        aside = WithSuffix(file_, ".corrupt-" + stamp + "-" + std::to_string(n));
    }
    std::error_code error;
    std::filesystem::rename(file_, aside, error);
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

bool PrefsDatabase::ExecSimple(SqlText sql, std::string_view doing) {
    StatementUse statement = Statement(sql);
    return statement && Step(statement.get(), doing) == SQLITE_DONE;
}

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

void PrefsDatabase::LogError(std::string_view doing, int rc) const {
    std::string detail = sqlite3_errstr(rc);
    if (db_ != nullptr && sqlite3_extended_errcode(db_) == rc) {
        detail = sqlite3_errmsg(db_);
    }
    Log::Error(what_ + ": " + std::string(doing) + " failed: " + detail + " (" + std::to_string(rc) + ")");
}
