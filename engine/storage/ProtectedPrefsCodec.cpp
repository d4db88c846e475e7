// The protected store's rows: libsodium secretbox per value, subkeys by keyed BLAKE2b over the
// storage key, the row's previous sealed value as the fallback when the current one fails, and
// the sealed record of each key's write generation beside the table.
#include "engine/storage/ProtectedPrefsCodec.h"

#include <sodium.h>
#include <sqlite3.h>
#include <unistd.h>

#include <bit>
#include <cstdint>

#include "engine/core/Log.h"
#include "engine/storage/DurableFile.h"
#include "engine/storage/PrefsKind.h"

namespace {

// Load reads these columns by position, key 0, sealed 1 and previous 2, so a change of order here
// has to be made there too. The kind column is left out because no value is ever judged by it.
constexpr SqlText SELECT_ALL_SQL = "SELECT key, sealed, previous FROM protected_prefs";
// REPLACE rewrites the whole row, so Write must bind previous on every call; a fallback it did not
// bind again would be gone.
constexpr SqlText UPSERT_SQL =
    "INSERT OR REPLACE INTO protected_prefs (key, kind, sealed, previous) VALUES (?1, ?2, ?3, ?4)";
constexpr SqlText DELETE_SQL = "DELETE FROM protected_prefs WHERE key = ?1";
constexpr SqlText SELECT_GENERATIONS_SQL = "SELECT sealed FROM protected_generations WHERE what = 'index'";
constexpr SqlText UPSERT_GENERATIONS_SQL =
    "INSERT OR REPLACE INTO protected_generations (what, sealed) VALUES ('index', ?1)";

// Plain text of a sealed value: format byte, kind byte (the variant index + 1), for format 2 the
// generation that wrote it as 8 little-endian bytes, then the payload: int and float as 4
// little-endian bytes, bool as one byte 0 or 1, a string as its bytes. Format 1 (no generation)
// is what saves from before generations hold; it is still opened, never written.
constexpr unsigned char FORMAT_WITHOUT_GENERATION = 1;
// Seal writes this byte first and DecodeValue picks the header length by it: 10 bytes for format
// 2, 2 bytes for format 1.
constexpr unsigned char FORMAT = 2;
// Bytes a sealed blob has beyond its plain text: a 24-byte nonce and a 16-byte authentication tag,
// 40 in all. An int of format 2 has 10 + 4 = 14 plain bytes and so lies in the file as 54.
constexpr std::size_t OVERHEAD = crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES;

// Plain text of the generation record: format byte, the store's generation (8 bytes), the number
// of keys (4 bytes), then per key its length (4 bytes), its bytes, and the generations of its
// current and replaced values (8 bytes each), all little-endian.
constexpr unsigned char INDEX_FORMAT = 1;

// Binds every subkey to this use, so the install key yields nothing reusable elsewhere; the
// generation record has a context of its own, so no value can ever pass for it or it for one.
constexpr char SUBKEY_CONTEXT[] = "Pourlume protected prefs v1";
// Changing the text of either context changes the subkeys derived from it, and nothing sealed
// before the change would open again.
constexpr char INDEX_CONTEXT[] = "Pourlume protected prefs generations v1";

// Appends the low `bytes` bytes of `value`, lowest first: 258 in 4 bytes becomes 2, 1, 0, 0.
// Higher bits are dropped, so the caller picks a width that holds the value.
void PutUint(std::vector<unsigned char>& out, std::uint64_t value, int bytes) {
    for (int shift = 0; shift < 8 * bytes; shift += 8) {
        out.push_back(static_cast<unsigned char>(value >> shift));
    }
}

// Reverses PutUint by starting at the last byte and shifting it up: 2, 1, 0, 0 gives 0, 0, 1, then
// 1 * 256 + 2 = 258. It reads `bytes` bytes unchecked, so callers test the length first.
std::uint64_t GetUint(const unsigned char* in, int bytes) {
    std::uint64_t value = 0;
    for (int i = bytes - 1; i >= 0; --i) {
        value = value << 8 | in[i];
    }
    return value;
}

// Hashes the context, a zero byte and the storage key under the install key, which gives each
// storage key a subkey of its own. Sealed bytes copied into another key's row therefore do not
// open there. `context` must view a zero-terminated literal, since the byte after its end is read
// as well. The caller wipes `subkey`.
void DeriveSubkeyIn(const unsigned char* installKey, std::string_view context, std::string_view key,
                    unsigned char* subkey) {
    crypto_generichash_state state;
    crypto_generichash_init(&state, installKey, InstallKeyFile::KEY_BYTES, crypto_secretbox_KEYBYTES);
    // The context's terminating zero separates it from the storage key.
    crypto_generichash_update(&state, reinterpret_cast<const unsigned char*>(context.data()),
                              context.size() + 1);
    crypto_generichash_update(&state, reinterpret_cast<const unsigned char*>(key.data()), key.size());
    crypto_generichash_final(&state, subkey, crypto_secretbox_KEYBYTES);
    sodium_memzero(&state, sizeof state);
}

// Gives the nonce followed by the tag and the encrypted bytes, the layout OpenWith expects.
// `plain` is overwritten with zeros before the return, so a caller cannot use its contents
// afterwards.
std::vector<unsigned char> SealWith(const unsigned char* subkey, std::vector<unsigned char>& plain) {
    std::vector<unsigned char> sealed(OVERHEAD + plain.size());
    // A fresh random nonce for each call: the same key is sealed again and again under one subkey,
    // and secretbox needs a nonce that is not used twice with it.
    randombytes_buf(sealed.data(), crypto_secretbox_NONCEBYTES);
    crypto_secretbox_easy(sealed.data() + crypto_secretbox_NONCEBYTES, plain.data(), plain.size(),
                          sealed.data(), subkey);
    sodium_memzero(plain.data(), plain.size());
    return sealed;
}

// The plain text, when `sealed` opens under `subkey`.
std::optional<std::vector<unsigned char>> OpenWith(const unsigned char* subkey,
                                                   const std::vector<unsigned char>& sealed) {
    // Without this test the subtraction below would wrap around for a short blob, such as the
    // empty one Load makes of a NULL column. Exactly 40 bytes pass and can open to an empty plain
    // text, which both decoders refuse.
    if (sealed.size() < OVERHEAD) {
        return std::nullopt;
    }
    std::vector<unsigned char> plain(sealed.size() - OVERHEAD);
    if (crypto_secretbox_open_easy(plain.data(), sealed.data() + crypto_secretbox_NONCEBYTES,
                                   sealed.size() - crypto_secretbox_NONCEBYTES, sealed.data(), subkey) != 0) {
        return std::nullopt;
    }
    return plain;
}

}  // namespace

