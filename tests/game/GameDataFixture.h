// Fixture of the player data tests: a fresh user folder and scene per test (so DataMgr and the
// bus are new), a fixed local clock, a listener counting the data messages, the log captured,
// and a plain SQL connection to the saved files.
#pragma once

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/AppPaths.h"
#include "engine/core/LocalClock.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "framework/CustomDateTime.h"
#include "framework/Model_Message.h"
#include "framework/MsgMgr.h"
#include "game/DataMgr.h"
#include "game/PlainPrefsMgr.h"
#include "game/ProtectedPrefsMgr.h"
#include "tests/support/TempDir.h"

// Reads and edits a store's file as the sqlite3 shell would, beside the game's own connection.
class SqlFile {
public:
    using Row = std::vector<std::string>;

    explicit SqlFile(const std::filesystem::path& file) {
        if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
            ADD_FAILURE() << "cannot open " << file << ": " << sqlite3_errmsg(db);
        }
    }
    ~SqlFile() { sqlite3_close_v2(db); }
    SqlFile(const SqlFile&) = delete;
    SqlFile& operator=(const SqlFile&) = delete;

    // Every row of `sql`, each column as text (NULL as "").
    std::vector<Row> Rows(const std::string& sql) {
        std::vector<Row> rows;
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr) != SQLITE_OK) {
            ADD_FAILURE() << sql << ": " << sqlite3_errmsg(db);
            return rows;
        }
        while (sqlite3_step(statement) == SQLITE_ROW) {
            Row row;
            for (int column = 0; column < sqlite3_column_count(statement); ++column) {
                const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
                row.emplace_back(text != nullptr ? text : "");
            }
            rows.push_back(row);
        }
        sqlite3_finalize(statement);
        return rows;
    }

    void Exec(const std::string& sql) {
        char* error = nullptr;
        if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error) != SQLITE_OK) {
            ADD_FAILURE() << sql << ": " << (error != nullptr ? error : "");
        }
        sqlite3_free(error);
    }

private:
    sqlite3* db = nullptr;
};

class GameDataTest : public ::testing::Test {
public:
    // Messages counted since the last ResetMessages, by name.
    static inline std::map<std::string, int> messages;

protected:
    static constexpr const char* PLAIN_FILE = "prefs.db";

    GameDataTest() {
        AppPaths::SetUserDir(dir.Path());
        LocalClock::SetFixed(START_TIME);
        Log::SetStderrEnabled(false);
        previousSink = Log::SetSink([this](LogLevel level, const std::string& text) {
            if (level >= LogLevel::Warning) {
                warnings.push_back(text);
            }
        });
        messages.clear();
    }

    ~GameDataTest() override {
        scene.reset();
        PlainPrefsMgr::Close();
        ProtectedPrefsMgr::Close();
        Log::SetSink(std::move(previousSink));
        Log::SetStderrEnabled(true);
        LocalClock::ResetToDevice();
    }

    // A run of the game: a new scene whose DataMgr loads what the previous runs saved. The
    // stores are closed first, as at the end of a process, so everything is read from the files.
    DataMgr* StartRun() {
        scene.reset();
        PlainPrefsMgr::Close();
        ProtectedPrefsMgr::Close();
        messages.clear();
        scene.emplace();
        ListenToDataMessages();
        return DataMgr::Instance();
    }

    // Makes the empty store files (as the game would) so a test can put an older save in them.
    void CreateEmptyStores() {
        PlainPrefsMgr::Prefs();
        ProtectedPrefsMgr::Prefs();
        PlainPrefsMgr::Close();
        ProtectedPrefsMgr::Close();
    }

    SqlFile Plain() { return SqlFile(dir.Path() / PLAIN_FILE); }

    // Puts a row into the plain store's file behind the game's back (an older version's save).
    void PutPlain(const std::string& key, const std::string& kind, const std::string& valueSql) {
        Plain().Exec("INSERT OR REPLACE INTO prefs (key, kind, value) VALUES ('" + key + "', '" + kind +
                     "', " + valueSql + ")");
    }

    // kind and value of a plain key as the file holds them; empty when absent.
    SqlFile::Row PlainRow(const std::string& key) {
        const auto rows = Plain().Rows("SELECT kind, value FROM prefs WHERE key = '" + key + "'");
        return rows.empty() ? SqlFile::Row{} : rows.front();
    }

    std::vector<std::string> ProtectedKeys() {
        SqlFile file(dir.Path() / ProtectedPrefs::FILE_NAME);
        std::vector<std::string> keys;
        for (const auto& row : file.Rows("SELECT key FROM protected_prefs ORDER BY key")) {
            keys.push_back(row[0]);
        }
        return keys;
    }

    static void ResetMessages() { messages.clear(); }
    static int Count(const std::string& name) {
        const auto found = messages.find(name);
        return found == messages.end() ? 0 : found->second;
    }

    static inline const CustomDateTime::DateTime START_TIME = CustomDateTime::Make(2024, 1, 31, 13, 5, 9);

    TempDir dir;
    std::optional<Scene> scene;
    std::vector<std::string> warnings;

private:
    static void OnCoin() { ++messages[Model_Message::Data::ON_COIN_NUM_CHANGED]; }
    static void OnProp() { ++messages[Model_Message::Data::ON_PROP_NUM_CHANGED]; }
    static void OnLevel() { ++messages[Model_Message::Data::ON_LEVEL_INCREMENT]; }
    static void OnSound() { ++messages[Model_Message::Data::ON_SOUND_SWITCH_STATE_CHANGED]; }
    static void OnVibration() { ++messages[Model_Message::Data::ON_VIBRATION_SWITCH_STATE_CHANGED]; }
    static void OnColorMark() { ++messages[Model_Message::Data::ON_COLOR_MARK_SWITCH_STATE_CHANGED]; }
    static void OnDeadEndWarning() { ++messages[Model_Message::Data::ON_DEAD_END_WARNING_SWITCH_STATE_CHANGED]; }

    // Registered before DataMgr is made, so the messages of its creation are counted too.
    static void ListenToDataMessages() {
        MsgMgr* bus = MsgMgr::Instance();
        bus->Register(Model_Message::Data::ON_COIN_NUM_CHANGED, &OnCoin);
        bus->Register(Model_Message::Data::ON_PROP_NUM_CHANGED, &OnProp);
        bus->Register(Model_Message::Data::ON_LEVEL_INCREMENT, &OnLevel);
        bus->Register(Model_Message::Data::ON_SOUND_SWITCH_STATE_CHANGED, &OnSound);
        bus->Register(Model_Message::Data::ON_VIBRATION_SWITCH_STATE_CHANGED, &OnVibration);
        bus->Register(Model_Message::Data::ON_COLOR_MARK_SWITCH_STATE_CHANGED, &OnColorMark);
        bus->Register(Model_Message::Data::ON_DEAD_END_WARNING_SWITCH_STATE_CHANGED, &OnDeadEndWarning);
    }

    Log::Sink previousSink;
};
