// The player records kept in the tamper-resistant store ("protected.db" in the user folder).
#pragma once

#include <string>

#include "engine/storage/ProtectedPrefs.h"
#include "game/PrefsMgr.h"

using ProtectedPrefsMgr = PrefsMgr<ProtectedPrefs>;

// Layout of this store: booleans are stored as booleans; a list or a map keeps its count under
// its key followed by "_Count", and list element i under the key followed by "_" and i.
template <>
inline void ProtectedPrefsMgr::SetBool(const std::string& key, bool value) {
    Prefs().SetBool(key, value);
}
template <>
inline bool ProtectedPrefsMgr::GetBool(const std::string& key) {
    return Prefs().GetBool(key, false);
}
template <>
inline std::string ProtectedPrefsMgr::CountKey(const std::string& key) {
    return key + "_Count";
}
template <>
inline std::string ProtectedPrefsMgr::ListElementKey(const std::string& key, int i) {
    return key + "_" + std::to_string(i);
}