// `kind` is there for people reading the file; what is believed is the kind sealed in the value.
PrefsDatabase::Table ProtectedPrefsCodec::Table() {
    // Both tables are created from one string. The column lists must match the CREATE statements,
    // because PrefsDatabase treats a file whose tables have other columns as damaged and moves it
    // aside.
    return {TABLE_NAME,
            "CREATE TABLE IF NOT EXISTS protected_prefs ("
            "key TEXT PRIMARY KEY NOT NULL, kind TEXT NOT NULL, sealed BLOB NOT NULL, previous BLOB) "
            "WITHOUT ROWID; "
            "CREATE TABLE IF NOT EXISTS protected_generations ("
            "what TEXT PRIMARY KEY NOT NULL, sealed BLOB NOT NULL) WITHOUT ROWID",
            {"key", "kind", "sealed", "previous"},
            {{GENERATIONS_TABLE_NAME, {"what", "sealed"}}}};
}

SqlText ProtectedPrefsCodec::SelectAll() {
    return SELECT_ALL_SQL;
}

ProtectedPrefsCodec::Stored ProtectedPrefsCodec::Load(sqlite3_stmt* row) {
    // Whatever lies in the columns (text, a number, NULL) is kept as bytes; only opening decides.
    Row stored;
    // SQLite gives a null pointer for a blob of no bytes as well as for NULL; `sealed` stays empty
    // in both cases and will not open. The size is asked for after the blob, since fetching the
    // blob may convert the column.
    const auto* sealed = static_cast<const unsigned char*>(sqlite3_column_blob(row, 1));
    if (sealed != nullptr) {
        stored.sealed.assign(sealed, sealed + sqlite3_column_bytes(row, 1));
    }
    // The column type is tested here because a null pointer cannot tell NULL from an empty blob.
    // NULL leaves `previous` unset, meaning there is no fallback, while an empty blob is kept as a
    // fallback that does not open.
    if (sqlite3_column_type(row, 2) != SQLITE_NULL) {
        const auto* previous = static_cast<const unsigned char*>(sqlite3_column_blob(row, 2));
        stored.previous.emplace();
        if (previous != nullptr) {
            stored.previous->assign(previous, previous + sqlite3_column_bytes(row, 2));
        }
    }
    return stored;
}

