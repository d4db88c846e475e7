// What the two preference stores share: the writes waiting for Flush, typed reads and writes of the
// kinds a store keeps, one warning per key, Flush as one transaction and the flush at close. How a
// value lies in the file, and the SQL that puts it there, is the store's codec.
#pragma once

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>

#include "engine/core/Log.h"
#include "engine/storage/PrefsDatabase.h"
#include "engine/storage/PrefsKind.h"

// The table is read once when the store opens; reads are then served from memory and never touch
// the disk. Writes collect in memory until Flush, which commits them as one transaction: a record
// saved key by key and then flushed is either wholly on disk or not at all. Reads see the writes
// that are not flushed yet. Nothing throws: SQLite failures are logged, and Flush then gives false
// while keeping the writes for the next Flush. A store whose file could not be read when it
// opened never writes it in that life: what it would write was made from defaults and would
// overwrite the saved values. Changes made to the file by another program while the store is open
// are not seen. Main thread only.
//
// Codec must provide: Value (a std::variant of the kinds kept), Stored (a row as the file holds it,
// default-constructible); static WHAT (the store's name in log lines), DURABILITY, Table(),
// SelectAll() (every row, the key first) and Load(row) (the columns after the key); and as members
// Read(key, stored, problem) (what a stored row reads as, `problem` set to the warning when it does
// not read back as written), CannotWrite() (why no flush can succeed, or null), Write(db, key,
// value, replaced, written) and Delete(db, key), which run inside the flush's transaction. It may
// provide Loaded(db, rows) (once, after the rows are read), BeforeFlush(db, committed, pending)
// (before the transaction; false stops the flush), FinishFlush(db) (last in the transaction) and
// AfterFlush(committed).
template <class Codec>
class PrefsStoreCore {
public:
    using Value = typename Codec::Value;

    // Commits what is still pending (a failure is logged; the writes are then lost).
    ~PrefsStoreCore() {
        if (!pending_.empty() && !Flush()) {
            Log::Error(std::string(Codec::WHAT) + ": " + std::to_string(pending_.size()) +
                       " unsaved values are lost at close");
        }
    }
    PrefsStoreCore(const PrefsStoreCore&) = delete;
    PrefsStoreCore& operator=(const PrefsStoreCore&) = delete;

    // A key that is absent, holds another kind or does not read back reads as the default (the
    // last two with a warning naming the key, once per key for the life of the store).
    int GetInt(std::string_view key, int defaultValue = 0) const { return Get(key, defaultValue); }
    float GetFloat(std::string_view key, float defaultValue = 0.0f) const { return Get(key, defaultValue); }
    // Booleans only where the codec keeps them as a kind of their own (the protected store).
    // Templates, so that the explicit instantiation of a store without them leaves them out
    // (clang 14 instantiates a constrained member function there all the same).
    template <class B = bool>
        requires(std::is_same_v<B, bool> && PrefsKind::Keeps<B, Value>())
    bool GetBool(std::string_view key, B defaultValue = false) const {
        return Get(key, defaultValue);
    }
    std::string GetString(std::string_view key, std::string_view defaultValue = {}) const {
        return Get(key, std::string(defaultValue));
    }
    // True when the key holds a value of some kind that reads back.
    bool HasKey(std::string_view key) const { return Read(key).has_value(); }

    void SetInt(std::string_view key, int value) { Put(key, value); }
    // NaN cannot be stored by SQLite: it is refused with a warning and the old value stays, in
    // every store, so that all of them accept the same values.
    void SetFloat(std::string_view key, float value) {
        if (std::isnan(value)) {
            Log::Warning(std::string(Codec::WHAT) + ": refused a NaN for key " +
                         PrefsDatabase::QuotedKey(key));
            return;
        }
        Put(key, value);
    }
    template <class B = bool>
        requires(std::is_same_v<B, bool> && PrefsKind::Keeps<B, Value>())
    void SetBool(std::string_view key, B value) {
        Put(key, value);
    }
    void SetString(std::string_view key, std::string_view value) { Put(key, std::string(value)); }
    void DeleteKey(std::string_view key) { pending_.insert_or_assign(std::string(key), std::nullopt); }

    // Commits every write since the last successful Flush as one transaction. On failure the
    // writes stay pending (and visible to reads) so that the next Flush retries them.
    bool Flush();
    bool HasPendingWrites() const { return !pending_.empty(); }
    // Transactions committed since the store opened: a watcher sees a flush land by its change.
    std::uint64_t CommitCount() const { return commitCount_; }

    const std::filesystem::path& DatabasePath() const { return db_.File(); }
    // What the store found in its file's place when it opened.
    const PrefsDatabase::OpenReport& FileReport() const { return db_.Report(); }
    // False when the file could not be read at open: reads give defaults and nothing is written.
    bool ReadItsFile() const { return loaded_; }
    // Rows of the file as last read or committed, whether they read back or not.
    std::size_t StoredCount() const { return committed_.size(); }

    using Rows = std::map<std::string, typename Codec::Stored, std::less<>>;

protected:
    // Opens and reads the file; when that fails (logged) the store reads as empty and never
    // writes the file in this life.
    template <class... CodecArgs>
    PrefsStoreCore(std::filesystem::path file, int busyTimeoutMs, CodecArgs&&... codecArgs)
        : codec_(std::forward<CodecArgs>(codecArgs)...),
          db_(std::move(file), Codec::Table(), Codec::DURABILITY, busyTimeoutMs, Codec::WHAT) {
        LoadCommitted();
    }

