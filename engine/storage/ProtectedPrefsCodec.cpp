// The protected store's rows: libsodium secretbox per value, subkeys by keyed BLAKE2b over the
// storage key, and the row's previous sealed value as the fallback when the current one fails.
#include "engine/storage/ProtectedPrefsCodec.h"

#include <sodium.h>
#include <sqlite3.h>

#include <bit>
#include <cstdint>

#include "engine/core/Log.h"
#include "engine/storage/PrefsKind.h"

namespace {

constexpr SqlText SELECT_ALL_SQL = "SELECT key, sealed, previous FROM protected_prefs";
constexpr SqlText UPSERT_SQL =
    "INSERT OR REPLACE INTO protected_prefs (key, kind, sealed, previous) VALUES (?1, ?2, ?3, ?4)";
constexpr SqlText DELETE_SQL = "DELETE FROM protected_prefs WHERE key = ?1";

// Plain text of a sealed value: format byte, kind byte (the variant index + 1), then the payload:
// int and float as 4 little-endian bytes, bool as one byte 0 or 1, a string as its bytes.
constexpr unsigned char FORMAT = 1;
constexpr std::size_t HEADER_BYTES = 2;
constexpr std::size_t OVERHEAD = crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES;

// Binds every subkey to this use, so the install key yields nothing reusable elsewhere.
constexpr char SUBKEY_CONTEXT[] = "Pourlume protected prefs v1";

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

// `kind` is there for people reading the file; what is believed is the kind sealed in the value.
PrefsDatabase::Table ProtectedPrefsCodec::Table() {
    return {TABLE_NAME,
            "CREATE TABLE IF NOT EXISTS protected_prefs ("
            "key TEXT PRIMARY KEY NOT NULL, kind TEXT NOT NULL, sealed BLOB NOT NULL, previous BLOB) "
            "WITHOUT ROWID",
            {"key", "kind", "sealed", "previous"}};
}

SqlText ProtectedPrefsCodec::SelectAll() {
    return SELECT_ALL_SQL;
}

ProtectedPrefsCodec::Stored ProtectedPrefsCodec::Load(sqlite3_stmt* row) {
    // Whatever lies in the columns (text, a number, NULL) is kept as bytes; only opening decides.
    Row stored;
    const auto* sealed = static_cast<const unsigned char*>(sqlite3_column_blob(row, 1));
    if (sealed != nullptr) {
        stored.sealed.assign(sealed, sealed + sqlite3_column_bytes(row, 1));
    }
    if (sqlite3_column_type(row, 2) != SQLITE_NULL) {
        const auto* previous = static_cast<const unsigned char*>(sqlite3_column_blob(row, 2));
        stored.previous.emplace();
        if (previous != nullptr) {
            stored.previous->assign(previous, previous + sqlite3_column_bytes(row, 2));
        }
    }
    return stored;
}

ProtectedPrefsCodec::ProtectedPrefsCodec(const std::filesystem::path& keyFile) : installKey_(keyFile, WHAT) {}

void ProtectedPrefsCodec::ReportKeyOrigin(std::size_t storedRows) const {
    const InstallKeyFile::Origin origin = installKey_.GetOrigin();
    if (origin == InstallKeyFile::Origin::UNAVAILABLE) {
        Log::Error(std::string(WHAT) +
                   ": no install key; protected values read as defaults and cannot be saved");
        return;
    }
    if (origin != InstallKeyFile::Origin::LOADED && storedRows > 0) {
        Log::Error(std::string(WHAT) + ": the install key was replaced; " + std::to_string(storedRows) +
                   " saved values were sealed with the old one and read as defaults until written again");
    }
}

const char* ProtectedPrefsCodec::CannotWrite() const {
    return installKey_.IsAvailable() ? nullptr : "no install key";
}

std::optional<ProtectedPrefsCodec::Value> ProtectedPrefsCodec::Read(std::string_view key,
                                                                    const Stored& stored,
                                                                    const char*& problem) const {
    if (!installKey_.IsAvailable()) {
        return std::nullopt;
    }
    if (std::optional<Value> value = Open(key, stored.sealed)) {
        return value;
    }
    if (stored.previous) {
        if (std::optional<Value> value = Open(key, *stored.previous)) {
            problem = "does not open (edited, copied or damaged); reading its last good value";
            return value;
        }
    }
    problem = "does not open (edited, copied or damaged) and has no good earlier value; reading the default";
    return std::nullopt;
}

bool ProtectedPrefsCodec::Write(PrefsDatabase& db, const std::string& key, const Value& value,
                                const Stored* replaced, Stored& written) const {
    // The value being replaced becomes the fallback, unless it does not open itself: then the
    // fallback it had stays, so the row always keeps the last value that opened.
    Row row{Seal(key, value), std::nullopt};
    if (replaced != nullptr) {
        if (Open(key, replaced->sealed)) {
            row.previous = replaced->sealed;
        } else if (replaced->previous && Open(key, *replaced->previous)) {
            row.previous = replaced->previous;
        }
    }
    PrefsDatabase::StatementUse statement = db.Statement(UPSERT_SQL);
    if (!statement) {
        return false;
    }
    sqlite3_stmt* s = statement.get();
    sqlite3_bind_text(s, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    sqlite3_bind_text(s, 2, PrefsKind::NameOf(value), -1, SQLITE_STATIC);
    sqlite3_bind_blob(s, 3, row.sealed.data(), static_cast<int>(row.sealed.size()), SQLITE_STATIC);
    if (row.previous) {
        sqlite3_bind_blob(s, 4, row.previous->data(), static_cast<int>(row.previous->size()), SQLITE_STATIC);
    } else {
        sqlite3_bind_null(s, 4);
    }
    if (db.Step(s, "writing key " + PrefsDatabase::QuotedKey(key)) != SQLITE_DONE) {
        return false;
    }
    written = std::move(row);
    return true;
}

bool ProtectedPrefsCodec::Delete(PrefsDatabase& db, const std::string& key) const {
    PrefsDatabase::StatementUse statement = db.Statement(DELETE_SQL);
    if (!statement) {
        return false;
    }
    sqlite3_bind_text(statement.get(), 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    return db.Step(statement.get(), "deleting key " + PrefsDatabase::QuotedKey(key)) == SQLITE_DONE;
}

void ProtectedPrefsCodec::DeriveSubkey(std::string_view key, unsigned char* subkey) const {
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

ProtectedPrefsCodec::Sealed ProtectedPrefsCodec::Seal(std::string_view key, const Value& value) const {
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

std::optional<ProtectedPrefsCodec::Value> ProtectedPrefsCodec::Open(std::string_view key,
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