ProtectedPrefsCodec::ProtectedPrefsCodec(std::filesystem::path keyFile, std::filesystem::path databaseFile)
    : keyFile_(std::move(keyFile)), databaseFile_(std::move(databaseFile)) {}

// Runs once, after the rows are read: it opens the install key, then the generation record, and
// settles how far the rows can be believed. The order matters, as opening the record needs the key
// and counting unbelieved rows needs generations_ and index_ in their final state.
void ProtectedPrefsCodec::Loaded(PrefsDatabase& db, const Rows& rows) {
    key_.emplace(keyFile_, WHAT);
    std::optional<Sealed> record;
    db.ReadRows(SELECT_GENERATIONS_SQL, "reading the generation record", [&record](sqlite3_stmt* row) {
        const auto* bytes = static_cast<const unsigned char*>(sqlite3_column_blob(row, 0));
        // Set even when the blob is empty, so that a record row with no bytes counts as a damaged
        // record and not as a store that has none.
        record.emplace();
        if (bytes != nullptr) {
            record->assign(bytes, bytes + sqlite3_column_bytes(row, 0));
        }
    });
    // Without a key nothing can be opened, so every row counts as unbelieved and the generation
    // checks are skipped. Read then gives defaults without a warning per key, this one line
    // standing for them all, and CannotWrite stops each flush.
    if (!key_->IsAvailable()) {
        unbelieved_ = rows.size();
        Log::Error(std::string(WHAT) +
                   ": no install key; protected values read as defaults and cannot be saved");
        return;
    }
    if (key_->GetOrigin() != InstallKeyFile::Origin::LOADED) {
        // A new key opens nothing sealed before it, the record included: every value simply
        // does not open, and the record starts again with the first flush.
        generations_ = Generations::NONE;
    } else if (record) {
        // A record that does not open or decode gives UNKNOWN, not NONE: NONE would switch the
        // generation check off and let in any value that opens.
        std::optional<Index> index = OpenIndex(*record, generation_);
        generations_ = index ? Generations::KEPT : Generations::UNKNOWN;
        index_ = index ? std::move(*index) : Index{};
    } else {
        // No record: a save from before generations, unless a value says it was written after.
        generations_ = Generations::NONE;
        // Flushes stamp their values with generation 1 or higher, and format 1 values decode as 0.
        // One opened value above 0, current or previous, thus proves that a record was once
        // written and is now gone, so the search can stop there.
        for (const auto& [key, row] : rows) {
            const std::optional<Opened> current = Open(key, row.sealed);
            const std::optional<Opened> previous = row.previous ? Open(key, *row.previous) : std::nullopt;
            if ((current && current->generation > 0) || (previous && previous->generation > 0)) {
                generations_ = Generations::UNKNOWN;
                break;
            }
        }
    }
    // Only the current value of each row counts here; a row that reads from its fallback is still
    // unbelieved.
    for (const auto& [key, row] : rows) {
        unbelieved_ += Believed(key, row) ? 0 : 1;
    }
    if (key_->GetOrigin() != InstallKeyFile::Origin::LOADED && !rows.empty()) {
        Log::Error(std::string(WHAT) + ": the install key was replaced; " + std::to_string(rows.size()) +
                   " saved values were sealed with the old one and read as defaults until written again");
    } else if (generations_ == Generations::UNKNOWN) {
        Log::Error(std::string(WHAT) + ": the record of what " + databaseFile_.string() +
                   " last wrote is missing or damaged; its " + std::to_string(rows.size()) +
                   " values cannot be believed and read as defaults until written again");
    }
}

