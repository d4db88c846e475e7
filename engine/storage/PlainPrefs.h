// The plain preference store: typed values by key in "prefs.db" (SQLite, WAL) in the user folder,
// readable with the sqlite3 shell: `sqlite3 prefs.db 'select * from prefs'`.
#pragma once

#include <filesystem>

#include "engine/storage/PlainPrefsCodec.h"
#include "engine/storage/PrefsStoreCore.h"

extern template class PrefsStoreCore<PlainPrefsCodec>;

// Ints, floats and strings, read and written as PrefsStoreCore describes. A row edited by hand so
// that its value does not fit its kind reads as absent, with a warning.
class PlainPrefs : public PrefsStoreCore<PlainPrefsCodec> {
public:
    static constexpr const char* FILE_NAME = "prefs.db";
    static constexpr const char* TABLE_NAME = PlainPrefsCodec::TABLE_NAME;
    // How long a write waits for a lock held by another process before Flush gives up.
    static constexpr int DEFAULT_BUSY_TIMEOUT_MS = 250;

    explicit PlainPrefs(const std::filesystem::path& userDir, int busyTimeoutMs = DEFAULT_BUSY_TIMEOUT_MS);
};
