// The rows of a preference store's table, written from a fuzz input into a fresh database file
// as a hand or another program could have left them. One row per line, fields split by tabs:
//   the key (text), then each further column as a type letter followed directly by its value:
//   i (integer), r (real), t (text), b (blob of the value's bytes) or n (NULL), e.g.
//   "Level_Level_Int32_level<tab>tint<tab>i12".
// A line "@TABLE<tab>..." writes its fields, all of them typed, into TABLE instead.
#pragma once

#include <sqlite3.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace StoreRows {

inline std::vector<std::string> Split(std::string_view line, char separator) {
    std::vector<std::string> fields;
    std::size_t start = 0;
    while (true) {
        const std::size_t at = line.find(separator, start);
        fields.emplace_back(line.substr(start, at == std::string_view::npos ? std::string_view::npos : at - start));
        if (at == std::string_view::npos) {
            return fields;
        }
        start = at + 1;
    }
}

// Binds "<letter><value>" to parameter `index`.
inline void Bind(sqlite3_stmt* statement, int index, const std::string& field) {
    const char type = field.empty() ? 'n' : field[0];
    const std::string value = field.empty() ? std::string() : field.substr(1);
    switch (type) {
        case 'i': sqlite3_bind_int64(statement, index, std::strtoll(value.c_str(), nullptr, 10)); break;
        case 'r': sqlite3_bind_double(statement, index, std::strtod(value.c_str(), nullptr)); break;
        case 't': sqlite3_bind_text(statement, index, value.data(), static_cast<int>(value.size()), SQLITE_TRANSIENT); break;
        case 'b': sqlite3_bind_blob(statement, index, value.data(), static_cast<int>(value.size()), SQLITE_TRANSIENT); break;
        default: sqlite3_bind_null(statement, index); break;
    }
}

// Replaces `file` (and its journal files) with a database made by `createSql` holding the rows
// of `text` in `table`. Returns the keys written, in input order.
inline std::vector<std::string> Write(const std::filesystem::path& file, const std::string& createSql,
                                      const std::string& table, std::string_view text) {
    for (const char* suffix : {"", "-wal", "-shm", "-journal"}) {
        std::filesystem::remove(file.string() + suffix);
    }
    std::vector<std::string> keys;
    sqlite3* db = nullptr;
    if (sqlite3_open(file.c_str(), &db) != SQLITE_OK) {
        sqlite3_close(db);
        return keys;
    }
    sqlite3_exec(db, createSql.c_str(), nullptr, nullptr, nullptr);
    // Hand edits need not keep to the table's checks.
    sqlite3_exec(db, "PRAGMA ignore_check_constraints = ON", nullptr, nullptr, nullptr);
    for (const std::string& line : Split(text, '\n')) {
        std::vector<std::string> fields = Split(line, '\t');
        std::string into = table;
        if (!fields[0].empty() && fields[0][0] == '@') {
            into = fields[0].substr(1);
            fields.erase(fields.begin());
        } else {
            keys.push_back(fields[0]);
            fields[0] = "t" + fields[0];
        }
        if (fields.empty() || into.find_first_of("\"") != std::string::npos) {
            continue;
        }
        std::string sql = "INSERT OR REPLACE INTO \"" + into + "\" VALUES (";
        for (std::size_t i = 0; i < fields.size(); ++i) {
            sql += i == 0 ? "?" : ", ?";
        }
        sql += ")";
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr) == SQLITE_OK) {
            for (std::size_t i = 0; i < fields.size(); ++i) {
                Bind(statement, static_cast<int>(i + 1), fields[i]);
            }
            sqlite3_step(statement);
        }
        sqlite3_finalize(statement);
    }
    sqlite3_close(db);
    return keys;
}

}  // namespace StoreRows
