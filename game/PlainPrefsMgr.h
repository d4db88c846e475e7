// The player records kept in the engine's plain preference store ("prefs.db" in the user folder).
#pragma once

#include <string>

#include "engine/storage/PlainPrefs.h"
#include "game/RecordCodec.h"

// Layout of this store: booleans are integers 1 and 0 (any non-zero reads as true); a list or a
// map keeps its count under its own key and element i under the key followed directly by i.
class PlainPrefsMgr : public RecordCodec<PlainPrefsMgr> {
public:
    // The store of the current user folder, opened on first use and opened anew when the user
    // folder has changed since (each test has its own).
    static PlainPrefs& Prefs();
    // Commits what is pending and closes the store; the next use opens it again.
    static void Close();

private:
    friend class RecordCodec<PlainPrefsMgr>;

    static void SetInt(const std::string& key, int value) { Prefs().SetInt(key, value); }
    static int GetInt(const std::string& key) { return Prefs().GetInt(key, 0); }
    static void SetFloat(const std::string& key, float value) { Prefs().SetFloat(key, value); }
    static float GetFloat(const std::string& key) { return Prefs().GetFloat(key, 0.0f); }
    static void SetString(const std::string& key, const std::string& value) { Prefs().SetString(key, value); }
    static std::string GetString(const std::string& key) { return Prefs().GetString(key, ""); }
    static void SetBool(const std::string& key, bool value) { Prefs().SetInt(key, value ? 1 : 0); }
    static bool GetBool(const std::string& key) { return Prefs().GetInt(key, 0) != 0; }
    static std::string CountKey(const std::string& key) { return key; }
    static std::string ListElementKey(const std::string& key, int i) { return key + std::to_string(i); }
    static void Flush() { Prefs().Flush(); }
};
