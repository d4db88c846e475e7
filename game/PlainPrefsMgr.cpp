// One open plain store for the whole run, following the user folder.
#include "game/PlainPrefsMgr.h"

#include <filesystem>
#include <memory>

#include "engine/core/AppPaths.h"

namespace {

// Holds at most one open store together with the folder it was opened for, so each access can
// notice a changed user folder and reopen.
struct OpenStore {
    std::filesystem::path userDir;
    std::unique_ptr<PlainPrefs> prefs;
};

OpenStore& Current() {
    static OpenStore store;
    return store;
}

}  // namespace

PlainPrefs& PlainPrefsMgr::Prefs() {
    OpenStore& store = Current();
    if (!store.prefs || store.userDir != AppPaths::UserDir()) {
        // The old store is destroyed before its successor is constructed, so two are never held
        // open together.
        store.prefs.reset();
        store.userDir = AppPaths::UserDir();
        store.prefs = std::make_unique<PlainPrefs>(store.userDir);
    }
    return *store.prefs;
}

void PlainPrefsMgr::Close() {
    OpenStore& store = Current();
    store.prefs.reset();
    store.userDir.clear();
}
