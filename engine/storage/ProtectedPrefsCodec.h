// How the protected store seals a value into its table and opens it again, with the value it
// replaced kept beside it as the fallback, under a per-install key in a file of its own.
#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/storage/InstallKeyFile.h"
#include "engine/storage/PrefsDatabase.h"

// Each value is sealed (authenticated encryption) under a subkey derived from the install key and
// its own storage key, with a fresh nonce per write, so an edited value, a value copied from
// another key or a damaged one does not open. Such a value is not credited: the key reads as its
// last value that did open (the row keeps the value it replaced), else as the default.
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

    static constexpr const char* WHAT = "Protected prefs";
    static constexpr const char* TABLE_NAME = "protected_prefs";
    static constexpr PrefsDatabase::Durability DURABILITY = PrefsDatabase::Durability::FULL;

    static PrefsDatabase::Table Table();
    static SqlText SelectAll();
    static Stored Load(sqlite3_stmt* row);

    // A missing install key file is made anew; values sealed with a lost or damaged key can no
    // longer open, so they read as defaults until they are written again.
    explicit ProtectedPrefsCodec(const std::filesystem::path& keyFile);

    std::optional<Value> Read(std::string_view key, const Stored& stored, const char*& problem) const;
    const char* CannotWrite() const;
    bool Write(PrefsDatabase& db, const std::string& key, const Value& value, const Stored* replaced,
               Stored& written) const;
    bool Delete(PrefsDatabase& db, const std::string& key) const;

    // Logs what the install key's origin means for the `storedRows` rows found in the file.
    void ReportKeyOrigin(std::size_t storedRows) const;

private:
    std::optional<Value> Open(std::string_view key, const Sealed& sealed) const;
    Sealed Seal(std::string_view key, const Value& value) const;
    void DeriveSubkey(std::string_view key, unsigned char* subkey) const;

    InstallKeyFile installKey_;
};
