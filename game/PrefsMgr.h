// One open preference store of a kind for the whole run, following the user folder, and the player
// records laid out in it. PlainPrefsMgr and ProtectedPrefsMgr are the two there are.
#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/AppPaths.h"
#include "game/RecordCodec.h"

// The key splicing is RecordCodec's and the same in every store. What differs between the stores'
// layouts (how a boolean is kept, the keys of a list's count and elements) is declared here and
// defined for each store beside its alias, so that neither can drift by accident.
template <class Store>
class PrefsMgr : public RecordCodec<PrefsMgr<Store>> {
public:
    // The store of the current user folder, opened on first use and opened anew when the user
    // folder has changed since (each test has its own).
    static Store& Prefs() {
        OpenStore& store = Current();
        if (!store.prefs || store.userDir != AppPaths::UserDir()) {
            store.prefs.reset();
            store.userDir = AppPaths::UserDir();
            store.prefs = std::make_unique<Store>(store.userDir);
        }
        return *store.prefs;
    }

    // Commits what is pending and closes the store; the next use opens it again.
    static void Close() {
        OpenStore& store = Current();
        store.prefs.reset();
        store.userDir.clear();
    }

private:
    friend class RecordCodec<PrefsMgr>;

    struct OpenStore {
        std::filesystem::path userDir;
        std::unique_ptr<Store> prefs;
    };

    static OpenStore& Current() {
        static OpenStore store;
        return store;
    }

    static void SetInt(const std::string& key, int value) { Prefs().SetInt(key, value); }
    static int GetInt(const std::string& key) { return Prefs().GetInt(key, 0); }
    static void SetFloat(const std::string& key, float value) { Prefs().SetFloat(key, value); }
    static float GetFloat(const std::string& key) { return Prefs().GetFloat(key, 0.0f); }
    static void SetString(const std::string& key, const std::string& value) { Prefs().SetString(key, value); }
    static std::string GetString(const std::string& key) { return Prefs().GetString(key, ""); }
    static void Flush() { Prefs().Flush(); }

    // The store's own layout.
    static void SetBool(const std::string& key, bool value);
    static bool GetBool(const std::string& key);
    static std::string CountKey(const std::string& key);
    static std::string ListElementKey(const std::string& key, int i);
};