InstallKeyFile::Origin ProtectedPrefsCodec::KeyOrigin() const {
    return key_ ? key_->GetOrigin() : InstallKeyFile::Origin::UNAVAILABLE;
}

// The core asks this before every flush and logs the text. key_ is empty until Loaded has run,
// which also gives the reason.
const char* ProtectedPrefsCodec::CannotWrite() const {
    return key_ && key_->IsAvailable() ? nullptr : "no install key";
}

// Tells the callers what generation to compare with. NONE clears `check`, so opening is enough.
// UNKNOWN sets it and gives null, so no value passes. KEPT sets it and gives the key's entry, or
// null for a row the record does not name, which then fails too.
const ProtectedPrefsCodec::Generation* ProtectedPrefsCodec::Expected(std::string_view key,
                                                                     bool& check) const {
    check = generations_ != Generations::NONE;
    if (generations_ != Generations::KEPT) {
        return nullptr;
    }
    const auto found = index_.find(key);
    return found != index_.end() ? &found->second : nullptr;
}

// A value must open and, when generations are checked, carry the one recorded as current. With 5
// recorded, an older sealed value of generation 3 put back into the row still opens but is turned
// down here.
std::optional<ProtectedPrefsCodec::Opened> ProtectedPrefsCodec::Believed(std::string_view key,
                                                                         const Row& row) const {
    bool check = false;
    const Generation* expected = Expected(key, check);
    std::optional<Opened> opened = Open(key, row.sealed);
    if (!opened || (check && (expected == nullptr || opened->generation != expected->current))) {
        return std::nullopt;
    }
    return opened;
}

// The same test for the fallback, against the recorded previous generation. With current 5 and
// previous 3 recorded, only a fallback sealed in generation 3 passes.
std::optional<ProtectedPrefsCodec::Opened> ProtectedPrefsCodec::BelievedPrevious(std::string_view key,
                                                                                 const Row& row) const {
    if (!row.previous) {
        return std::nullopt;
    }
    bool check = false;
    const Generation* expected = Expected(key, check);
    std::optional<Opened> opened = Open(key, *row.previous);
    if (!opened || (check && (expected == nullptr || opened->generation != expected->previous))) {
        return std::nullopt;
    }
    return opened;
}