    const Codec& GetCodec() const { return codec_; }

private:
    using Stored = typename Codec::Stored;
    using Pending = std::map<std::string, std::optional<Value>, std::less<>>;

    template <class T>
    T Get(std::string_view key, T defaultValue) const;
    template <class T>
    void Put(std::string_view key, T value) {
        pending_.insert_or_assign(std::string(key), Value(std::in_place_type<T>, std::move(value)));
    }
    std::optional<Value> Read(std::string_view key) const;
    bool LoadCommitted();
    // Writes the pending values inside the open transaction; `written` collects the rows as they
    // will lie in the file once the transaction commits.
    bool WritePending(Rows& written);
    void WarnOnce(std::string_view key, const std::string& problem) const;

    // Before the database, so that it is there for the flush at close.
    Codec codec_;
    PrefsDatabase db_;
    // What the file holds, read when it opened; false until a load succeeded (Flush retries it).
    bool loaded_ = false;
    Rows committed_;
    // A key mapped to nullopt is deleted by the next Flush.
    Pending pending_;
    std::uint64_t commitCount_ = 0;
    mutable std::set<std::string, std::less<>> warnedKeys_;
};

template <class Codec>
bool PrefsStoreCore<Codec>::Flush() {
    if (pending_.empty()) {
        return true;
    }
    const std::string what = Codec::WHAT;
    // What would be written was made without the stored values (they could not be read): it
    // would overwrite them.
    if (!loaded_) {
        Log::Error(what + ": flush refused, " + db_.File().string() +
                   " could not be read when the store opened; " + std::to_string(pending_.size()) +
                   " values are kept in memory only, so the saved ones stay");
        return false;
    }
    if (const char* reason = codec_.CannotWrite()) {
        Log::Error(what + ": flush failed, " + reason + "; " + std::to_string(pending_.size()) +
                   " values are kept in memory only");
        return false;
    }
    if constexpr (requires { codec_.BeforeFlush(db_, committed_, pending_); }) {
        if (!codec_.BeforeFlush(db_, committed_, pending_)) {
            Log::Error(what + ": flush failed; " + std::to_string(pending_.size()) +
                       " values are kept for the next flush");
            return false;
        }
    }
    Rows written;
    const bool committed = db_.RunTransaction([&] {
        if (!WritePending(written)) {
            return false;
        }
        if constexpr (requires { codec_.FinishFlush(db_); }) {
            return codec_.FinishFlush(db_);
        }
        return true;
    });
    if constexpr (requires { codec_.AfterFlush(committed); }) {
        codec_.AfterFlush(committed);
    }
    if (!committed) {
        Log::Error(what + ": flush failed; " + std::to_string(pending_.size()) +
                   " values are kept for the next flush");
        return false;
    }
    for (const auto& [key, value] : pending_) {
        if (value) {
            committed_.insert_or_assign(key, std::move(written.find(key)->second));
        } else {
            committed_.erase(key);
        }
    }
    pending_.clear();
    ++commitCount_;
    return true;
}

template <class Codec>
bool PrefsStoreCore<Codec>::WritePending(Rows& written) {
    for (const auto& [key, value] : pending_) {
        if (!value) {
            if (!codec_.Delete(db_, key)) {
                return false;
            }
            continue;
        }
        const auto replaced = committed_.find(key);
        Stored row;
        if (!codec_.Write(db_, key, *value, replaced != committed_.end() ? &replaced->second : nullptr,
                          row)) {
            return false;
        }
        written.insert_or_assign(key, std::move(row));
    }
    return true;
}

template <class Codec>
bool PrefsStoreCore<Codec>::LoadCommitted() {
    if (loaded_) {
        return true;
    }
    if (!db_.EnsureOpen()) {
        return false;
    }
    Rows rows;
    const bool read =
        db_.ReadRows(Codec::SelectAll(), "loading the stored values", [&rows](sqlite3_stmt* row) {
            std::string key = PrefsDatabase::ColumnText(row, 0);
            rows.insert_or_assign(std::move(key), Codec::Load(row));
        });
    if (!read) {
        return false;
    }
    if constexpr (requires { codec_.Loaded(db_, rows); }) {
        codec_.Loaded(db_, rows);
    }
    committed_ = std::move(rows);
    loaded_ = true;
    return true;
}

template <class Codec>
template <class T>
T PrefsStoreCore<Codec>::Get(std::string_view key, T defaultValue) const {
    std::optional<Value> value = Read(key);
    if (!value) {
        return defaultValue;
    }
    if (T* stored = std::get_if<T>(&*value)) {
        return std::move(*stored);
    }
    WarnOnce(key, std::string("holds a ") + PrefsKind::NameOf(*value) + ", not " +
                      PrefsKind::WithArticle<T>() + "; reading the default");
    return defaultValue;
}

template <class Codec>
std::optional<typename PrefsStoreCore<Codec>::Value> PrefsStoreCore<Codec>::Read(std::string_view key) const {
    if (const auto found = pending_.find(key); found != pending_.end()) {
        return found->second;
    }
    const auto stored = committed_.find(key);
    if (stored == committed_.end()) {
        return std::nullopt;
    }
    const char* problem = nullptr;
    std::optional<Value> value = codec_.Read(key, stored->second, problem);
    if (problem != nullptr) {
        WarnOnce(key, problem);
    }
    return value;
}

template <class Codec>
void PrefsStoreCore<Codec>::WarnOnce(std::string_view key, const std::string& problem) const {
    if (warnedKeys_.insert(std::string(key)).second) {
        Log::Warning(std::string(Codec::WHAT) + ": key " + PrefsDatabase::QuotedKey(key) + " " + problem);
    }
}
