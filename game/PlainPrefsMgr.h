// The player records kept in the engine's plain preference store ("prefs.db" in the user folder).
#pragma once

#include <string>

#include "engine/storage/PlainPrefs.h"
#include "game/PrefsMgr.h"

using PlainPrefsMgr = PrefsMgr<PlainPrefs>;

// Layout of this store: booleans are integers 1 and 0 (any non-zero reads as true); a list or a
// map keeps its count under its own key and element i under the key followed directly by i.
template <>
inline void PlainPrefsMgr::SetBool(const std::string& key, bool value) {
    Prefs().SetInt(key, value ? 1 : 0);
}
template <>
inline bool PlainPrefsMgr::GetBool(const std::string& key) {
    return Prefs().GetInt(key, 0) != 0;
}
template <>
inline std::string PlainPrefsMgr::CountKey(const std::string& key) {
    return key;
}
template <>
inline std::string PlainPrefsMgr::ListElementKey(const std::string& key, int i) {
    return key + std::to_string(i);
}
