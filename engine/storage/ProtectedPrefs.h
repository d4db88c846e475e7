// The tamper-resistant preference store: values sealed with a per-install key in "protected.db"
// (SQLite, WAL, synchronous=FULL) in the user folder, the key in "protected.key" beside it.
#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/storage/InstallKeyFile.h"
#include "engine/storage/PrefsDatabase.h"

// Same shape as PlainPrefs, plus booleans. Each stored value is sealed (authenticated encryption)
// under a subkey derived from the install key and its own storage key, with a fresh nonce per
// write, so an edited value, a value copied from another key or a damaged one does not open.
// Such a value is not credited: the key reads as its last value that did open (the row keeps the
// value it replaced), else as the default, with a warning naming the key.
// The table is read once when the store opens; values are opened from memory when read. Writes
// collect in memory until Flush seals and commits them as one transaction. Nothing throws. Main
// thread only.
class ProtectedPrefs {
public:
    static constexpr const char* FILE_NAME = "protected.db";
    static constexpr const char* TABLE_NAME = "protected_prefs";
    static constexpr const char* KEY_FILE_NAME = "protected.key";
    static constexpr int DEFAULT_BUSY_TIMEOUT_MS = 250;

    // A missing install key file is made anew; values sealed with a lost or damaged key can no
    // longer open, so they read as defaults (logged) until they are written again.
    explicit ProtectedPrefs(const std::filesystem::path& userDir,
                            int busyTimeoutMs = DEFAULT_BUSY_TIMEOUT_MS);
    // Commits what is still pending (a failure is logged; the writes are then lost).
    ~ProtectedPrefs();
    ProtectedPrefs(const ProtectedPrefs&) = delete;
    ProtectedPrefs& operator=(const ProtectedPrefs&) = delete;

    // A key that is absent, holds another kind or does not open reads as the default.
    int GetInt(std::string_view key, int defaultValue = 0) const;
    float GetFloat(std::string_view key, float defaultValue = 0.0f) const;
    bool GetBool(std::string_view key, bool defaultValue = false) const;
    std::string GetString(std::string_view key, std::string_view defaultValue = {}) const;
    // True when the key holds a value (or a last good value) that opens.
    bool HasKey(std::string_view key) const;

    void SetInt(std::string_view key, int value);
    // NaN is refused with a warning, as by PlainPrefs, so both stores accept the same values.
    void SetFloat(std::string_view key, float value);
    void SetBool(std::string_view key, bool value);
    void SetString(std::string_view key, std::string_view value);
    void DeleteKey(std::string_view key);

    // Seals and commits every write since the last successful Flush as one transaction. On
    // failure the writes stay pending (and visible to reads) so that the next Flush retries them.
    bool Flush();
    bool HasPendingWrites() const { return !pending_.empty(); }

    const std::filesystem::path& DatabasePath() const { return db_.File(); }

private:
    using Value = std::variant<int, float, bool, std::string>;
    using Sealed = std::vector<unsigned char>;
    // A stored row: the sealed value and the one it replaced, as they lie in the file.
    struct Row {
        Sealed sealed;
        std::optional<Sealed> previous;
    };
    using Rows = std::map<std::string, Row, std::less<>>;

    bool LoadCommitted();
    std::optional<Value> Read(std::string_view key) const;
    std::optional<Value> Open(std::string_view key, const Sealed& sealed) const;
    Sealed Seal(std::string_view key, const Value& value) const;
    void DeriveSubkey(std::string_view key, unsigned char* subkey) const;
    // Writes the pending values inside the open transaction; `written` collects the rows as they
    // will lie in the file once the transaction commits.
    bool WritePending(Rows& written);
    void ReportKeyOrigin();
    void WarnOnce(std::string_view key, const std::string& problem) const;

    InstallKeyFile installKey_;
    PrefsDatabase db_;
    // What the file holds, read when it opened; false until a load succeeded (Flush retries it).
    bool loaded_ = false;
    Rows committed_;
    // A key mapped to nullopt is deleted by the next Flush.
    std::map<std::string, std::optional<Value>, std::less<>> pending_;
    mutable std::set<std::string, std::less<>> warnedKeys_;
};