// Tries the current value, then the fallback, and sets `problem` for the core's warning when the
// current one is not believed. Say the record holds current 5 and previous 3. A damaged current
// blob reads as the value of generation 3, but an intact one of generation 3 in the current place
// reads as the default.
std::optional<ProtectedPrefsCodec::Value> ProtectedPrefsCodec::Read(std::string_view key,
                                                                    const Stored& stored,
                                                                    const char*& problem) const {
    if (!key_ || !key_->IsAvailable()) {
        return std::nullopt;
    }
    // This comes before the tests below because under UNKNOWN every value that opens would
    // otherwise be reported as put back from before.
    if (generations_ == Generations::UNKNOWN) {
        problem =
            "cannot be checked against the store's record of its writes (missing or damaged); reading the "
            "default";
        return std::nullopt;
    }
    if (std::optional<Opened> current = Believed(key, stored)) {
        return std::move(current->value);
    }
    // A value that opens was written by this install: if it is not the last one written it was
    // put back, and the value it replaced is no better.
    if (Open(key, stored.sealed)) {
        problem =
            "holds a value the store did not write last (put back from before); not credited, reading the "
            "default";
        return std::nullopt;
    }
    if (std::optional<Opened> previous = BelievedPrevious(key, stored)) {
        problem = "does not open (edited, copied or damaged); reading its last good value";
        return std::move(previous->value);
    }
    problem = "does not open (edited, copied or damaged) and has no good earlier value; reading the default";
    return std::nullopt;
}

// Prepares a flush before its transaction starts, since CopyTo must run outside one. It fixes the
// generation that all writes of the flush share and copies the index, so index_ stays as it was
// until the commit succeeds. False means the old values could not be kept aside, and the flush
// must not go on.
bool ProtectedPrefsCodec::Begin(PrefsDatabase& db, const Rows& committed,
                                const std::vector<std::string_view>& keys) {
    staging_ = generation_ + 1;
    // Under UNKNOWN the new record starts empty. After the commit it names only the keys written
    // in this flush, so the other old rows stay unbelieved although the state becomes KEPT.
    staged_ = generations_ == Generations::KEPT ? index_ : Index{};
    if (generations_ == Generations::NONE) {
        // Values from before generations keep being believed: they are generation 0.
        for (const auto& [key, row] : committed) {
            staged_.emplace(key, Generation{});
        }
    }
    std::size_t replacing = 0;
    // Counts the stored rows among `keys` that are not believed and are about to be lost. Keys
    // with no row yet do not count, so a flush that only adds keys makes no copy.
    for (std::string_view key : keys) {
        const auto found = committed.find(key);
        replacing += found != committed.end() && !Believed(key, found->second) ? 1 : 0;
    }
    // One copy per life of the store is enough, because it holds the whole database as it was
    // before the first such overwrite. The larger of the two counts goes to the log, as the copy
    // also holds the unbelieved rows this flush leaves alone.
    return replacing == 0 || keptAside_ || KeepAside(db, std::max(replacing, unbelieved_));
}

// Copies the whole database beside the original, then deals with the key its values need, by where
// the key in use came from. Only a failed database copy gives false; a failed key copy is named in
// the log line and the flush goes on.
bool ProtectedPrefsCodec::KeepAside(PrefsDatabase& db, std::size_t count) {
    const std::filesystem::path aside = db.FreeNameBeside(".unopened-");
    if (!db.CopyTo(aside)) {
        Log::Error(std::string(WHAT) + ": cannot keep the values that do not open aside as " +
                   aside.string() + "; nothing is overwritten");
        return false;
    }
    keptAside_ = true;
    std::string withKey;
    switch (key_->GetOrigin()) {
        // The loaded key may still open values in the copy, so it goes beside it under the copy's
        // name plus ".key". The process id in the temporary name keeps two processes from writing
        // the same file.
        case InstallKeyFile::Origin::LOADED: {
            std::filesystem::path keyCopy = aside;
            keyCopy += ".key";
            std::filesystem::path temporary = aside;
            temporary += ".key.tmp-" + std::to_string(::getpid());
            std::string error;
            withKey = DurableFile::WriteAtomically(keyCopy, temporary, key_->Bytes(),
                                                   InstallKeyFile::KEY_BYTES, error)
                          ? "; the install key in use is kept beside it as " + keyCopy.string()
                          : "; the install key in use could not be copied beside it (" + error + ")";
            break;
        }
        case InstallKeyFile::Origin::REPLACED:
            withKey = "; the damaged install key of that time is kept as " + key_->KeptAside().string();
            break;
        case InstallKeyFile::Origin::CREATED:
        case InstallKeyFile::Origin::UNAVAILABLE:
            withKey = "; the install key they were sealed with was missing";
            break;
    }
    Log::Warning(std::string(WHAT) + ": " + std::to_string(count) + " saved values in " +
                 databaseFile_.string() +
                 " that do not open or were not the last written are kept aside as " + aside.string() +
                 " before they are overwritten" + withKey);
    return true;
}

