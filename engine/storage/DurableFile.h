// Writes a small file so that a crash or power cut leaves either the old file or the whole new
// one: written to a temporary beside it with owner-only permissions, synced, renamed over the
// file, and the folder synced so the rename itself is durable.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>

class DurableFile {
public:
    // False, with the reason in `error`, when any step fails; the temporary is then removed and
    // the old file is untouched.
    static bool WriteAtomically(const std::filesystem::path& file, const std::filesystem::path& temporary,
                                const void* data, std::size_t size, std::string& error);
    // Syncs a folder, so that a rename or a new name in it survives a power cut.
    static void SyncFolder(const std::filesystem::path& folder);
};
