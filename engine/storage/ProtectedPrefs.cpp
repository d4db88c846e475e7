// The protected store: the shared core over the sealing codec, compiled once here.
#include "engine/storage/ProtectedPrefs.h"

template class PrefsStoreCore<ProtectedPrefsCodec>;

ProtectedPrefs::ProtectedPrefs(const std::filesystem::path& userDir, int busyTimeoutMs)
    : PrefsStoreCore(userDir / FILE_NAME, busyTimeoutMs, userDir / KEY_FILE_NAME, userDir / FILE_NAME),
      keyPath_(userDir / KEY_FILE_NAME) {}
