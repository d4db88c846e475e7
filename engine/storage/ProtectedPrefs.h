// The tamper-resistant preference store: values sealed with a per-install key in "protected.db"
// (SQLite, WAL, synchronous=FULL) in the user folder, the key in "protected.key" beside it.
#pragma once

#include <filesystem>

#include "engine/storage/PrefsStoreCore.h"
#include "engine/storage/ProtectedPrefsCodec.h"

extern template class PrefsStoreCore<ProtectedPrefsCodec>;

// Same shape as PlainPrefs, plus booleans; values are sealed and opened as ProtectedPrefsCodec
// describes. A value that does not open is not credited: the key reads as its last value that did,
// else as the default, with a warning naming the key. Values are opened from memory when read and
// sealed when Flush commits them.
class ProtectedPrefs : public PrefsStoreCore<ProtectedPrefsCodec> {
public:
    static constexpr const char* FILE_NAME = "protected.db";
    static constexpr const char* TABLE_NAME = ProtectedPrefsCodec::TABLE_NAME;
    static constexpr const char* KEY_FILE_NAME = "protected.key";
    static constexpr int DEFAULT_BUSY_TIMEOUT_MS = 250;

    // A missing install key file is made anew; values sealed with a lost or damaged key can no
    // longer open, so they read as defaults (logged) until they are written again.
    explicit ProtectedPrefs(const std::filesystem::path& userDir,
                            int busyTimeoutMs = DEFAULT_BUSY_TIMEOUT_MS);
};
