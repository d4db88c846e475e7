// A second SQLite connection to a store's file, as another process or the sqlite3 shell would
// open it: for reading what is really committed and for editing rows behind the store's back.
#pragma once

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <string>
#include <variant>
#include <vector>

class SqlConnection {
public:
    using Blob = std::vector<unsigned char>;
    using Param = std::variant<std::string, Blob>;
    using Row = std::vector<std::string>;

    explicit SqlConnection(const std::filesystem::path& file) {
        if (sqlite3_open_v2(file.c_str(), &db_, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
            ADD_FAILURE() << "cannot open " << file << ": " << sqlite3_errmsg(db_);
        }
        sqlite3_busy_timeout(db_, 0);
    }
    ~SqlConnection() { sqlite3_close_v2(db_); }
    SqlConnection(const SqlConnection&) = delete;
    SqlConnection& operator=(const SqlConnection&) = delete;

    // Every row, each column as the sqlite3 shell prints it in list mode (NULL as "").
    std::vector<Row> Rows(const std::string& sql, const std::vector<Param>& params = {}) {
        std::vector<Row> rows;
        sqlite3_stmt* statement = Prepare(sql, params);
        int rc = SQLITE_ERROR;
        while (statement != nullptr && (rc = sqlite3_step(statement)) == SQLITE_ROW) {
            Row row;
            for (int column = 0; column < sqlite3_column_count(statement); ++column) {
                const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
                row.emplace_back(text != nullptr ? text : "");
            }
            rows.push_back(row);
        }
        EXPECT_EQ(rc, SQLITE_DONE) << sql << ": " << sqlite3_errmsg(db_);
        sqlite3_finalize(statement);
        return rows;
    }

    // The first column of the first row as bytes (empty when there is no row).
    Blob ReadBlob(const std::string& sql, const std::vector<Param>& params = {}) {
        Blob blob;
        sqlite3_stmt* statement = Prepare(sql, params);
        if (statement != nullptr && sqlite3_step(statement) == SQLITE_ROW) {
            const auto* bytes = static_cast<const unsigned char*>(sqlite3_column_blob(statement, 0));
            blob.assign(bytes, bytes + sqlite3_column_bytes(statement, 0));
        }
        sqlite3_finalize(statement);
        return blob;
    }

    // Runs one statement; returns SQLite's result code.
    int Exec(const std::string& sql, const std::vector<Param>& params = {}) {
        sqlite3_stmt* statement = Prepare(sql, params);
        if (statement == nullptr) {
            return SQLITE_ERROR;
        }
        int rc = sqlite3_step(statement);
        sqlite3_finalize(statement);
        return rc == SQLITE_ROW ? SQLITE_DONE : rc;
    }

private:
    sqlite3_stmt* Prepare(const std::string& sql, const std::vector<Param>& params) {
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(db_, sql.c_str(), -1, &statement, nullptr) != SQLITE_OK) {
            ADD_FAILURE() << sql << ": " << sqlite3_errmsg(db_);
            return nullptr;
        }
        for (std::size_t i = 0; i < params.size(); ++i) {
            const int index = static_cast<int>(i) + 1;
            if (const auto* text = std::get_if<std::string>(&params[i])) {
                sqlite3_bind_text(statement, index, text->data(), static_cast<int>(text->size()),
                                  SQLITE_TRANSIENT);
            } else {
                const Blob& blob = std::get<Blob>(params[i]);
                sqlite3_bind_blob(statement, index, blob.data(), static_cast<int>(blob.size()),
                                  SQLITE_TRANSIENT);
            }
        }
        return statement;
    }

    sqlite3* db_ = nullptr;
};
