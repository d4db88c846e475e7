// The tamper-resistant preference store: values sealed with a per-install key in "protected.db"
// (SQLite, WAL, synchronous=FULL) in the user folder, the key in "protected.key" beside it.
#pragma once

#include <filesystem>

#include "engine/storage/PrefsStoreCore.h"
#include "engine/storage/ProtectedPrefsCodec.h"

extern template class PrefsStoreCore<ProtectedPrefsCodec>;

// Same shape as PlainPrefs, plus booleans; values are sealed and opened as ProtectedPrefsCodec
// describes. A value that does not open, or is not the one the store last wrote, is not credited:
// the key reads as its last value that did (for a damaged one), else as the default, with a
// warning naming the key. Values are opened from memory when read and sealed when Flush commits
// them.
class ProtectedPrefs : public PrefsStoreCore<ProtectedPrefsCodec> {
public:
    static constexpr const char* FILE_NAME = "protected.db";
    static constexpr const char* TABLE_NAME = ProtectedPrefsCodec::TABLE_NAME;
    static constexpr const char* KEY_FILE_NAME = "protected.key";
    static constexpr int DEFAULT_BUSY_TIMEOUT_MS = 250;

    // The database is opened and read first, then the install key: only a missing key is made
    // anew, and values sealed with a lost or damaged key read as defaults (logged) until they
    // are written again; they are kept aside before that write.
    explicit ProtectedPrefs(const std::filesystem::path& userDir,
                            int busyTimeoutMs = DEFAULT_BUSY_TIMEOUT_MS);

    // What the store found when it opened, for its owner's report.
    InstallKeyFile::Origin KeyOrigin() const { return GetCodec().KeyOrigin(); }
    const std::filesystem::path& KeyPath() const { return keyPath_; }
    ProtectedPrefsCodec::Generations GenerationState() const { return GetCodec().GenerationState(); }
    // Rows whose value is not believed (does not open, or was put back from before).
    std::size_t UnbelievedCount() const { return GetCodec().UnbelievedCount(); }
    // False when nothing can be saved in this life of the store (its file or its key could not
    // be read): what is shown then is the defaults, and the files stay as they are.
    bool CanWrite() const { return ReadItsFile() && GetCodec().CannotWrite() == nullptr; }

private:
    std::filesystem::path keyPath_;
};
