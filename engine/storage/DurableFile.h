// Writes a small file so that a crash or power cut leaves either the old file or the whole new
// one: written to a temporary beside it with owner-only permissions, synced, renamed over the
// file, and the folder synced so the rename itself is durable. Reads such a file back whole.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>

class DurableFile {
public:
    enum class ReadStatus { READ, MISSING, CANNOT_OPEN, CANNOT_INSPECT, WRONG_SIZE, CANNOT_READ };
    struct ReadOutcome {
        ReadStatus status = ReadStatus::CANNOT_OPEN;
        std::string error;             // CANNOT_OPEN, CANNOT_INSPECT: why
        long long size = 0;            // WRONG_SIZE: what the file holds
        bool regular = false;          // WRONG_SIZE: it is a regular file (not a folder, a device)
        bool wasOpenToOthers = false;  // READ: the mode let others in; it is owner-only now
    };

    // Reads a file that must hold exactly `size` bytes into `out`, and into no other memory on the
    // way, so `out` may be guarded memory. A symbolic link in the file's place is not followed
    // (CANNOT_OPEN); anything but a regular file of `size` bytes is WRONG_SIZE. A file readable by
    // others is narrowed to its owner, the mode WriteAtomically gives. After CANNOT_READ `out`
    // may hold part of the file.
    static ReadOutcome ReadExactly(const std::filesystem::path& file, void* out, std::size_t size);

    // False, with the reason in `error`, when any step fails; the temporary is then removed and
    // the old file is untouched.
    static bool WriteAtomically(const std::filesystem::path& file, const std::filesystem::path& temporary,
                                const void* data, std::size_t size, std::string& error);
    // Syncs a folder, so that a rename or a new name in it survives a power cut.
    static void SyncFolder(const std::filesystem::path& folder);
};
