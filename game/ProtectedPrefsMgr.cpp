// One open tamper-resistant store for the whole run, following the user folder.
#include "game/ProtectedPrefsMgr.h"

#include <filesystem>
#include <memory>

#include "engine/core/AppPaths.h"

namespace {

// Pairs the one open store with its folder in a function-local static. Prefs() opens or replaces
// the store on demand, and Close() empties the pair so that the next access opens afresh.
struct OpenStore {
    std::filesystem::path userDir;
    std::unique_ptr<ProtectedPrefs> prefs;
};

OpenStore& Current() {
    static OpenStore store;
    return store;
}

}  // namespace

ProtectedPrefs& ProtectedPrefsMgr::Prefs() {
    OpenStore& store = Current();
    if (!store.prefs || store.userDir != AppPaths::UserDir()) {
        store.prefs.reset();
        store.userDir = AppPaths::UserDir();
        // If construction throws, prefs is still null, so the next call tries again although
        // userDir already matches.
        store.prefs = std::make_unique<ProtectedPrefs>(store.userDir);
    }
    return *store.prefs;
}

void ProtectedPrefsMgr::Close() {
    OpenStore& store = Current();
    store.prefs.reset();
    store.userDir.clear();
}
