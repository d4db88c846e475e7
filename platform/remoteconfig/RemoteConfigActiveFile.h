// The activated remote values kept between runs: a small JSON object (key -> value) in the user
// folder, so that the set activated in one run is the active set at the start of the next.
#pragma once

#include <cstdint>
#include <filesystem>

#include "platform/remoteconfig/RemoteConfigValueStore.h"

class RemoteConfigActiveFile {
public:
    static constexpr const char* FILE_NAME = "RemoteConfigActive.json";
    // Larger than any fetched body can make it; a larger file is not ours and is ignored.
    static constexpr std::uintmax_t MAX_BYTES = 256u * 1024u;

    // The kept values; empty when there is no file. A damaged file is logged and read as empty
    // (it is replaced at the next activation).
    static RemoteConfigValueStore::ValueMap Load(const std::filesystem::path& file);
    // Writes a temporary file beside it, syncs it and renames it into place, so a crash leaves
    // either the old set or the new one. False (logged) when it could not be written.
    static bool Save(const std::filesystem::path& file, const RemoteConfigValueStore::ValueMap& values);
};
