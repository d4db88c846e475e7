// The plain store: the shared core over the plain codec, compiled once here.
#include "engine/storage/PlainPrefs.h"

template class PrefsStoreCore<PlainPrefsCodec>;

PlainPrefs::PlainPrefs(const std::filesystem::path& userDir, int busyTimeoutMs)
    : PrefsStoreCore(userDir / FILE_NAME, busyTimeoutMs) {}
