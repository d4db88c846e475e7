// The protected preference store: libsodium secretbox per value, subkeys by keyed BLAKE2b over the
// storage key, and the row's previous sealed value as the fallback when the current one fails.
#include "engine/storage/ProtectedPrefs.h"

#include <sodium.h>
#include <sqlite3.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "engine/core/Log.h"

namespace {

constexpr const char* WHAT = "Protected prefs";

constexpr const char* SELECT_ALL_SQL = "SELECT key, sealed, previous FROM protected_prefs";
constexpr const char* UPSERT_SQL =
    "INSERT OR REPLACE INTO protected_prefs (key, kind, sealed, previous) VALUES (?1, ?2, ?3, ?4)";
constexpr const char* DELETE_SQL = "DELETE FROM protected_prefs WHERE key = ?1";

// `kind` is there for people reading the file; what is believed is the kind sealed in the value.
PrefsDatabase::Table ProtectedTable() {
    return {ProtectedPrefs::TABLE_NAME,
            "CREATE TABLE IF NOT EXISTS protected_prefs ("
            "key TEXT PRIMARY KEY NOT NULL, kind TEXT NOT NULL, sealed BLOB NOT NULL, previous BLOB) "
            "WITHOUT ROWID",
            {"key", "kind", "sealed", "previous"}};
}

// Plain text of a sealed value: format byte, kind byte (the variant index + 1), then the payload:
// int and float as 4 little-endian bytes, bool as one byte 0 or 1, a string as its bytes.
constexpr unsigned char FORMAT = 1;
constexpr std::size_t HEADER_BYTES = 2;
constexpr std::size_t OVERHEAD = crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES;

// Binds every subkey to this use, so the install key yields nothing reusable elsewhere.
constexpr char SUBKEY_CONTEXT[] = "Pourlume protected prefs v1";

const char* KindName(std::size_t index) {
    static constexpr const char* names[] = {"int", "float", "bool", "string"};
    return names[index];
}

std::string Quoted(std::string_view key) {
    return "'" + std::string(key) + "'";
}

void PutUint32(std::vector<unsigned char>& out, std::uint32_t value) {
    for (int shift = 0; shift < 32; shift += 8) {
        out.push_back(static_cast<unsigned char>(value >> shift));
    }
}

std::uint32_t GetUint32(const unsigned char* in) {
    return static_cast<std::uint32_t>(in[0]) | static_cast<std::uint32_t>(in[1]) << 8 |
           static_cast<std::uint32_t>(in[2]) << 16 | static_cast<std::uint32_t>(in[3]) << 24;
}

}  // namespace

ProtectedPrefs::ProtectedPrefs(const std::filesystem::path& userDir, int busyTimeoutMs)
    : installKey_(userDir / KEY_FILE_NAME, WHAT),
      db_(userDir / FILE_NAME, ProtectedTable(), PrefsDatabase::Durability::FULL, busyTimeoutMs, WHAT) {
    LoadCommitted();
    ReportKeyOrigin();
}

ProtectedPrefs::~ProtectedPrefs() {
    if (!pending_.empty() && !Flush()) {
        Log::Error(std::string(WHAT) + ": " + std::to_string(pending_.size()) +
                   " unsaved values are lost at close");
    }
}

void ProtectedPrefs::ReportKeyOrigin() {
    const InstallKeyFile::Origin origin = installKey_.GetOrigin();
    if (origin == InstallKeyFile::Origin::UNAVAILABLE) {
        Log::Error(std::string(WHAT) +
                   ": no install key; protected values read as defaults and cannot be saved");
        return;
    }
    const std::size_t rows = committed_.size();
    if (origin != InstallKeyFile::Origin::LOADED && rows > 0) {
        Log::Error(std::string(WHAT) + ": the install key was replaced; " + std::to_string(rows) +
                   " saved values were sealed with the old one and read as defaults until written again");
    }
}

int ProtectedPrefs::GetInt(std::string_view key, int defaultValue) const {
    const std::optional<Value> value = Read(key);
    if (value && std::holds_alternative<int>(*value)) {
        return std::get<int>(*value);
    }
    if (value) {
        WarnOnce(key,
                 std::string("holds a ") + KindName(value->index()) + ", not an int; reading the default");
    }
    return defaultValue;
}

float ProtectedPrefs::GetFloat(std::string_view key, float defaultValue) const {
    const std::optional<Value> value = Read(key);
    if (value && std::holds_alternative<float>(*value)) {
        return std::get<float>(*value);
    }
    if (value) {
        WarnOnce(key,
                 std::string("holds a ") + KindName(value->index()) + ", not a float; reading the default");
    }
    return defaultValue;
}

bool ProtectedPrefs::GetBool(std::string_view key, bool defaultValue) const {
    const std::optional<Value> value = Read(key);
    if (value && std::holds_alternative<bool>(*value)) {
        return std::get<bool>(*value);
    }
    if (value) {
        WarnOnce(key,
                 std::string("holds a ") + KindName(value->index()) + ", not a bool; reading the default");
    }
    return defaultValue;
}