// Seals the value with the flush's generation and picks the fallback. If 5 and 3 are recorded and
// generation 6 is written, a believed current value gives 6 and 5. A damaged one with a good
// fallback gives 6 and 3, and with neither the row gets 6, 0 and a NULL fallback.
bool ProtectedPrefsCodec::Write(PrefsDatabase& db, const std::string& key, const Value& value,
                                const Stored* replaced, Stored& written) {
    // The value being replaced becomes the fallback when it is believed; otherwise the fallback
    // it had stays when that is believed, so the row always keeps the last value that was.
    Row row{Seal(key, value, staging_), std::nullopt};
    Generation generation{staging_, 0};
    if (replaced != nullptr) {
        if (const std::optional<Opened> current = Believed(key, *replaced)) {
            // The old sealed bytes move over as they are, still carrying their own generation, so
            // that same number must go into generation.previous for BelievedPrevious to accept
            // them later.
            row.previous = replaced->sealed;
            generation.previous = current->generation;
        } else if (const std::optional<Opened> previous = BelievedPrevious(key, *replaced)) {
            row.previous = replaced->previous;
            generation.previous = previous->generation;
        }
    }
    PrefsDatabase::StatementUse statement = db.Statement(UPSERT_SQL);
    if (!statement) {
        return false;
    }
    sqlite3_stmt* s = statement.get();
    // SQLITE_STATIC makes SQLite use these buffers without copying them, so they must stay alive
    // and unchanged until the step is done. The explicit size keeps zero bytes inside a key.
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
    // The record entry and `written` change only once the row is in, so a failed step leaves no
    // entry for a value that was not stored.
    staged_.insert_or_assign(key, generation);
    written = std::move(row);
    return true;
}

