// How the protected store seals a value into its table and opens it again, with the value it
// replaced kept beside it as the fallback, under a per-install key in a file of its own, and how
// it tells a value that was put back from before from the one it last wrote.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "engine/storage/InstallKeyFile.h"
#include "engine/storage/PrefsDatabase.h"

// Each value is sealed (authenticated encryption) under a subkey derived from the install key and
// its own storage key, with a fresh nonce per write, so an edited value, a value copied from
// another key or a damaged one does not open. Such a value is not credited: the key reads as the
// value it replaced (the row keeps it), else as the default.
//
// Every flush is a new write generation. A value is sealed with the generation that wrote it,
// and the store keeps, sealed in a table of its own, each key's generation and that of the value
// it replaced. A value that opens but is not the one the store last wrote under its key (an
// older one put back) is not credited and has no fallback: the key reads as the default. A save
// from before generations (no such record, every value without one) reads as it always did
// and gets its record at its next flush.
//
// Values that do not open or are not the last written are never dropped unseen: before the first
// flush that would overwrite or delete one, the whole database is copied aside with the install
// key in use ("protected.db.unopened-<time>", the key beside it as "...key").
class ProtectedPrefsCodec {
public:
    // The order is part of the format: a value's kind byte is its index + 1.
    using Value = std::variant<int, float, bool, std::string>;
    using Sealed = std::vector<unsigned char>;
    // A stored row: the sealed value and the one it replaced, as they lie in the file.
    struct Row {
        Sealed sealed;
        std::optional<Sealed> previous;
    };
    using Stored = Row;
    using Rows = std::map<std::string, Row, std::less<>>;

    static constexpr const char* WHAT = "Protected prefs";
    static constexpr const char* TABLE_NAME = "protected_prefs";
    // One row: the sealed record of every key's generation.
    static constexpr const char* GENERATIONS_TABLE_NAME = "protected_generations";
    static constexpr PrefsDatabase::Durability DURABILITY = PrefsDatabase::Durability::FULL;

    // What the store knows about each key's last write.
    enum class Generations {
        NONE,     // a save from before generations: values are believed as they open
        KEPT,     // the record opened: every value must be the one it names
        UNKNOWN,  // the record is missing or does not open although values carry generations:
                  // no value can be believed
    };

    static PrefsDatabase::Table Table();
    static SqlText SelectAll();
    static Stored Load(sqlite3_stmt* row);

    // Nothing is read until the table has been (Loaded): the key file is opened after the
    // database, so that a crash in between never leaves a key without its database.
    ProtectedPrefsCodec(std::filesystem::path keyFile, std::filesystem::path databaseFile);

    // Opens the install key (making it when there is none) and the generation record.
    void Loaded(PrefsDatabase& db, const Rows& rows);

    std::optional<Value> Read(std::string_view key, const Stored& stored, const char*& problem) const;
    const char* CannotWrite() const;
    // Starts a new generation; keeps the database aside first when a pending key would replace
    // or delete a value that does not open or is not the last written.
    template <class Pending>
    bool BeforeFlush(PrefsDatabase& db, const Rows& committed, const Pending& pending) {
        std::vector<std::string_view> keys;
        keys.reserve(pending.size());
        for (const auto& [key, value] : pending) {
            keys.push_back(key);
        }
        return Begin(db, committed, keys);
    }
    bool Write(PrefsDatabase& db, const std::string& key, const Value& value, const Stored* replaced,
               Stored& written);
    bool Delete(PrefsDatabase& db, const std::string& key);
    bool FinishFlush(PrefsDatabase& db);
    void AfterFlush(bool committed);

    // For the owner's report of what it found: the key's origin (UNAVAILABLE also before the
    // table was read), the generation record's state and the rows whose value is not believed.
    InstallKeyFile::Origin KeyOrigin() const;
    const InstallKeyFile* Key() const { return key_ ? &*key_ : nullptr; }
    Generations GenerationState() const { return generations_; }
    std::size_t UnbelievedCount() const { return unbelieved_; }

    struct Generation {
        std::uint64_t current = 0;
        std::uint64_t previous = 0;  // of the value the current one replaced; 0 when none
    };
    using Index = std::map<std::string, Generation, std::less<>>;
    struct Opened {
        Value value;
        std::uint64_t generation;  // 0 for a value sealed before generations
    };
    // The plain text of an opened value, and of the opened generation record (the store's
    // generation in `generation`): absent for any text the store never writes.
    static std::optional<Opened> DecodeValue(const std::vector<unsigned char>& plain);
    static std::optional<Index> DecodeIndex(const std::vector<unsigned char>& plain, std::uint64_t& generation);

private:

    std::optional<Opened> Open(std::string_view key, const Sealed& sealed) const;
    Sealed Seal(std::string_view key, const Value& value, std::uint64_t generation) const;
    void DeriveSubkey(std::string_view key, unsigned char* subkey) const;
    // The generation the record names for `key`, when it is to be checked at all.
    const Generation* Expected(std::string_view key, bool& check) const;
    // The current value of the row, when it opens and is the one last written.
    std::optional<Opened> Believed(std::string_view key, const Row& row) const;
    // The replaced value kept in the row, when it opens and is the one the record names.
    std::optional<Opened> BelievedPrevious(std::string_view key, const Row& row) const;
    bool Begin(PrefsDatabase& db, const Rows& committed, const std::vector<std::string_view>& keys);
    bool KeepAside(PrefsDatabase& db, std::size_t count);
    std::optional<Index> OpenIndex(const Sealed& sealed, std::uint64_t& generation) const;

    std::filesystem::path keyFile_;
    std::filesystem::path databaseFile_;
    std::optional<InstallKeyFile> key_;
    Generations generations_ = Generations::NONE;
    Index index_;
    std::uint64_t generation_ = 0;
    std::size_t unbelieved_ = 0;
    bool keptAside_ = false;
    // The flush in progress: its generation and the record as it will be once it commits.
    std::uint64_t staging_ = 0;
    Index staged_;
};