std::string ProtectedPrefs::GetString(std::string_view key, std::string_view defaultValue) const {
    const std::optional<Value> value = Read(key);
    if (value && std::holds_alternative<std::string>(*value)) {
        return std::get<std::string>(*value);
    }
    if (value) {
        WarnOnce(key,
                 std::string("holds a ") + KindName(value->index()) + ", not a string; reading the default");
    }
    return std::string(defaultValue);
}

bool ProtectedPrefs::HasKey(std::string_view key) const {
    return Read(key).has_value();
}

void ProtectedPrefs::SetInt(std::string_view key, int value) {
    pending_.insert_or_assign(std::string(key), value);
}

void ProtectedPrefs::SetFloat(std::string_view key, float value) {
    if (std::isnan(value)) {
        Log::Warning(std::string(WHAT) + ": refused a NaN for key " + Quoted(key));
        return;
    }
    pending_.insert_or_assign(std::string(key), value);
}

void ProtectedPrefs::SetBool(std::string_view key, bool value) {
    pending_.insert_or_assign(std::string(key), value);
}

void ProtectedPrefs::SetString(std::string_view key, std::string_view value) {
    pending_.insert_or_assign(std::string(key), std::string(value));
}

void ProtectedPrefs::DeleteKey(std::string_view key) {
    pending_.insert_or_assign(std::string(key), std::nullopt);
}

