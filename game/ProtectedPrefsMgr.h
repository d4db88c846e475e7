// The player records kept in the tamper-resistant store ("protected.db" in the user folder).
#pragma once

#include <string>

#include "engine/storage/ProtectedPrefs.h"
#include "game/RecordCodec.h"

// Layout of this store: booleans are stored as booleans; a list or a map keeps its count under
// its key followed by "_Count", and list element i under the key followed by "_" and i.
class ProtectedPrefsMgr : public RecordCodec<ProtectedPrefsMgr> {
public:
    // The store of the current user folder, opened on first use and opened anew when the user
    // folder has changed since.
    static ProtectedPrefs& Prefs();
    // Commits what is pending and closes the store; the next use opens it again.
    static void Close();

private:
    friend class RecordCodec<ProtectedPrefsMgr>;

    static void SetInt(const std::string& key, int value) { Prefs().SetInt(key, value); }
    static int GetInt(const std::string& key) { return Prefs().GetInt(key, 0); }
    static void SetFloat(const std::string& key, float value) { Prefs().SetFloat(key, value); }
    static float GetFloat(const std::string& key) { return Prefs().GetFloat(key, 0.0f); }
    static void SetString(const std::string& key, const std::string& value) { Prefs().SetString(key, value); }
    static std::string GetString(const std::string& key) { return Prefs().GetString(key, ""); }
    static void SetBool(const std::string& key, bool value) { Prefs().SetBool(key, value); }
    static bool GetBool(const std::string& key) { return Prefs().GetBool(key, false); }
    static std::string CountKey(const std::string& key) { return key + "_Count"; }
    static std::string ListElementKey(const std::string& key, int i) { return key + "_" + std::to_string(i); }
    static void Flush() { Prefs().Flush(); }
};
