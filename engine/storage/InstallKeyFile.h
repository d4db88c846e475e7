// The per-install secret of the protected preference store: 32 random bytes in a file of their own
// in the user folder, readable by the owner only. The bytes never reach a log line.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>

class InstallKeyFile {
public:
    static constexpr std::size_t KEY_BYTES = 32;

    enum class Origin {
        LOADED,       // read from the existing file
        CREATED,      // no file yet (first run, or someone deleted it): a new key was made
        REPLACED,     // the file was damaged: it was moved aside and a new key was made
        UNAVAILABLE,  // no key could be read or made; IsAvailable() is false
    };

    // Loads the key from `path`, making it when the file is missing. A file that is not exactly
    // one key (wrong size, not a regular file, unreadable) is kept as "<path>.corrupt-<time>",
    // never deleted, and a new key takes its place. A new key is written to a temporary file
    // with mode 0600, synced and renamed into place, so a crash never leaves half a key.
    InstallKeyFile(std::filesystem::path path, std::string what);
    ~InstallKeyFile();
    InstallKeyFile(const InstallKeyFile&) = delete;
    InstallKeyFile& operator=(const InstallKeyFile&) = delete;

    bool IsAvailable() const { return bytes_ != nullptr; }
    Origin GetOrigin() const { return origin_; }
    // KEY_BYTES bytes, or null when unavailable.
    const unsigned char* Bytes() const { return bytes_; }

private:
    enum class ReadResult { OK, MISSING, DAMAGED };

    ReadResult ReadExisting();
    bool CreateNew();
    bool MoveAside();
    void RemoveStaleTemporaries() const;

    std::filesystem::path path_;
    std::string what_;
    // Guarded, locked memory from libsodium, wiped when freed.
    unsigned char* bytes_ = nullptr;
    Origin origin_ = Origin::UNAVAILABLE;
};