bool ProtectedPrefs::Flush() {
    if (pending_.empty()) {
        return true;
    }
    if (!installKey_.IsAvailable()) {
        Log::Error(std::string(WHAT) + ": flush failed, no install key; " + std::to_string(pending_.size()) +
                   " values are kept in memory only");
        return false;
    }
    Rows written;
    // The fallback of each new row comes from the stored rows, so they must be loaded first.
    if (!LoadCommitted() || !db_.RunTransaction([&] { return WritePending(written); })) {
        Log::Error(std::string(WHAT) + ": flush failed; " + std::to_string(pending_.size()) +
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
    return true;
}

bool ProtectedPrefs::WritePending(Rows& written) {
    for (const auto& [key, value] : pending_) {
        if (!value) {
            PrefsDatabase::StatementUse statement = db_.Statement(DELETE_SQL);
            if (!statement) {
                return false;
            }
            sqlite3_bind_text(statement.get(), 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
            if (db_.Step(statement.get(), "deleting key " + Quoted(key)) != SQLITE_DONE) {
                return false;
            }
            continue;
        }
        // The value being replaced becomes the fallback, unless it does not open itself: then the
        // fallback it had stays, so the row always keeps the last value that opened.
        Row row{Seal(key, *value), std::nullopt};
        if (const auto stored = committed_.find(key); stored != committed_.end()) {
            if (Open(key, stored->second.sealed)) {
                row.previous = stored->second.sealed;
            } else if (stored->second.previous && Open(key, *stored->second.previous)) {
                row.previous = stored->second.previous;
            }
        }
        PrefsDatabase::StatementUse statement = db_.Statement(UPSERT_SQL);
        if (!statement) {
            return false;
        }
        sqlite3_stmt* s = statement.get();
        sqlite3_bind_text(s, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
        sqlite3_bind_text(s, 2, KindName(value->index()), -1, SQLITE_STATIC);
        sqlite3_bind_blob(s, 3, row.sealed.data(), static_cast<int>(row.sealed.size()), SQLITE_STATIC);
        if (row.previous) {
            sqlite3_bind_blob(s, 4, row.previous->data(), static_cast<int>(row.previous->size()),
                              SQLITE_STATIC);
        } else {
            sqlite3_bind_null(s, 4);
        }
        if (db_.Step(s, "writing key " + Quoted(key)) != SQLITE_DONE) {
            return false;
        }
        written.insert_or_assign(key, std::move(row));
    }
    return true;
}

bool ProtectedPrefs::LoadCommitted() {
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
    Rows rows;
    int rc = SQLITE_ERROR;
    while ((rc = db_.Step(s, "loading the stored values")) == SQLITE_ROW) {
        const auto* keyText = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
        std::string key(keyText != nullptr ? keyText : "",
                        static_cast<std::size_t>(sqlite3_column_bytes(s, 0)));
        // Whatever lies in the columns (text, a number, NULL) is kept as bytes; only opening decides.
        Row row;
        const auto* sealed = static_cast<const unsigned char*>(sqlite3_column_blob(s, 1));
        if (sealed != nullptr) {
            row.sealed.assign(sealed, sealed + sqlite3_column_bytes(s, 1));
        }
        if (sqlite3_column_type(s, 2) != SQLITE_NULL) {
            const auto* previous = static_cast<const unsigned char*>(sqlite3_column_blob(s, 2));
            row.previous.emplace();
            if (previous != nullptr) {
                row.previous->assign(previous, previous + sqlite3_column_bytes(s, 2));
            }
        }
        rows.insert_or_assign(std::move(key), std::move(row));
    }
    if (rc != SQLITE_DONE) {
        return false;
    }
    committed_ = std::move(rows);
    loaded_ = true;
    return true;
}

std::optional<ProtectedPrefs::Value> ProtectedPrefs::Read(std::string_view key) const {
    if (const auto found = pending_.find(key); found != pending_.end()) {
        return found->second;
    }
    const auto stored = committed_.find(key);
    if (stored == committed_.end() || !installKey_.IsAvailable()) {
        return std::nullopt;
    }
    if (std::optional<Value> value = Open(key, stored->second.sealed)) {
        return value;
    }
    if (stored->second.previous) {
        if (std::optional<Value> value = Open(key, *stored->second.previous)) {
            WarnOnce(key, "does not open (edited, copied or damaged); reading its last good value");
            return value;
        }
    }
    WarnOnce(key,
             "does not open (edited, copied or damaged) and has no good earlier value; reading the default");
    return std::nullopt;
}

void ProtectedPrefs::DeriveSubkey(std::string_view key, unsigned char* subkey) const {
    crypto_generichash_state state;
    crypto_generichash_init(&state, installKey_.Bytes(), InstallKeyFile::KEY_BYTES,
                            crypto_secretbox_KEYBYTES);
    // The context's terminating zero separates it from the storage key.
    crypto_generichash_update(&state, reinterpret_cast<const unsigned char*>(SUBKEY_CONTEXT),
                              sizeof SUBKEY_CONTEXT);
    crypto_generichash_update(&state, reinterpret_cast<const unsigned char*>(key.data()), key.size());
    crypto_generichash_final(&state, subkey, crypto_secretbox_KEYBYTES);
    sodium_memzero(&state, sizeof state);
}

ProtectedPrefs::Sealed ProtectedPrefs::Seal(std::string_view key, const Value& value) const {
    std::vector<unsigned char> plain{FORMAT, static_cast<unsigned char>(value.index() + 1)};
    if (const int* i = std::get_if<int>(&value)) {
        PutUint32(plain, static_cast<std::uint32_t>(*i));
    } else if (const float* f = std::get_if<float>(&value)) {
        PutUint32(plain, std::bit_cast<std::uint32_t>(*f));
    } else if (const bool* b = std::get_if<bool>(&value)) {
        plain.push_back(*b ? 1 : 0);
    } else {
        const std::string& text = std::get<std::string>(value);
        plain.insert(plain.end(), text.begin(), text.end());
    }

    unsigned char subkey[crypto_secretbox_KEYBYTES];
    DeriveSubkey(key, subkey);
    Sealed sealed(crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES + plain.size());
    randombytes_buf(sealed.data(), crypto_secretbox_NONCEBYTES);
    crypto_secretbox_easy(sealed.data() + crypto_secretbox_NONCEBYTES, plain.data(), plain.size(),
                          sealed.data(), subkey);
    sodium_memzero(subkey, sizeof subkey);
    sodium_memzero(plain.data(), plain.size());
    return sealed;
}

std::optional<ProtectedPrefs::Value> ProtectedPrefs::Open(std::string_view key,
                                                          const Sealed& sealedValue) const {
    const unsigned char* sealed = sealedValue.data();
    const std::size_t size = sealedValue.size();
    if (size < OVERHEAD + HEADER_BYTES) {
        return std::nullopt;
    }
    unsigned char subkey[crypto_secretbox_KEYBYTES];
    DeriveSubkey(key, subkey);
    std::vector<unsigned char> plain(size - OVERHEAD);
    const bool opened = crypto_secretbox_open_easy(plain.data(), sealed + crypto_secretbox_NONCEBYTES,
                                                   size - crypto_secretbox_NONCEBYTES, sealed, subkey) == 0;
    sodium_memzero(subkey, sizeof subkey);
    if (!opened || plain[0] != FORMAT) {
        return std::nullopt;
    }
    const unsigned char* payload = plain.data() + HEADER_BYTES;
    const std::size_t payloadSize = plain.size() - HEADER_BYTES;
    std::optional<Value> value;
    switch (plain[1]) {
        case 1:
            if (payloadSize == 4) {
                value = static_cast<int>(GetUint32(payload));
            }
            break;
        case 2:
            if (payloadSize == 4) {
                value = std::bit_cast<float>(GetUint32(payload));
            }
            break;
        case 3:
            if (payloadSize == 1 && payload[0] <= 1) {
                value = payload[0] == 1;
            }
            break;
        case 4:
            value = std::string(reinterpret_cast<const char*>(payload), payloadSize);
            break;
        default:
            break;
    }
    sodium_memzero(plain.data(), plain.size());
    return value;
}

void ProtectedPrefs::WarnOnce(std::string_view key, const std::string& problem) const {
    if (warnedKeys_.insert(std::string(key)).second) {
        Log::Warning(std::string(WHAT) + ": key " + Quoted(key) + " " + problem);
    }
}