// Deleting a key that has no row also ends in SQLITE_DONE and counts as success.
bool ProtectedPrefsCodec::Delete(PrefsDatabase& db, const std::string& key) {
    PrefsDatabase::StatementUse statement = db.Statement(DELETE_SQL);
    if (!statement) {
        return false;
    }
    sqlite3_bind_text(statement.get(), 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    if (db.Step(statement.get(), "deleting key " + PrefsDatabase::QuotedKey(key)) != SQLITE_DONE) {
        return false;
    }
    // With its entry gone from the record, a row of this key put back into the file later is not
    // believed.
    staged_.erase(key);
    return true;
}

// Writes the record of all keys, changed or not, as the last statement of the transaction, so that
// rows and record commit together or not at all. One key of 4 bytes takes 1 + 8 + 4 + 4 + 4 + 16 =
// 37 plain bytes, 77 once sealed. DecodeIndex must read the fields in this same order.
bool ProtectedPrefsCodec::FinishFlush(PrefsDatabase& db) {
    std::vector<unsigned char> plain{INDEX_FORMAT};
    PutUint(plain, staging_, 8);
    PutUint(plain, staged_.size(), 4);
    for (const auto& [key, generation] : staged_) {
        PutUint(plain, key.size(), 4);
        plain.insert(plain.end(), key.begin(), key.end());
        PutUint(plain, generation.current, 8);
        PutUint(plain, generation.previous, 8);
    }
    unsigned char subkey[crypto_secretbox_KEYBYTES];
    DeriveSubkeyIn(key_->Bytes(), INDEX_CONTEXT, "index", subkey);
    const Sealed sealed = SealWith(subkey, plain);
    sodium_memzero(subkey, sizeof subkey);
    PrefsDatabase::StatementUse statement = db.Statement(UPSERT_GENERATIONS_SQL);
    if (!statement) {
        return false;
    }
    sqlite3_bind_blob(statement.get(), 1, sealed.data(), static_cast<int>(sealed.size()), SQLITE_STATIC);
    return db.Step(statement.get(), "writing the generation record") == SQLITE_DONE;
}

// Only a commit makes the staged index and generation the current ones, and from then on
// generations are checked, whatever the state was before. After a rollback the old ones stay, and
// the next Begin uses the same generation number again.
void ProtectedPrefsCodec::AfterFlush(bool committed) {
    if (committed) {
        index_ = std::move(staged_);
        generation_ = staging_;
        generations_ = Generations::KEPT;
    }
    staged_.clear();
}

// Gives nothing both when the record does not open and when it opens but is malformed; Loaded
// treats the two alike. The subkey and the decrypted bytes are wiped on the way out.
std::optional<ProtectedPrefsCodec::Index> ProtectedPrefsCodec::OpenIndex(const Sealed& sealed,
                                                                         std::uint64_t& generation) const {
    unsigned char subkey[crypto_secretbox_KEYBYTES];
    DeriveSubkeyIn(key_->Bytes(), INDEX_CONTEXT, "index", subkey);
    std::optional<std::vector<unsigned char>> plain = OpenWith(subkey, sealed);
    sodium_memzero(subkey, sizeof subkey);
    if (!plain) {
        return std::nullopt;
    }
    std::optional<Index> index = DecodeIndex(*plain, generation);
    sodium_memzero(plain->data(), plain->size());
    return index;
}

// Walks the record with `at`, checking the bytes left before each read. `generation` is set as
// soon as the header passes, even when a later entry fails.
std::optional<ProtectedPrefsCodec::Index> ProtectedPrefsCodec::DecodeIndex(const std::vector<unsigned char>& plain,
                                                                           std::uint64_t& generation) {
    // The fixed part takes 1 + 8 + 4 = 13 bytes; a record with no keys is exactly that long.
    if (plain.size() < 13 || plain[0] != INDEX_FORMAT) {
        return std::nullopt;
    }
    const unsigned char* at = plain.data() + 1;
    const unsigned char* end = plain.data() + plain.size();
    generation = GetUint(at, 8);
    const std::uint64_t count = GetUint(at + 8, 4);
    at += 12;
    Index index;
    for (std::uint64_t i = 0; i < count; ++i) {
        if (end - at < 4) {
            return std::nullopt;
        }
        const std::uint64_t length = GetUint(at, 4);
        at += 4;
        // The 16 bytes are the two generations after the key. `length` comes from 4 bytes and is
        // added in 64 bits, so the sum cannot wrap.
        if (static_cast<std::uint64_t>(end - at) < length + 16) {
            return std::nullopt;
        }
        std::string key(reinterpret_cast<const char*>(at), static_cast<std::size_t>(length));
        at += length;
        index.insert_or_assign(std::move(key), Generation{GetUint(at, 8), GetUint(at + 8, 8)});
        at += 16;
    }
    // Bytes left after the last entry mean the count and the contents disagree, so the whole
    // record is refused.
    if (at != end) {
        return std::nullopt;
    }
    return index;
}

void ProtectedPrefsCodec::DeriveSubkey(std::string_view key, unsigned char* subkey) const {
    DeriveSubkeyIn(key_->Bytes(), SUBKEY_CONTEXT, key, subkey);
}

// Builds the plain text that DecodeValue reads back. An int 7 written in generation 3 becomes 2,
// 1, then 3 and seven zeros, then 7, 0, 0, 0.
ProtectedPrefsCodec::Sealed ProtectedPrefsCodec::Seal(std::string_view key, const Value& value,
                                                      std::uint64_t generation) const {
    // The kind byte follows the order of the alternatives in Value, while DecodeValue has 1 to 4
    // fixed as int, float, bool and string. Reordering the variant would make saved values read as
    // another kind or not at all.
    std::vector<unsigned char> plain{FORMAT, static_cast<unsigned char>(value.index() + 1)};
    PutUint(plain, generation, 8);
    if (const int* i = std::get_if<int>(&value)) {
        PutUint(plain, static_cast<std::uint32_t>(*i), 4);
    } else if (const float* f = std::get_if<float>(&value)) {
        PutUint(plain, std::bit_cast<std::uint32_t>(*f), 4);
    } else if (const bool* b = std::get_if<bool>(&value)) {
        plain.push_back(*b ? 1 : 0);
    } else {
        const std::string& text = std::get<std::string>(value);
        plain.insert(plain.end(), text.begin(), text.end());
    }
    unsigned char subkey[crypto_secretbox_KEYBYTES];
    DeriveSubkey(key, subkey);
    Sealed sealed = SealWith(subkey, plain);
    sodium_memzero(subkey, sizeof subkey);
    return sealed;
}

// Gives the value and its generation when the bytes were sealed for this very key, and nothing
// otherwise. It says nothing about whether the value is the latest; Believed and BelievedPrevious
// compare the generation.
std::optional<ProtectedPrefsCodec::Opened> ProtectedPrefsCodec::Open(std::string_view key,
                                                                     const Sealed& sealedValue) const {
    unsigned char subkey[crypto_secretbox_KEYBYTES];
    DeriveSubkey(key, subkey);
    std::optional<std::vector<unsigned char>> plain = OpenWith(subkey, sealedValue);
    sodium_memzero(subkey, sizeof subkey);
    if (!plain) {
        return std::nullopt;
    }
    std::optional<Opened> opened = DecodeValue(*plain);
    sodium_memzero(plain->data(), plain->size());
    return opened;
}

// Checks the format, then the kind, then the payload size. Anything that does not fit exactly
// gives nothing, so callers see it as a value that does not open.
std::optional<ProtectedPrefsCodec::Opened> ProtectedPrefsCodec::DecodeValue(const std::vector<unsigned char>& plain) {
    if (plain.size() < 2 || (plain[0] != FORMAT && plain[0] != FORMAT_WITHOUT_GENERATION)) {
        return std::nullopt;
    }
    // Format 1 keeps these defaults: generation 0, which matches the entries Begin makes for older
    // values, and a payload that starts right after the kind byte.
    std::uint64_t generation = 0;
    std::size_t header = 2;
    if (plain[0] == FORMAT) {
        if (plain.size() < 10) {
            return std::nullopt;
        }
        generation = GetUint(plain.data() + 2, 8);
        header = 10;
    }
    const unsigned char* payload = plain.data() + header;
    const std::size_t payloadSize = plain.size() - header;
    std::optional<Value> value;
    switch (plain[1]) {
        case 1:
            if (payloadSize == 4) {
                value = static_cast<int>(static_cast<std::uint32_t>(GetUint(payload, 4)));
            }
            break;
        case 2:
            if (payloadSize == 4) {
                value = std::bit_cast<float>(static_cast<std::uint32_t>(GetUint(payload, 4)));
            }
            break;
        case 3:
            // Only 0 and 1 are accepted, the two bytes Seal writes for a bool.
            if (payloadSize == 1 && payload[0] <= 1) {
                value = payload[0] == 1;
            }
            break;
        case 4:
            // A string takes whatever is left, so no size is wrong: a plain text of just the 10
            // header bytes is the empty string, and zero bytes inside are kept.
            value = std::string(reinterpret_cast<const char*>(payload), payloadSize);
            break;
        default:
            break;
    }
    if (!value) {
        return std::nullopt;
    }
    return Opened{std::move(*value), generation};
}
